import QtQuick
import QtQuick.Controls.Basic
import Morivane.UI

// A row of a `ThemeMenu`: its text, the keys that do the same on the right,
// a check mark when it is checked, an arrow when it opens a sub-menu. With
// `divider` it is the hairline between two groups of rows instead.
// `indent` leaves room for what stands before the text (the check mark);
// a `destructive` row's text is in the danger colour.
MenuItem {
    id: row
    property var entry: ({})
    property bool divider: false
    property real indent: checkable ? 18 : 4
    property bool destructive: false
    readonly property bool alwaysDark: menu !== null && menu.alwaysDark === true // qmllint disable type
    readonly property color ink: alwaysDark ? Theme.colors.dark("ink") : Theme.colors.ink
    readonly property color gray: alwaysDark ? Theme.colors.dark("gray") : Theme.colors.gray

    enabled: !divider
    implicitHeight: divider ? 9 : 28
    contentItem: Item {
        implicitWidth: row.divider ? 0 : row.indent + label.implicitWidth + shortcut.implicitWidth + 44
        Rectangle {
            visible: row.divider
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 1
            color: row.alwaysDark ? Theme.colors.dark("line") : Theme.colors.line
        }
        Text {
            id: label
            visible: !row.divider
            x: row.indent
            anchors.verticalCenter: parent.verticalCenter
            text: row.text
            textFormat: Text.PlainText
            font.family: Theme.fonts.body.family
            font.pixelSize: Theme.fonts.body.pixelSize
            color: row.enabled ? (row.destructive ? Theme.colors.danger : row.ink) : Theme.alpha(row.ink, 0.4)
        }
        Text {
            id: shortcut
            visible: !row.divider
            anchors.right: parent.right
            anchors.rightMargin: row.subMenu ? 14 : 4
            anchors.verticalCenter: parent.verticalCenter
            text: row.entry && row.entry.keys ? row.entry.keys : ""
            textFormat: Text.PlainText
            font.family: Theme.fonts.meta.family
            font.pixelSize: Theme.fonts.meta.pixelSize
            color: row.gray
        }
        Icon {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: row.subMenu !== null
            name: "chevron.right"
            side: 12
            color: row.ink
        }
    }
    indicator: Icon {
        x: 6
        anchors.verticalCenter: parent.verticalCenter
        visible: row.checkable && row.checked
        name: "checkmark"
        side: 12
        color: row.ink
    }
    // the sub-menu arrow lies in the content, which the row lays out: as
    // the row's own arrow item it was placed by bindings that still ran,
    // and failed, while a menu's rows were being destroyed
    arrow: null
    background: Rectangle {
        radius: 6
        color: row.highlighted && !row.divider ? Theme.alpha(row.alwaysDark ? Theme.colors.dark("accent") : Theme.colors.accent, 0.35)
                                                : "transparent"
    }
}
