import QtQuick
import Morivane.UI

// Casts a soft shadow of `target`'s drawing (its parent by default) in a
// theme shadow's colour and radius, without offset. The target's layer takes
// a margin of the radius on every side, and the effect draws it beyond the
// target's bounds at its own size, so the target is never squeezed. Where
// shaders do not run, the target is drawn without it.
Item {
    id: root
    property Item target: parent
    property var shadow: Theme.overImageShadow
    readonly property bool active: GraphicsInfo.api !== GraphicsInfo.Software
    readonly property real spread: shadow.radius
    visible: false

    Binding { target: root.target; property: "layer.enabled"; value: root.active; when: root.target !== null }
    Binding {
        target: root.target
        property: "layer.sourceRect"
        value: Qt.rect(-root.spread, -root.spread, root.target.width + 2 * root.spread, root.target.height + 2 * root.spread)
        when: root.target !== null
    }
    Binding { target: root.target; property: "layer.effect"; value: effect; when: root.target !== null }
    Component {
        id: effect
        ShaderEffect {
            // one pixel of the layer, which is the target grown by the spread
            property size texel: Qt.size(1 / Math.max(1, width + 2 * spread), 1 / Math.max(1, height + 2 * spread))
            property real spread: root.spread
            property color shadowColor: root.shadow.color
            property size itemSize: Qt.size(width, height)
            vertexShader: "qrc:/morivane/shaders/textShadow.vert.qsb"
            fragmentShader: "qrc:/morivane/shaders/textShadow.frag.qsb"
        }
    }
}
