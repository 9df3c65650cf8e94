import QtQuick
import Morivane.UI

// The launch splash: a short day passing over the product word in a
// 640 × 400 picture with rounded corners. Everything follows one time `t`;
// `frozen` holds it on one frame.
Item {
    id: root
    property alias start: model.start
    property alias frozen: model.frozen
    readonly property alias t: model.t
    readonly property bool shadersRun: GraphicsInfo.api !== GraphicsInfo.Software
    width: 640
    height: 400

    Accessible.role: Accessible.Graphic
    Accessible.name: "Morivane"

    SplashViewModel {
        id: model
        clock: InterfaceClock
    }
    FrameAnimation {
        running: !model.isFrozen && root.visible
        onTriggered: model.tick()
    }

    // the sky, with the picture's rounded corners
    ShaderEffect {
        objectName: "sky"
        anchors.fill: parent
        visible: root.shadersRun
        property size size: Qt.size(640, 400)
        property real t: model.t
        property point sun: model.sun
        property real lamp: model.lamp
        property real night: model.night
        property real daylight: model.daylight
        fragmentShader: "qrc:/morivane/shaders/morivaneSky.frag.qsb"
    }
    Rectangle {
        objectName: "skyGradient"
        anchors.fill: parent
        visible: !root.shadersRun
        radius: 27
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.tint(Qt.tint(Qt.rgba(0.24, 0.20, 0.42, 1), Qt.rgba(0.50, 0.71, 0.91, model.daylight)), Qt.rgba(0.055, 0.05, 0.16, model.night)) }
            GradientStop { position: 1; color: Qt.tint(Qt.tint(Qt.rgba(0.93, 0.58, 0.40, 1), Qt.rgba(0.96, 0.88, 0.74, model.daylight)), Qt.rgba(0.20, 0.15, 0.34, model.night)) }
        }
    }

    Item {
        id: content
        anchors.fill: parent
        scale: 1 + 0.03 * model.exit

        Column {
            id: column
            anchors.horizontalCenter: parent.horizontalCenter
            y: (parent.height - height) / 2 + 8
            spacing: -12

            Item {
                id: wordBox
                anchors.horizontalCenter: parent.horizontalCenter
                width: word.wordWidth
                height: word.wordHeight

                SplashName {
                    id: word
                    objectName: "word"
                    x: -margin; y: -margin
                    width: implicitWidth; height: implicitHeight
                    t: model.t
                    fill: model.ink
                    shadows: model.lamp > 0 ? [{ color: Qt.rgba(1, 0.75, 0.43, 0.35 * model.lamp), radius: 9 * model.lamp, y: 0 }] : []
                }
                // the sun's light on the letters
                SplashName {
                    objectName: "sunlitWord"
                    readonly property real light: model.titleSunlight
                    // the word's frame in the picture, before the exit growth
                    readonly property point origin: Qt.point(column.x + wordBox.x, column.y + wordBox.y)
                    visible: light > 0.001
                    x: -margin; y: -margin
                    width: implicitWidth; height: implicitHeight
                    t: model.t
                    sunCenter: Qt.point(model.sun.x * 640 - origin.x, (1 - model.sun.y) * 400 - origin.y)
                    sunRadius: Math.max(1, 380 * Math.pow(light, 0.75))
                    sunOpacity: Math.min(1, 12 * light)
                    shadows: [{ color: Qt.rgba(1, 0.88, 0.66, 0.7 * light), radius: 6, y: 0 },
                              { color: Qt.rgba(1, 0.8, 0.5, 0.45 * light), radius: 18, y: 0 }]
                }
            }

            Item {
                objectName: "lantern"
                width: 230
                height: 230
                anchors.horizontalCenter: parent.horizontalCenter
                readonly property real reach: 460 * model.lantern

                // uncovered from the top down; without shaders by a plain cut
                Item {
                    width: 230
                    height: root.shadersRun ? 238 : Math.min(238, 0.75 * parent.reach)
                    clip: !root.shadersRun

                    SplashLogo {
                        id: logo
                        width: 230
                        height: 230
                        y: 8 * (1 - model.lantern)
                        lamp: model.lamp
                        visible: model.lantern > 0
                        layer.enabled: root.shadersRun
                        layer.effect: ShaderEffect {
                            property real reach: 460 * model.lantern - logo.y
                            property real span: logo.height
                            fragmentShader: "qrc:/morivane/shaders/uncover.frag.qsb"
                        }
                    }
                }
            }
        }

        Text {
            objectName: "legal"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 14
            text: model.legal
            textFormat: Text.PlainText
            font: Theme.fonts.font(11, Font.Normal)
            color: Theme.alpha(model.legalInk, 0.72)
            opacity: model.legalOpacity
            Accessible.ignored: true
            Behavior on color { ColorAnimation { duration: Theme.reduceMotion ? 0 : 600; easing.type: Easing.InOutQuad } }
        }
    }
}
