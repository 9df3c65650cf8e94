import QtQuick
import Morivane.UI

// The actions of one imported scene, the same in its context menu and its
// "…" menu: pose it everywhere, rename it, remove it from the library.
ThemeMenu {
    id: menu
    minimumWidth: 200
    property var tile
    property LibraryModel library
    signal renameAsked()
    signal removeAsked()

    ThemeMenuItem {
        objectName: "poseItem"
        text: menu.tile ? menu.tile.poseTitle : ""
        enabled: menu.tile ? menu.tile.poseEnabled : false
        onTriggered: menu.library.pose(menu.tile.id)
    }
    ThemeMenuItem {
        objectName: "renameItem"
        text: qsTr("Renommer…")
        onTriggered: menu.renameAsked()
    }
    ThemeMenuSeparator {}
    ThemeMenuItem {
        objectName: "removeItem"
        text: qsTr("Retirer de mes fonds…")
        Accessible.description: qsTr("Action destructrice")
        onTriggered: menu.removeAsked()
    }
}
