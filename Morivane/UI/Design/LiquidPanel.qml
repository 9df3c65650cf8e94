import QtQuick
import Morivane.UI

// The application's glass panel around its content: from back to front the
// tint, the grain, the content and the edge highlight; light or dark after
// `Environment.interfaceClaire`.
Item {
    id: root
    property real radius: 12
    readonly property bool clair: Environment.interfaceClaire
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
            clair: root.clair
            active: true
        }
        Rectangle {
            id: grain
            objectName: "grain"
            anchors.fill: parent
            radius: root.radius
            gradient: Gradient {
                GradientStop { position: 0; color: root.clair ? Qt.rgba(1, 1, 1, 0.22) : Qt.rgba(1, 1, 1, 0.07) }
                GradientStop { position: 1; color: root.clair ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(0, 0, 0, 0.10) }
            }
            // the baked grain over the gradient; where shaders do not run, the
            // gradient alone
            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
            layer.effect: ShaderEffect {
                property real amount: root.clair ? 0.028 : 0.032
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
        topColor: root.clair ? Qt.rgba(1, 1, 1, 0.88) : Qt.rgba(1, 1, 1, 0.36)
        middleColor: root.clair ? Qt.rgba(1, 1, 1, 0.42) : Qt.rgba(1, 1, 1, 0.14)
        bottomColor: root.clair ? Qt.rgba(0, 0, 0, 0.08) : Qt.rgba(1, 1, 1, 0.06)
    }
}
