import QtQuick
import Morivane.UI

// The rotation's pools: the whole catalogue, the favourites, the shelves
// and the categories. No item is marked: the button shows the current pool.
ThemeMenu {
    id: menu
    objectName: "poolMenuPopup"
    required property RotationColumn column
    minimumWidth: 220

    Component.onCompleted: {
        for (const choice of column.poolChoices) {
            if (choice.separator)
                addItem(separatorComponent.createObject(null))
            else
                addItem(itemComponent.createObject(null, { text: choice.label, key: choice.key }))
        }
    }

    Component {
        id: separatorComponent
        ThemeMenuSeparator {}
    }
    Component {
        id: itemComponent
        ThemeMenuItem {
            property string key
            onTriggered: menu.column.choosePool(key) // qmllint disable type
        }
    }
}
