import QtQuick
import QtQuick.Controls
import Morivane.UI

// How to choose Morivane in the screen-saver host, under the saver button.
Popup {
    id: root
    required property SettingsModel model
    objectName: "saverGuide"
    padding: 16
    width: 410
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        radius: 12
        color: Theme.colors.bgRaised
        border.width: 1
        border.color: Theme.colors.line
    }

    contentItem: Column {
        spacing: 10
        Row {
            width: parent.width
            spacing: 8
            Icon {
                id: sparkles
                anchors.verticalCenter: parent.verticalCenter
                visible: known
                name: "sparkles"
                side: 16
                color: Theme.colors.accentInk
            }
            Column {
                // the rest of the row: the long folder path wraps instead of leaving the popup
                width: parent.width - (sparkles.visible ? sparkles.width + parent.spacing : 0)
                spacing: 1
                Text {
                    width: parent.width
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    text: qsTr("Économiseur animé & Écran verrouillé du système")
                    textFormat: Text.PlainText
                    font.family: Theme.fonts.body.family
                    font.pixelSize: Theme.fonts.body.pixelSize
                    font.weight: Font.Bold
                    color: Theme.colors.ink
                }
                Text {
                    width: parent.width
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    text: qsTr("Programme morivane-saver installé dans ~/.local/share/Morivane/saver/")
                    textFormat: Text.PlainText
                    font.family: Theme.fonts.label.family
                    font.pixelSize: Theme.fonts.label.pixelSize
                    color: Theme.colors.gray
                }
            }
        }
        SettingsDivider {}
        Column {
            width: parent.width
            spacing: 6
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTr("1. Clique sur « Ouvrir les réglages de l'économiseur » ci-dessous et choisis « Morivane » : en tête de liste dans XScreenSaver, parmi les thèmes de xfce4-screensaver et de mate-screensaver.")
                textFormat: Text.PlainText
                font: Theme.fonts.meta
                color: Theme.colors.ink
            }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTr("2. Dès que ton ordinateur passe en veille d'écran, la boucle vidéo 4K (ou l'état 5K vivant en cours) s'anime automatiquement.")
                textFormat: Text.PlainText
                font: Theme.fonts.meta
                color: Theme.colors.ink
            }
            Text {
                objectName: "saverGuideNote"
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTr("Note : XScreenSaver ne reçoit Morivane qu'après avoir enregistré ses réglages une première fois (ensuite « Réinstaller »). Sur GNOME et Plasma, l'écran verrouillé garde sa propre image.")
                textFormat: Text.PlainText
                font.family: Theme.fonts.label.family
                font.pixelSize: Theme.fonts.label.pixelSize
                color: Theme.colors.gray
            }
        }
        Item {
            width: parent.width
            height: reinstall.implicitHeight
            SettingsPill {
                id: reinstall
                objectName: "saverReinstall"
                kind: PillStyle.Quiet
                title: qsTr("Réinstaller")
                onClicked: root.model.reinstallSaver()
            }
            SettingsPill {
                objectName: "saverOpenSettings"
                anchors.right: parent.right
                kind: PillStyle.Action
                enabled: root.model.canOpenSaverSettings
                title: qsTr("Ouvrir les réglages de l'économiseur")
                onClicked: root.model.openSaverSettings()
            }
        }
    }
}
