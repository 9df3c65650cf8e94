import QtQuick
import QtQuick.Layouts
import Morivane.UI

// The sheet's picture column: the step's scene filling the column (the
// selected opening scene on the last step), the shimmer while it loads, the
// lantern after a failed catalogue; the lock-screen clock over the welcome
// step and the sun's moments over the permissions step. Decoration only.
Item {
    id: root
    required property OnboardingModel model
    readonly property int shownLayer: model.artworkLayer
    clip: true
    Accessible.ignored: true

    // 1. the picture, or what stands for it
    Image {
        objectName: "artworkPicture"
        anchors.fill: parent
        visible: root.shownLayer === OnboardingModel.Picture
        source: visible ? root.model.artworkSource : ""
        fillMode: Image.PreserveAspectCrop
        asynchronous: false
        smooth: true
    }
    Rectangle {
        objectName: "artworkLantern"
        anchors.fill: parent
        visible: root.shownLayer === OnboardingModel.Lantern
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0.08, 0.09, 0.14, 1) }
            GradientStop { position: 1; color: Qt.rgba(0.16, 0.12, 0.14, 1) }
        }
        Image {
            anchors.centerIn: parent
            width: 96
            height: 96
            opacity: 0.85
            fillMode: Image.PreserveAspectFit
            source: "qrc:/morivane/splash/SplashLanterne.svg"
            sourceSize: Qt.size(192, 192)
            smooth: true
        }
    }
    Rectangle {
        objectName: "artworkShimmer"
        anchors.fill: parent
        visible: root.shownLayer === OnboardingModel.Shimmer
        color: Theme.colors.placeholder
        Shimmer { anchors.fill: parent; visible: parent.visible }
    }

    // 3. the side that meets the content darkens
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.5; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.24) }
        }
    }

    // 4. the lock screen's clock on the welcome step
    Column {
        objectName: "lockScreen"
        visible: root.model.step === 0
        anchors.horizontalCenter: parent.horizontalCenter
        y: 42
        spacing: 2
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            objectName: "lockDate"
            text: root.model.dateText
            textFormat: Text.PlainText
            font: Theme.fonts.font(15, Font.Medium)
            color: Theme.colors.overImage
            TextShadow { shadow: Theme.overImageShadow }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            objectName: "lockTime"
            text: root.model.timeText
            textFormat: Text.PlainText
            font.family: Theme.fonts.body.family
            font.pixelSize: 64
            font.weight: Font.DemiBold
            font.letterSpacing: -2
            color: Theme.colors.overImage
            TextShadow { shadow: Theme.overImageShadow }
        }
    }

    // 5. the band of the sun's moments on the permissions step
    Item {
        objectName: "momentsBand"
        visible: root.model.step === 1
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 60 + titles.implicitHeight + 16
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.75) }
            }
        }
        RowLayout {
            id: titles
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.bottomMargin: 16
            spacing: 4
            Repeater {
                model: root.model.momentTitles.length * 2 - 1
                Item {
                    id: cell
                    required property int index
                    readonly property bool isTitle: index % 2 === 0
                    readonly property int moment: index / 2
                    readonly property bool highlighted: isTitle && moment === root.model.highlightedMoment
                    Layout.fillWidth: !isTitle
                    Layout.minimumWidth: isTitle ? 0 : 2
                    Layout.preferredWidth: isTitle ? title.implicitWidth : 2
                    Layout.maximumWidth: isTitle ? title.implicitWidth : Infinity
                    implicitHeight: isTitle ? title.implicitHeight : 0
                    Text {
                        id: title
                        visible: cell.isTitle
                        width: cell.width
                        text: cell.isTitle ? root.model.momentTitles[cell.moment] : ""
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: Math.floor(11 * 0.82)
                        font.family: Theme.fonts.body.family
                        font.pixelSize: 11
                        font.weight: cell.highlighted ? Font.DemiBold : Font.Medium
                        color: cell.highlighted ? "white" : Theme.colors.overImageMuted
                    }
                    Rectangle {
                        objectName: "momentUnderline"
                        visible: cell.highlighted
                        width: title.implicitWidth
                        height: 2
                        radius: 1
                        color: "white"
                        y: title.implicitHeight - 1 + 6
                    }
                }
            }
        }
        TextShadow { shadow: ({ color: Theme.overImageShadow.color, radius: 4 }) }
    }
}
