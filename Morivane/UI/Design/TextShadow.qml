import QtQuick
import Morivane.UI

// Casts a soft shadow of `target`'s drawing (its parent by default) in a
// theme shadow's colour and radius, without offset; with `outer`, a second,
// wider shadow under the target and its first one, as text over a scene
// casts `Theme.overImageShadow` then `Theme.overImageShadowWide`. The
// target's layer takes a margin of the radii on every side, and the effect
// draws it beyond the target's bounds at its own size, so the target is
// never squeezed. Where shaders do not run, the target is drawn without it.
Item {
    id: root
    property Item target: parent
    property var shadow: Theme.overImageShadow
    property var outer: null
    readonly property bool active: GraphicsInfo.api !== GraphicsInfo.Software
    readonly property real spread: shadow.radius + (outer ? outer.radius : 0)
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
        // The shadows' taps are many: what they give is kept in a picture
        // of its own, made again only when the target's drawing changes,
        // and a picture of the window draws that instead of the taps.
        Item {
            id: drawn
            // the target's layer, handed in by it
            property var source
            Item {
                x: -root.spread
                y: -root.spread
                width: drawn.width + 2 * root.spread
                height: drawn.height + 2 * root.spread
                layer.enabled: true
                ShaderEffect {
                    x: root.spread
                    y: root.spread
                    width: drawn.width
                    height: drawn.height
                    property var source: drawn.source
                    // one pixel of the layer, which is the target grown by the margin
                    property size texel: Qt.size(1 / Math.max(1, width + 2 * margin), 1 / Math.max(1, height + 2 * margin))
                    property real spread: root.shadow.radius
                    property color shadowColor: root.shadow.color
                    property size itemSize: Qt.size(width, height)
                    property real outerSpread: root.outer ? root.outer.radius : 0
                    property color outerColor: root.outer ? root.outer.color : "transparent"
                    property real margin: root.spread
                    vertexShader: "qrc:/morivane/shaders/textShadow.vert.qsb"
                    fragmentShader: "qrc:/morivane/shaders/textShadow.frag.qsb"
                }
            }
        }
    }
}
