import QtQuick
import Morivane.UI

// The row under the browse page's header: five shelf chips with their
// counts, then the category, mood and colour menus at the trailing edge.
// When one row does not fit, chips and menus wrap into as many rows as
// they need.
Item {
    id: root
    property BrowseModel browse
    readonly property bool oneRow: chipRow.implicitWidth + 12 + menuRow.implicitWidth <= width
    implicitHeight: oneRow ? 24 : flow.implicitHeight

    // the chips and the menus stay while their values change
    component Chips: Repeater {
        id: chips
        property string prefix
        model: 5
        delegate: Component {
            ShelfChip {
                required property int index
                readonly property var chip: root.browse.chips[index] ?? {}
                objectName: chips.prefix + "chip" + index
                title: chip.title ?? ""
                count: chip.count ?? 0
                chosen: chip.chosen === true
                onClicked: root.browse.chooseChip(index)
            }
        }
    }
    component Menus: Repeater {
        id: menus
        property string prefix
        model: 3
        delegate: Component {
            DiscoveryMenu {
                required property int index
                objectName: menus.prefix + ["categoryMenu", "moodMenu", "colorMenu"][index]
                browse: root.browse
                which: index
                menuData: root.browse.menus[index] ?? {}
            }
        }
    }

    Item {
        visible: root.oneRow
        width: root.width
        height: 24
        Row {
            id: chipRow
            spacing: 6
            Chips {}
        }
        Row {
            id: menuRow
            x: parent.width - width
            spacing: 6
            Menus {}
        }
    }
    FlowLayout {
        id: flow
        objectName: "shelvesFlow"
        visible: !root.oneRow
        width: root.width
        spacing: 6
        Chips { prefix: "flow." }
        Menus { prefix: "flow." }
    }
}
