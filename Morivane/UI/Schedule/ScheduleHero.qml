import QtQuick
import QtQuick.Controls
import Morivane.UI

// The page's header over the scene: the posted scene (a link to its page),
// the title, the day's sun and sky, and the series' explore pill.
Item {
    id: root
    required property ScheduleModel model
    signal openPiece(string id)
    implicitHeight: Math.max(texts.implicitHeight, explore.visible ? explore.implicitHeight : 0)

    Column {
        id: texts
        width: root.width - (explore.visible ? explore.width + 8 : 0)
        anchors.bottom: parent.bottom
        spacing: 4
        // the two shadows of text over a scene: the narrow one outlines the
        // letters, the wide one shades a bright sky under the small lines
        TextShadow { shadow: Theme.overImageShadow; outer: Theme.overImageShadowWide }

        Item {
            width: parent.width
            implicitHeight: 16
            KickerText {
                objectName: "heroKicker"
                visible: !root.model.hasPosted
                anchors.verticalCenter: parent.verticalCenter
                text: root.model.kicker
                color: Theme.colors.overImageMuted
            }
            AbstractButton {
                id: kickerButton
                objectName: "heroKickerButton"
                visible: root.model.hasPosted
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width)
                hoverEnabled: true
                Accessible.name: root.model.kicker
                onClicked: root.openPiece(root.model.postedID)
                contentItem: Row {
                    spacing: 5
                    KickerText {
                        anchors.verticalCenter: parent.verticalCenter
                        // capped by the room, not by the button, whose width follows this text
                        width: Math.min(implicitWidth, kickerButton.parent.width - 14)
                        elide: Text.ElideRight
                        text: root.model.kicker
                        color: Theme.colors.overImageMuted
                        opacity: kickerButton.hovered ? 1 : 0.92
                    }
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "ic-chevron-droit"
                        side: 9
                        color: Theme.colors.overImageMuted
                    }
                }
            }
        }
        Text {
            objectName: "heroTitle"
            text: qsTr("Ta journée")
            textFormat: Text.PlainText
            font.family: Theme.fonts.pageTitle.family
            font.pixelSize: Theme.fonts.pageTitle.pixelSize
            font.weight: Theme.fonts.pageTitle.weight
            font.letterSpacing: -0.6
            color: Theme.colors.overImage
        }
        Text {
            objectName: "heroSubtitle"
            width: parent.width
            text: root.model.subtitleLine
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.family: Theme.fonts.body.family
            font.pixelSize: Theme.fonts.body.pixelSize
            color: Theme.colors.overImageMuted
        }
    }

    PillStyle {
        id: explore
        objectName: "explorePill"
        visible: root.model.hasSeries
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        kind: PillStyle.Glass
        size: PillStyle.Small
        Accessible.name: root.model.exploreTitle
        ToolTip.text: root.model.exploreTip
        ToolTip.visible: hovered
        ToolTip.delay: 700
        onClicked: root.openPiece(root.model.seriesID)
        contentItem: Row {
            spacing: 5
            property font font
            property color color
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.model.exploreTitle
                textFormat: Text.PlainText
                font: parent.font
                color: parent.color
            }
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "ic-chevron-droit"
                side: 10
                color: parent.color
            }
        }
    }
}
