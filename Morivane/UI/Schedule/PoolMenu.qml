import QtQuick
import QtQuick.Controls.Basic
import Morivane.UI

// The rotation's pools: the whole catalogue, the favourites, the shelves
// and the categories. No item is marked: the button shows the current pool.
Menu {
    id: menu
    objectName: "poolMenuPopup"
    required property RotationColumn column

    Component.onCompleted: {
        for (const choice of column.poolChoices) {
            if (choice.separator)
                addItem(separatorComponent.createObject(null))
            else
                addItem(itemComponent.createObject(null, { text: choice.label, key: choice.key }))
        }
    }

    background: Rectangle {
        implicitWidth: 220
        color: Theme.colors.bg2
        radius: 10
        border.color: Theme.colors.line
    }
    Component {
        id: separatorComponent
        MenuSeparator {
            contentItem: Rectangle {
                implicitHeight: 1
                color: Theme.colors.line
            }
        }
    }
    Component {
        id: itemComponent
        MenuItem {
            id: row
            property string key
            implicitHeight: 26
            onTriggered: menu.column.choosePool(key) // qmllint disable type
            contentItem: Text {
                leftPadding: 4
                text: row.text
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
                font.family: Theme.fonts.body.family
                font.pixelSize: Theme.fonts.body.pixelSize
                color: Theme.colors.ink
            }
            background: Rectangle {
                radius: 6
                color: row.highlighted ? Theme.alpha(Theme.colors.accent, 0.35) : "transparent"
            }
        }
    }
}
