import QtQuick
import QtQuick.Controls
import Morivane.UI

// The context menu of a scene, put inside the view it belongs to (a card,
// a shelf item): it opens on a right click, and with the Menu key or
// Shift+F10 while that view has the keyboard focus.
Item {
    id: root
    property var piece
    property QtObject catalog
    property QtObject engine
    property QtObject mixer
    property QtObject library
    readonly property PieceMenuModel model: menuModel
    readonly property alias menu: menu
    anchors.fill: parent

    function open(x, y) {
        if (x === undefined)
            menu.popup(root, root.width / 2, root.height / 2)
        else
            menu.popup(root, x, y)
    }

    PieceMenuModel {
        id: menuModel
        piece: root.piece
        catalog: root.catalog
        engine: root.engine
        mixer: root.mixer
        library: root.library
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => root.open(point.position.x, point.position.y)
    }
    Shortcut {
        sequences: ["Menu", "Shift+F10"]
        enabled: root.parent !== null && root.parent.activeFocus
        onActivated: root.open()
    }

    Menu {
        id: menu
        objectName: "pieceMenu"
        MenuItem {
            objectName: "poseItem"
            text: menuModel.poseTitle
            enabled: menuModel.poseEnabled
            onTriggered: menuModel.pose()
        }
        MenuItem {
            objectName: "soundItem"
            text: menuModel.soundTitle
            enabled: menuModel.soundEnabled
            onTriggered: menuModel.sound()
        }
        MenuSeparator {}
        MenuItem {
            objectName: "favoriteItem"
            text: menuModel.favoriteTitle
            visible: menuModel.showsFavorite
            height: visible ? implicitHeight : 0
            onTriggered: menuModel.toggleFavorite()
        }
    }
}
