import QtQuick
import Morivane.UI

// Clips `target` (its parent by default) to a rounded rectangle. Where
// shaders do not run, the target keeps its square corners.
Item {
    id: root
    property Item target: parent
    property real radius: 12
    readonly property bool active: GraphicsInfo.api !== GraphicsInfo.Software
    visible: false

    Binding {
        target: root.target
        property: "layer.enabled"
        value: root.active
        when: root.target !== null
    }
    Binding {
        target: root.target
        property: "layer.effect"
        value: effect
        when: root.target !== null
    }
    Component {
        id: effect
        ShaderEffect {
            property size size: Qt.size(width, height)
            property real radius: root.radius
            fragmentShader: "qrc:/morivane/shaders/roundedClip.frag.qsb"
        }
    }
}
