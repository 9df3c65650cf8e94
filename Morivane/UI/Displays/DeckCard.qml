import QtQuick
import QtQuick.Controls
import Morivane.UI

// One scene of the displays page's deck: a click poses it on the deck's
// display, a drag carries its identifier to a monitor, the context menu
// opens its page or poses it everywhere.
Column {
    id: root
    objectName: "deckCard"
    required property var modelData
    property ScreensModel screens
    property GalleryState gallery
    // while the rail moves under a still pointer the card takes no hover
    property bool scrolling: false
    spacing: 5

    Item {
        id: holder
        objectName: "deck." + root.modelData.id
        width: 148
        height: 92
        PieceCard {
            id: card
            anchors.fill: parent
            piece: root.modelData.piece
            compact: true
            catalog: AppServices.catalog
            engine: AppServices.wallpaper
            scrolling: root.scrolling

            Drag.dragType: Drag.Automatic
            Drag.supportedActions: Qt.CopyAction
            Drag.mimeData: { "text/plain": root.modelData.id }
        }
        SelectionRing {
            on: root.modelData.posted
            radius: 12
        }
        DragHandler {
            id: dragHandler
            target: null
            // Started here rather than bound: the desktop's drag runs its own
            // loop, in which this handler lets go, and a binding would be
            // written again from inside its own write. The drag sets itself
            // inactive once dropped.
            onActiveChanged: if (active) card.Drag.active = true
        }
        TapHandler {
            acceptedButtons: Qt.LeftButton
            onTapped: root.screens.applyToChosen(root.modelData.id)
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: (point) => menu.popup(holder, point.position.x, point.position.y)
        }
        HoverHandler { id: hover }
        ToolTip.visible: hover.hovered && !dragHandler.active
        ToolTip.delay: 800
        ToolTip.text: root.modelData.tooltip
        ThemeMenu {
            id: menu
            objectName: "deckCardMenu"
            minimumWidth: 200
            ThemeMenuItem {
                objectName: "openItem"
                text: qsTr("Ouvrir la fiche")
                onTriggered: if (root.gallery) root.gallery.selectPiece(root.modelData.id)
            }
            ThemeMenuItem {
                objectName: "everywhereItem"
                visible: root.screens.showsPoseEverywhere
                height: visible ? implicitHeight : 0
                enabled: !root.screens.isApplying
                text: qsTr("Poser sur tous les écrans")
                onTriggered: root.screens.applyEverywhere(root.modelData.id)
            }
        }
    }
    Text {
        width: 148
        height: 15
        text: root.modelData.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Theme.fonts.tileTitle
        color: Theme.colors.ink
    }
}
