import QtQuick
import QtQuick.Controls
import QtQml.Models
import Morivane.UI

// The order of the browse grid: a pill naming the current order, and a menu
// of the three orders with a check mark on the current one.
PillStyle {
    id: root
    objectName: "sortMenu"
    property BrowseModel browse
    readonly property alias menu: menu
    kind: PillStyle.Quiet
    size: PillStyle.Regular
    contentItem: PillLabel {
        title: root.browse.sortTitle
        icon: "ic-tri"
    }
    Accessible.role: Accessible.ButtonMenu
    Accessible.name: root.browse.sortAccessibleName
    onClicked: menu.popup(root, 0, root.height + 4)

    BrowseMenu {
        id: menu
        objectName: "sortMenu.menu"
        Instantiator {
            model: 3
            delegate: BrowseMenuItem {
                required property int index
                readonly property var entry: root.browse.sortEntries[index]
                objectName: "sortMenu.entry" + index
                text: entry.text
                symbol: entry.symbol
                onTriggered: root.browse.chooseSort(index)
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}
