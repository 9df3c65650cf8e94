import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Morivane.UI

// The gallery's brand button: a small lantern beside the product word. The
// lantern burns while sound plays or the sun is low; a click runs `pressAction`
// (the root's way back to the home page).
PressStyle {
    id: control
    property var pressAction: null
    property QtObject wallpaper: null
    property QtObject mixer: null
    readonly property bool clair: Environment.interfaceClaire
    readonly property alias rules: rulesModel
    readonly property bool hovering: hovered
    // how far the lantern is lit, eased over 0.4 s
    property real lit: rulesModel.isLit ? 1 : 0
    Behavior on lit { NumberAnimation { duration: Theme.reduceMotion ? 0 : 400; easing.type: Easing.InOutQuad } }

    hoverEnabled: true
    leftPadding: rulesModel.padding
    rightPadding: rulesModel.padding
    implicitHeight: 34
    scale: hovering ? 1.02 : 1
    Behavior on scale { ThemeAnimation { token: Theme.motion.hover } }

    Accessible.role: Accessible.Button
    Accessible.name: rulesModel.accessibleName
    ToolTip.visible: hovering
    ToolTip.delay: 700
    ToolTip.text: rulesModel.tooltip

    onClicked: if (typeof pressAction === "function") pressAction() // qmllint disable type

    BrandBadgeModel {
        id: rulesModel
        wallpaper: control.wallpaper
        mixer: control.mixer
        clair: control.clair
    }

    background: Item {
        LiquidPanel {
            anchors.fill: parent
            // it comes and goes as the scheme turns
            visible: opacity > 0
            opacity: Environment.interfaceLightness
            radius: 12
        }
    }

    contentItem: Row {
        spacing: 8
        Item {
            objectName: "lantern"
            width: 22
            height: 32
            anchors.verticalCenter: parent.verticalCenter

            // the warm glow behind a lit lantern
            Shape {
                objectName: "glow"
                anchors.centerIn: parent
                width: 34
                height: 34
                visible: control.lit > 0
                opacity: control.lit
                ShapePath {
                    strokeWidth: -1
                    fillGradient: RadialGradient {
                        centerX: 17; centerY: 17; centerRadius: 18; focalX: 17; focalY: 17
                        GradientStop { position: 0; color: Qt.rgba(1, 0.78, 0.4, rulesModel.glowFirstStop) }
                        GradientStop { position: 0.55; color: Qt.rgba(1, 0.68, 0.3, rulesModel.glowSecondStop) }
                        GradientStop { position: 1; color: Qt.rgba(1, 0.68, 0.3, 0) }
                    }
                    startX: -1; startY: 17
                    PathArc { x: 35; y: 17; radiusX: 18; radiusY: 18 }
                    PathArc { x: -1; y: 17; radiusX: 18; radiusY: 18 }
                }
            }
            ShadowedImage {
                anchors.centerIn: parent
                width: 40 + 2 * margin
                height: 40 + 2 * margin
                margin: 8
                source: "qrc:/morivane/splash/SplashLanterne.svg"
                shadows: rulesModel.lanternShadows
            }
        }
        Item {
            objectName: "word"
            width: rulesModel.wordSize.width
            height: rulesModel.wordSize.height
            anchors.verticalCenter: parent.verticalCenter
            SplashName {
                x: -margin
                y: -margin
                width: implicitWidth
                height: implicitHeight
                wordScale: rulesModel.wordScale
                margin: 16
                fill: rulesModel.brandInk
                shadows: rulesModel.wordShadows
            }
        }
    }
}
