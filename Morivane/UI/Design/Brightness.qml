import QtQuick
import Morivane.UI

// Raises the brightness of `target` by `amount` (0 leaves it untouched).
// Where shaders do not run, the target is drawn as it is.
Item {
    id: root
    property Item target: parent
    property real amount: 0
    readonly property bool active: amount > 0 && GraphicsInfo.api !== GraphicsInfo.Software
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
            property real amount: root.amount
            fragmentShader: "qrc:/morivane/shaders/brighten.frag.qsb"
        }
    }
}
