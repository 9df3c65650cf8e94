import QtQuick
import QtQuick.Controls
import Morivane.UI

// "Réglages": over the gallery's scene, a header saying what is on the
// desktop and three columns of settings on a glass panel at the bottom. A
// click on the scene shows it alone; the next one brings the page back.
Item {
    id: page
    objectName: "settingsPage"
    required property GalleryState gallery
    readonly property bool contemplation: gallery ? gallery.contemplation : false
    readonly property bool reduceMotion: Theme.reduceMotion

    SettingsModel {
        id: settings
        objectName: "settingsModel"
        catalog: AppServices.catalog
        wallpaper: AppServices.wallpaper
        rotation: AppServices.rotation
        updater: AppServices.updater
        startup: AppServices.startup
        notifications: AppServices.notifications
        cache: AppServices.cache
        mixer: AppServices.mixer
        library: AppServices.audioLibrary
        navigator: AppServices.navigator
        mini: AppServices.mini
        shown: page.visible
    }
    Component.onCompleted: settings.appear()

    FullFrameArea {
        anchors.fill: parent
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Réglages")
        Accessible.description: settings.backdropHint(page.contemplation)
    }

    Column {
        id: stack
        objectName: "settingsStack"
        x: 8
        width: parent.width - 16
        y: parent.height - 8 - height + (page.contemplation && !page.reduceMotion ? 40 : 0)
        spacing: 12
        opacity: page.contemplation ? 0 : 1
        visible: opacity > 0
        enabled: !page.contemplation
        Behavior on opacity { ThemeAnimation { token: Theme.motion.spring(0.28) } }
        Behavior on y { enabled: !page.reduceMotion; ThemeAnimation { token: Theme.motion.spring(0.28) } }

        SettingsHero {
            x: 20
            width: parent.width - 40
            model: settings
            onShowShortcuts: {
                settings.showShortcutsAndCredits = true
            }
            onAskReset: resetDialog.open()
        }
        Cascade {
            width: parent.width
            index: 0
            distance: 12
            animation: Theme.motion.out(0.24)
            LiquidPanel {
                objectName: "settingsPanel"
                width: stack.width
                implicitHeight: columns.implicitHeight + 32
                radius: 19
                // the panel is no part of the scene: a click on it stays here
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.AllButtons
                }
                SettingsColumns {
                    id: columns
                    x: 20
                    y: 16
                    width: parent.width - 40
                    model: settings
                    onAskPurgeSounds: soundsDialog.open()
                    onAskPurgeScenes: scenesDialog.open()
                }
            }
        }
    }

    SettingsConfirmDialog {
        id: soundsDialog
        objectName: "purgeSoundsDialog"
        title: qsTr("Supprimer les sons téléchargés ?")
        actionTitle: qsTr("Supprimer les sons téléchargés")
        message: qsTr("La console s'arrête. Les sons seront retéléchargés à la prochaine écoute ; tes ambiances restent.")
        onAccepted: settings.acceptPurgeSounds()
    }
    SettingsConfirmDialog {
        id: resetDialog
        objectName: "resetDialog"
        title: qsTr("Rétablir les réglages d'origine ?")
        actionTitle: qsTr("Rétablir les réglages")
        message: settings.resetMessage
        onAccepted: settings.acceptReset()
    }
    SettingsConfirmDialog {
        id: scenesDialog
        objectName: "purgeScenesDialog"
        title: settings.purgeScenesTitle
        actionTitle: qsTr("Supprimer les scènes non gardées")
        message: qsTr("Les favoris et les scènes posées sur tes écrans restent. Les sons, tes ambiances et Mes fonds ne sont pas touchés. Les autres scènes seront retéléchargées à la prochaine pose.")
        onAccepted: settings.acceptPurgeScenes()
    }

    // "Raccourcis & Crédits": a modal sheet over the page
    SheetHost {
        anchors.fill: parent
        name: "credits"
        shown: settings.showShortcutsAndCredits
        source: Qt.resolvedUrl("SettingsCreditsSheet.qml")
        onDismissed: settings.showShortcutsAndCredits = false
    }
}
