import QtQuick
import QtQml.Models
import QtQuick.Controls.Basic
import Morivane.UI

// The application menu, built from MenuModel each time it opens, so that
// every title and enabled state is current.
ThemeMenu {
    id: applicationMenu
    required property MenuModel model
    objectName: "applicationMenu"

    function popupUnder(anchorItem) {
        build()
        const p = anchorItem.mapToItem(parent, anchorItem.width - implicitWidth, anchorItem.height + 6)
        popup(Math.max(8, p.x), p.y)
    }

    function build() {
        for (const entry of model.menus) {
            if (entry.items === undefined) {
                addItem(itemComponent.createObject(null, { entry: entry }))
                continue
            }
            // owned by the menu: a sub-menu without a parent is the garbage
            // collector's to take while the menu still shows it
            const sub = subMenuComponent.createObject(applicationMenu, { title: entry.title })
            for (const item of entry.items) {
                const made = makeItem(sub, item)
                if (made)
                    sub.addItem(made)
            }
            addMenu(sub)
        }
    }
    function makeItem(sub, item) {
        if (item.kind === "separator")
            return separatorComponent.createObject(null)
        if (item.kind === "submenu") {
            const timer = subMenuComponent.createObject(sub, { title: item.title })
            fillTimer(timer)
            sub.addMenu(timer)
            return null
        }
        return itemComponent.createObject(null, { entry: item })
    }
    function fillTimer(timer) {
        for (let row = 0; row < timerRows.count; ++row) {
            const choice = timerRows.objectAt(row)
            if (choice.kind === "divider") {
                timer.addItem(separatorComponent.createObject(null))
            } else {
                timer.addItem(timerItemComponent.createObject(null, {
                    row: row,
                    text: choice.title,
                    checked: choice.checked,
                    enabled: choice.kind === "item"
                }))
            }
        }
    }

    SleepTimerChoices {
        id: timerChoices
        mixer: AppServices.mixer
    }
    Instantiator {
        id: timerRows
        model: timerChoices
        delegate: QtObject {
            required property string kind
            required property string title
            required property bool checked
        }
    }

    Component {
        id: subMenuComponent
        ThemeMenu { minimumWidth: 300 }
    }

    Component {
        id: itemComponent
        ThemeMenuItem {
            objectName: "menu." + entry.id
            text: entry.title
            enabled: entry.enabled
            checkable: entry.checkable === true
            checked: entry.checked === true
            // (`menu` here would be the item's own menu, a sub-menu with no model)
            onTriggered: applicationMenu.model.trigger(entry.id)
        }
    }
    Component {
        id: timerItemComponent
        ThemeMenuItem {
            property int row
            checkable: true
            onTriggered: timerChoices.trigger(row)
        }
    }
    Component {
        id: separatorComponent
        ThemeMenuSeparator {}
    }
}
