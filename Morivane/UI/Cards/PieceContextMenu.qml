import QtQuick
import Morivane.UI

// The context menu of a scene, put inside the view it belongs to (a card,
// a shelf item): it opens on a right click, and with the Menu key or
// Shift+F10 while that view has the keyboard focus. The menu and its model
// are made the first time it opens: a grid builds a card at every row that
// scrolls in, and most are never asked for their menu.
Item {
    id: root
    property var piece
    property QtObject catalog
    property QtObject engine
    property QtObject mixer
    property QtObject library
    // both null until the menu first opens
    readonly property PieceMenuModel model: menu ? menu.model : null // qmllint disable type
    property ThemeMenu menu: null
    anchors.fill: parent

    function open(x, y) {
        if (!menu)
            menu = menuComponent.createObject(root)
        if (x === undefined)
            menu.popup(root, root.width / 2, root.height / 2)
        else
            menu.popup(root, x, y)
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

    Component {
        id: menuComponent
        ThemeMenu {
            objectName: "pieceMenu"
            minimumWidth: 200
            readonly property PieceMenuModel model: PieceMenuModel {
                id: menuModel
                piece: root.piece
                catalog: root.catalog
                engine: root.engine
                mixer: root.mixer
                library: root.library
            }
            ThemeMenuItem {
                objectName: "poseItem"
                text: menuModel.poseTitle
                enabled: menuModel.poseEnabled
                onTriggered: menuModel.pose()
            }
            ThemeMenuItem {
                objectName: "soundItem"
                text: menuModel.soundTitle
                enabled: menuModel.soundEnabled
                onTriggered: menuModel.sound()
            }
            ThemeMenuSeparator {}
            ThemeMenuItem {
                objectName: "favoriteItem"
                text: menuModel.favoriteTitle
                visible: menuModel.showsFavorite
                height: visible ? implicitHeight : 0
                onTriggered: menuModel.toggleFavorite()
            }
        }
    }
}
