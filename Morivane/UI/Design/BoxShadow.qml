import QtQuick
import Morivane.UI

// The soft shadow under a rounded rectangle the size of its parent, in a
// theme shadow's colour, radius and vertical offset. Takes no mouse input.
// Where shaders do not run, there is no shadow.
ShaderEffect {
    id: root
    property var shadow: Theme.hoverShadow
    property real cornerRadius: 12
    property real blur: shadow.radius
    property color shadowColor: shadow.color
    x: -blur
    y: -blur + shadow.y
    width: parent ? parent.width + 2 * blur : 0
    height: parent ? parent.height + 2 * blur : 0
    enabled: false
    visible: GraphicsInfo.api !== GraphicsInfo.Software && shadowColor.a > 0
    property size size: Qt.size(width, height)
    property real radius: cornerRadius + blur
    fragmentShader: "qrc:/morivane/shaders/boxShadow.frag.qsb"
}
