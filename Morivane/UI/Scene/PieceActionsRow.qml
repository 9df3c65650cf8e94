import QtQuick
import QtQuick.Controls
import Morivane.UI

// The scene page's actions: pose (or the posted mark), the display menu,
// the 60-second try-on, the favourite and "Retirer".
Row {
    id: root
    property PieceCaptionModel model
    property var wallpaper: null
    property bool shortcutsActive: true
    spacing: 8

    PillStyle {
        objectName: "postedPill"
        visible: root.model.showsPostedPill
        kind: PillStyle.Chosen
        size: PillStyle.Regular
        hoverEnabled: false
        focusPolicy: Qt.NoFocus
        contentItem: PillLabel { title: qsTr("Sur ton bureau"); icon: "ic-valide" }
        // not a command: the clicks go nowhere
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }
    }
    PillStyle {
        id: pose
        objectName: "poseButton"
        visible: !root.model.showsPostedPill
        kind: PillStyle.Action
        size: PillStyle.Regular
        enabled: root.model.poseEnabled
        progress: root.model.poseProgress
        contentItem: Text {
            text: root.model.poseTitle
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
        }
        ToolTip.text: qsTr("Poser sur le bureau en suivant automatiquement ton soleil et ta météo réelle (Ctrl+↩)")
        ToolTip.visible: hovered && !root.model.posing
        ToolTip.delay: 700
        onClicked: root.model.poseEverywhere()
        // while posing, the button ignores the pointer
        MouseArea { anchors.fill: parent; visible: root.model.posing; acceptedButtons: Qt.AllButtons }
        Shortcut {
            sequences: ["Ctrl+Return", "Ctrl+Enter"]
            enabled: root.shortcutsActive && pose.visible && pose.enabled && !root.model.posing
            onActivated: root.model.poseEverywhere()
        }
    }
    PillStyle {
        id: screens
        objectName: "screenMenu"
        visible: root.model.hasScreenMenu
        kind: PillStyle.Quiet
        size: PillStyle.Regular
        enabled: !root.model.busy
        contentItem: PillLabel { title: qsTr("Écran"); icon: "ic-ecran" }
        Accessible.name: qsTr("Choisir l'écran")
        onClicked: menu.popup(screens, 0, screens.height + 4)
        ThemeMenu {
            id: menu
            objectName: "screenMenuItems"
            minimumWidth: 200
            ThemeMenuItem {
                text: qsTr("Tous les écrans")
                onTriggered: root.model.poseEverywhere()
            }
            ThemeMenuSeparator {}
            Instantiator {
                model: root.model.screenTitles
                delegate: ThemeMenuItem {
                    required property string modelData
                    required property int index
                    text: modelData
                    onTriggered: root.model.poseOn(index)
                }
                onObjectAdded: (index, object) => menu.insertItem(index + 2, object)
                onObjectRemoved: (index, object) => menu.removeItem(object)
            }
        }
    }
    PillStyle {
        objectName: "tryOnButton"
        visible: root.model.showsTryOn
        kind: PillStyle.Quiet
        size: PillStyle.Regular
        enabled: root.model.tryOnEnabled
        contentItem: PillLabel { title: qsTr("Essayer 60 s"); icon: "ic-apercu" }
        ToolTip.text: root.model.tryOnHelp
        ToolTip.visible: hovered
        ToolTip.delay: 700
        onClicked: root.model.tryOnDesktop()
    }
    PillStyle {
        id: favourite
        objectName: "favoriteButton"
        visible: root.model.showsFavorite
        kind: PillStyle.Quiet
        size: PillStyle.Regular
        iconOnly: true
        property bool bounce: false
        contentItem: Icon {
            name: root.model.isFavorite ? "ic-favoris-plein" : "ic-favoris"
            side: 15
            color: root.model.isFavorite ? Theme.colors.accentInk : Theme.colors.ink
            scale: favourite.bounce && !Theme.reduceMotion ? 1.3 : 1
            Behavior on scale {
                enabled: !Theme.reduceMotion
                SpringAnimation { spring: 5; damping: 0.35; epsilon: 0.005 }
            }
        }
        readonly property string label: root.model.isFavorite ? qsTr("Retirer des favoris") : qsTr("Ajouter aux favoris")
        ToolTip.text: label
        ToolTip.visible: hovered
        ToolTip.delay: 700
        Accessible.name: label
        onClicked: {
            if (!Theme.reduceMotion)
                bounce = true
            root.model.toggleFavorite()
            settle.restart()
        }
        Timer {
            id: settle
            interval: 250
            onTriggered: favourite.bounce = false
        }
    }
    PillStyle {
        objectName: "removeButton"
        visible: root.model.isCurrent
        kind: PillStyle.Quiet
        size: PillStyle.Regular
        contentItem: PillLabel { title: qsTr("Retirer") }
        onClicked: RemoveWallpaper.confirm(root.wallpaper)
    }
}
