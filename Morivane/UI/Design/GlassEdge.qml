import QtQuick
import Morivane.UI

// A one-pixel line inside the border of a rounded rectangle, painted with a
// vertical gradient of three stops. Takes no mouse input. Where shaders do
// not run, a plain line in the middle stop's colour.
Item {
    id: root
    property real radius: 0
    property color topColor
    property color middleColor
    property color bottomColor
    property real middleAt: 0.45
    enabled: false

    ShaderEffect {
        anchors.fill: parent
        visible: GraphicsInfo.api !== GraphicsInfo.Software
        property size size: Qt.size(width, height)
        property real radius: root.radius
        property real lineWidth: 1
        property real middleAt: root.middleAt
        property color edgeTop: root.topColor
        property color edgeMiddle: root.middleColor
        property color edgeBottom: root.bottomColor
        fragmentShader: "qrc:/morivane/shaders/glassEdge.frag.qsb"
    }
    Rectangle {
        anchors.fill: parent
        visible: GraphicsInfo.api === GraphicsInfo.Software
        radius: root.radius
        color: "transparent"
        border.width: 1
        border.color: root.middleColor
    }
}
