import QtQuick
import Morivane.UI

// The application's glass panel around its content: from back to front the
// tint, the grain, the content and the edge highlight; light or dark after
// `Environment.interfaceLightness`, turning with the scheme as its colours do.
Item {
    id: root
    property real radius: 12
    readonly property real lightness: Environment.interfaceLightness
    function mix(dark, light) { return Theme.colors.mix(dark, light, lightness) }
    default property alias content: contentHolder.data

    // The tint and the grain never move: drawn once into one picture, they
    // cost a frame one pass instead of two (the grain's shader included).
    Item {
        objectName: "glassBack"
        anchors.fill: parent
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software

        MorivaneGlass {
            anchors.fill: parent
            radius: root.radius
            lightness: root.lightness
            active: true
        }
        Rectangle {
            id: grain
            objectName: "grain"
            anchors.fill: parent
            radius: root.radius
            gradient: Gradient {
                GradientStop { position: 0; color: root.mix(Qt.rgba(1, 1, 1, 0.07), Qt.rgba(1, 1, 1, 0.22)) }
                GradientStop { position: 1; color: root.mix(Qt.rgba(0, 0, 0, 0.10), Qt.rgba(1, 1, 1, 0.06)) }
            }
            // the baked grain over the gradient; where shaders do not run, the
            // gradient alone
            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
            layer.effect: ShaderEffect {
                property real amount: 0.032 - 0.004 * root.lightness
                property size size: Qt.size(grain.width, grain.height)
                fragmentShader: "qrc:/morivane/shaders/morivaneBrushedGrain.frag.qsb"
            }
        }
    }
    Item {
        id: contentHolder
        anchors.fill: parent
    }
    GlassEdge {
        objectName: "edge"
        anchors.fill: parent
        radius: root.radius
        topColor: root.mix(Qt.rgba(1, 1, 1, 0.36), Qt.rgba(1, 1, 1, 0.88))
        middleColor: root.mix(Qt.rgba(1, 1, 1, 0.14), Qt.rgba(1, 1, 1, 0.42))
        bottomColor: root.mix(Qt.rgba(1, 1, 1, 0.06), Qt.rgba(0, 0, 0, 0.08))
    }
}
