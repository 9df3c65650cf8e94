import QtQuick
import QtQuick.Layouts
import Morivane.UI

// One permission of the sheet: its icon in the state's colour, its title and
// what it does, then a done badge or the button that asks for it.
Rectangle {
    id: card
    property string icon
    property bool granted: false
    property string title
    property string subtitle
    property string badge
    property string buttonTitle
    property int buttonKind: PillStyle.Quiet
    signal pressed()

    implicitHeight: row.implicitHeight + 24
    radius: 12
    color: Theme.alpha(Theme.colors.primary, 0.06)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        Item {
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            Icon {
                objectName: "cardIcon"
                anchors.centerIn: parent
                name: card.icon
                side: 16
                weight: Font.DemiBold
                color: card.granted ? Theme.colors.live : Theme.colors.accent
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "cardTitle"
                Layout.fillWidth: true
                text: card.title
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: Theme.fonts.body.family
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Theme.colors.ink
            }
            Text {
                objectName: "cardSubtitle"
                Layout.fillWidth: true
                text: card.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: Theme.fonts.meta
                color: Theme.colors.gray
            }
        }
        Item { Layout.minimumWidth: 8; Layout.preferredWidth: 8 }
        Rectangle {
            objectName: "doneBadge"
            visible: card.granted
            implicitWidth: badgeText.implicitWidth + 20
            implicitHeight: badgeText.implicitHeight + 8
            radius: 6
            color: Theme.alpha(Theme.colors.live, 0.14)
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: card.badge
                textFormat: Text.PlainText
                font.family: Theme.fonts.body.family
                font.pixelSize: 11
                font.weight: Font.Bold
                color: Theme.colors.live
            }
        }
        PillStyle {
            objectName: "cardButton"
            visible: !card.granted
            kind: card.buttonKind
            size: PillStyle.Small
            focusPolicy: Qt.NoFocus
            Accessible.name: card.buttonTitle
            contentItem: PillLabel { title: card.buttonTitle; size: PillStyle.Small }
            onClicked: card.pressed()
        }
    }
}
