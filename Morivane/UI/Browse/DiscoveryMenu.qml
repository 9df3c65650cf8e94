import QtQuick
import QtQuick.Controls
import QtQml.Models
import Morivane.UI

// One discovery menu of the browse page (category, mood or colour): a small
// button naming the chosen value, or the menu's name, on the accent while a
// value is chosen; its menu returns to the shelf with its first entry.
AbstractButton {
    id: root
    property BrowseModel browse
    // 0 category, 1 mood, 2 colour
    property int which: 0
    property var menuData: ({})
    readonly property bool chosen: menuData.chosen === true
    readonly property alias menu: menu

    implicitHeight: 24
    implicitWidth: label.implicitWidth + 20
    hoverEnabled: true
    Accessible.role: Accessible.ButtonMenu
    Accessible.name: menuData.name ?? ""
    onClicked: menu.popup(root, 0, root.height + 4)

    background: Rectangle {
        radius: 6
        color: root.chosen ? Theme.colors.accent
                           : Theme.alpha(Theme.colors.primary, root.hovered ? 0.16 : 0.09)
    }
    contentItem: Item {}

    Row {
        id: label
        anchors.centerIn: parent
        spacing: root.which === 2 ? 5 : 4
        readonly property color ink: root.chosen ? Theme.colors.onAccent : Theme.colors.ink

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.chosen && (root.menuData.symbol ?? "") !== ""
            name: root.menuData.symbol ?? ""
            side: 11
            weight: Font.DemiBold
            color: label.ink
        }
        Rectangle {
            objectName: "swatch"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.chosen && typeof root.menuData.swatch === "number"
            width: 8
            height: 8
            radius: 4
            color: visible ? Theme.colorFromHex(root.menuData.swatch) : "transparent"
            border.width: 0.5
            border.color: Qt.rgba(1, 1, 1, 0.45)
            Accessible.ignored: true
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.menuData.label ?? ""
            textFormat: Text.PlainText
            font: Theme.fonts.font(11, root.chosen ? Font.DemiBold : Font.Medium)
            color: label.ink
        }
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "ic-chevron"
            side: 11
            color: label.ink
        }
    }

    BrowseMenu {
        id: menu
        objectName: root.objectName + ".menu"
        BrowseMenuItem {
            objectName: root.objectName + ".first"
            text: root.menuData.first ?? ""
            symbol: root.menuData.firstChecked ? "checkmark" : ""
            onTriggered: root.browse.chooseMenuEntry(root.which, -1)
        }
        ThemeMenuSeparator {}
        Instantiator {
            model: [11, 4, 5][root.which]
            delegate: BrowseMenuItem {
                required property int index
                readonly property var entry: root.menuData.entries ? root.menuData.entries[index] : {}
                objectName: root.objectName + ".entry" + index
                text: entry.text ?? ""
                symbol: entry.symbol ?? ""
                onTriggered: root.browse.chooseMenuEntry(root.which, index)
            }
            // after the first entry and the divider
            onObjectAdded: (index, object) => menu.insertItem(index + 2, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}
