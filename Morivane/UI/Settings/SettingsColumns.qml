import QtQuick
import QtQuick.Controls
import Morivane.UI

// The three columns side by side, equally wide, as tall as the tallest:
// appearance and start-up, desktop and energy, sound and storage.
Row {
    id: root
    required property SettingsModel model
    signal askPurgeSounds()
    signal askPurgeScenes()
    spacing: 12
    readonly property real columnWidth: (width - 2 * spacing) / 3
    readonly property real columnHeight: Math.max(one.implicitHeight, two.implicitHeight, three.implicitHeight)
    // the window miniatures of the appearance tiles, in the light and the dark scheme
    property Component lightSketch: Component { WindowSketch { dark: false } }
    property Component darkSketch: Component { WindowSketch { dark: true } }
    // "Auto": the light window on the left half, the dark one on the right
    property Component splitSketch: Component { SplitWindowSketch {} }
    // a key cap showing its text
    property Component keyCap: Component { KeyCap {} }

    SettingsColumn {
        id: one
        objectName: "columnAppearance"
        width: root.columnWidth
        height: root.columnHeight
        SettingsColumnHeader { title: qsTr("Apparence & Démarrage"); meta: qsTr("Interface") }
        Item { width: 1; height: 2 }
        Row {
            width: parent.width
            spacing: 8
            readonly property real tileWidth: (width - 16) / 3
            AppearanceTile { width: parent.tileWidth; model: root.model; tag: "system"; label: qsTr("Auto"); preview: root.splitSketch; objectName: "tileSystem" }
            AppearanceTile { width: parent.tileWidth; model: root.model; tag: "dark"; label: qsTr("Sombre"); preview: root.darkSketch; objectName: "tileDark" }
            AppearanceTile { width: parent.tileWidth; model: root.model; tag: "light"; label: qsTr("Clair"); preview: root.lightSketch; objectName: "tileLight" }
        }
        Item { width: 1; height: 2 }
        SettingsDivider {}
        SettingsToggleRow {
            objectName: "loginRow"
            label: qsTr("Ouvrir à la connexion")
            checked: root.model.loginEnabled
            onToggled: (on) => { root.model.loginEnabled = on }
        }
        SettingsToggleRow {
            label: qsTr("Restaurer la scène")
            checked: root.model.restoreOnLaunch
            onToggled: (on) => { root.model.restoreOnLaunch = on }
        }
        SettingsToggleRow {
            label: qsTr("Ambiance au lancement")
            checked: root.model.autoplay
            onToggled: (on) => { root.model.autoplay = on }
        }
        SettingsToggleRow {
            label: qsTr("Masquer de la barre des tâches")
            checked: root.model.hideDockIcon
            onToggled: (on) => { root.model.hideDockIcon = on }
        }
        SettingsToggleRow {
            label: qsTr("Mises à jour auto")
            checked: root.model.updatesAutomatic
            onToggled: (on) => { root.model.updatesAutomatic = on }
        }
        SettingsToggleRow {
            objectName: "alertSwitchRow"
            visible: !root.model.notificationsDenied
            label: root.model.rotationAlertLabel
            checked: root.model.rotationAlert
            onToggled: (on) => { root.model.rotationAlert = on }
        }
        SettingsRow {
            objectName: "alertDeniedRow"
            visible: root.model.notificationsDenied
            label: root.model.rotationAlertLabel
            SettingsPill {
                kind: PillStyle.Quiet
                title: qsTr("Autoriser…")
                onClicked: root.model.openNotificationSettings()
            }
        }
    }

    SettingsColumn {
        id: two
        objectName: "columnDesktop"
        width: root.columnWidth
        height: root.columnHeight
        SettingsColumnHeader { title: qsTr("Bureau & Énergie"); meta: qsTr("Repos 0,0 %"); metaColor: Theme.colors.live }
        SettingsToggleRow {
            label: qsTr("Boucles 4K bureau")
            checked: root.model.animateLoops
            onToggled: (on) => { root.model.animateLoops = on }
        }
        SettingsToggleRow {
            label: qsTr("Pause batterie")
            hint: root.model.batteryHint
            checked: root.model.pauseOnBattery
            onToggled: (on) => { root.model.pauseOnBattery = on }
        }
        SettingsToggleRow {
            objectName: "bareDesktopRow"
            label: qsTr("Mode Œuvre")
            checked: root.model.bareDesktop
            switchEnabled: root.model.bareDesktopEnabled
            onToggled: (on) => { root.model.bareDesktop = on }
            Loader {
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                sourceComponent: root.keyCap
                onLoaded: item.text = "Ctrl+Alt+B"
            }
        }
        SettingsRow {
            label: qsTr("Économiseur (morivane-saver)")
            SettingsPill {
                id: saverButton
                objectName: "saverButton"
                kind: root.model.saverButtonQuiet ? PillStyle.Quiet : PillStyle.Action
                title: root.model.saverButtonText
                onClicked: root.model.pressSaverButton()
                SaverGuide {
                    id: guide
                    model: root.model
                    // above its row: the panel sits at the window's bottom,
                    // and below it the guide's end fell outside the window
                    y: -height - 6
                    x: saverButton.width - width
                    margins: 8
                    visible: root.model.showSaverPopover
                    onClosed: root.model.showSaverPopover = false
                }
            }
        }
        Item { width: 1; height: 2 }
        SettingsDivider {}
        Item { width: 1; height: 2 }
        SettingsRow {
            label: qsTr("Météo")
            hint: root.model.weatherHint
            SettingsPill {
                objectName: "weatherButton"
                kind: root.model.weatherButtonQuiet ? PillStyle.Quiet : PillStyle.Action
                title: root.model.weatherButtonText
                onClicked: root.model.pressWeatherButton()
            }
        }
        SettingsToggleRow {
            objectName: "shortcutsRow"
            label: qsTr("Raccourcis")
            checked: root.model.globalShortcuts
            onToggled: (on) => { root.model.globalShortcuts = on }
            Loader {
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                sourceComponent: root.keyCap
                onLoaded: item.text = "Ctrl+Alt+N"
            }
            Loader {
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                sourceComponent: root.keyCap
                onLoaded: item.text = "Ctrl+Alt+R"
            }
        }
    }

    SettingsColumn {
        id: three
        objectName: "columnSound"
        width: root.columnWidth
        height: root.columnHeight
        SettingsColumnHeader { title: qsTr("Son & Stockage"); meta: root.model.audioMeta }
        SettingsToggleRow {
            label: qsTr("Pause pendant appel")
            checked: root.model.pauseWhenMicInUse
            onToggled: (on) => { root.model.pauseWhenMicInUse = on }
        }
        SettingsToggleRow {
            label: qsTr("Mini-lecteur auto")
            checked: root.model.miniPlayerAutomatic
            onToggled: (on) => { root.model.miniPlayerAutomatic = on }
            Loader {
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                sourceComponent: root.keyCap
                onLoaded: item.text = "Ctrl+Alt+P"
            }
        }
        SettingsToggleRow {
            label: qsTr("Carillon Focus")
            checked: root.model.timerChime
            onToggled: (on) => { root.model.timerChime = on }
        }
        Item { width: 1; height: 2 }
        SettingsDivider {}
        Column {
            objectName: "storagePanel"
            width: parent.width
            spacing: 6
            topPadding: 2
            bottomPadding: 2
            Item {
                width: parent.width
                height: cacheTitle.implicitHeight
                Text {
                    id: cacheTitle
                    text: qsTr("Cache local")
                    textFormat: Text.PlainText
                    font: Theme.fonts.tileTitle
                    color: Theme.colors.ink
                }
                Text {
                    objectName: "cacheTotal"
                    anchors.right: parent.right
                    anchors.baseline: cacheTitle.baseline
                    text: root.model.totalText
                    textFormat: Text.PlainText
                    font.family: Theme.fonts.meta.family
                    font.pixelSize: Theme.fonts.meta.pixelSize
                    color: Theme.colors.gray
                }
            }
            StorageGauge {
                width: parent.width
                model: root.model
            }
            Item {
                width: parent.width
                height: Math.max(keptLabel.implicitHeight, drawerButton.implicitHeight)
                Text {
                    id: keptLabel
                    objectName: "keptText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.model.keptText
                    textFormat: Text.PlainText
                    font.family: Theme.fonts.label.family
                    font.pixelSize: Theme.fonts.label.pixelSize
                    color: Theme.colors.gray
                }
                AbstractButton {
                    id: drawerButton
                    objectName: "drawerButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.name: drawerText.text
                    onClicked: root.model.showStorageDrawer = !root.model.showStorageDrawer
                    contentItem: Text {
                        id: drawerText
                        text: root.model.drawerButtonText
                        textFormat: Text.PlainText
                        font: Theme.fonts.label
                        color: Theme.colors.accentInk
                    }
                }
            }
            SettingsDivider { visible: root.model.showStorageDrawer }
            Item {
                objectName: "storageDrawer"
                visible: root.model.showStorageDrawer
                width: parent.width
                height: purgeSounds.implicitHeight
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.model.soundCacheText
                    textFormat: Text.PlainText
                    font.family: Theme.fonts.meta.family
                    font.pixelSize: Theme.fonts.meta.pixelSize
                    color: Theme.colors.ink
                }
                SettingsPill {
                    id: purgeSounds
                    objectName: "purgeSoundsButton"
                    anchors.right: parent.right
                    kind: PillStyle.Quiet
                    enabled: root.model.purgeSoundsEnabled
                    title: qsTr("Purger les sons")
                    onClicked: root.askPurgeSounds()
                }
            }
        }
        footer: Item {
            width: three.width - 28
            height: freeButton.implicitHeight
            Row {
                spacing: 6
                SettingsPill {
                    objectName: "revealButton"
                    kind: PillStyle.Quiet
                    title: qsTr("Gestionnaire de fichiers")
                    onClicked: root.model.revealInFileManager()
                }
                SettingsPill {
                    objectName: "helpButton"
                    kind: PillStyle.Quiet
                    title: qsTr("Aide")
                    onClicked: root.model.openHelp()
                }
            }
            SettingsPill {
                id: freeButton
                objectName: "freeButton"
                anchors.right: parent.right
                kind: PillStyle.Quiet
                enabled: root.model.freeEnabled
                title: root.model.freeButtonText
                onClicked: root.askPurgeScenes()
            }
        }
    }
}
