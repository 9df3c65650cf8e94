import QtQuick
import QtQuick.Controls
import Morivane.UI

// The page's header over the scene: what is on the desktop (a link to its
// page), the title, the sky and the version, and three buttons.
Item {
    id: root
    required property SettingsModel model
    signal showShortcuts()
    signal askReset()
    implicitHeight: Math.max(texts.implicitHeight, buttons.implicitHeight)

    Column {
        id: texts
        width: root.width - buttons.width - 8
        anchors.bottom: parent.bottom
        spacing: 4
        TextShadow { shadow: Theme.overImageShadow; outer: Theme.overImageShadowWide }

        Item {
            width: parent.width
            implicitHeight: 16
            KickerText {
                objectName: "heroKicker"
                visible: !root.model.kickerIsPiece
                anchors.verticalCenter: parent.verticalCenter
                text: root.model.kicker
                color: Theme.colors.overImageMuted
            }
            AbstractButton {
                id: kickerButton
                objectName: "heroKickerButton"
                visible: root.model.kickerIsPiece
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width)
                hoverEnabled: true
                Accessible.name: root.model.kicker
                ToolTip.text: root.model.kickerHelp
                ToolTip.visible: hovered
                ToolTip.delay: 700
                onClicked: root.model.openKickerPiece()
                contentItem: Row {
                    spacing: 5
                    KickerText {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, kickerButton.parent.width - 14)
                        elide: Text.ElideRight
                        text: root.model.kicker
                        color: Theme.colors.overImageMuted
                    }
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "ic-chevron-droit"
                        side: 9
                        color: Theme.colors.overImageMuted
                        Accessible.ignored: true
                    }
                }
            }
        }
        Text {
            objectName: "heroTitle"
            text: qsTr("Réglages")
            textFormat: Text.PlainText
            font.family: Theme.fonts.pageTitle.family
            font.pixelSize: Theme.fonts.pageTitle.pixelSize
            font.weight: Theme.fonts.pageTitle.weight
            font.letterSpacing: -0.6
            color: Theme.colors.overImage
        }
        Text {
            objectName: "heroSummary"
            width: parent.width
            text: root.model.summary
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.family: Theme.fonts.body.family
            font.pixelSize: Theme.fonts.body.pixelSize
            color: Theme.colors.overImageMuted
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 6
        PillStyle {
            objectName: "shortcutsButton"
            kind: PillStyle.Glass
            size: PillStyle.Small
            Accessible.name: qsTr("Raccourcis & Crédits")
            contentItem: PillLabel { title: qsTr("Raccourcis & Crédits"); icon: "keyboard"; size: PillStyle.Small }
            onClicked: root.showShortcuts()
        }
        SettingsPill {
            objectName: "updatesButton"
            kind: PillStyle.Glass
            enabled: root.model.canCheckUpdates
            title: qsTr("Mises à jour")
            onClicked: root.model.checkUpdates()
        }
        SettingsPill {
            objectName: "resetButton"
            kind: PillStyle.Glass
            title: qsTr("Rétablir…")
            onClicked: root.askReset()
        }
    }
}
