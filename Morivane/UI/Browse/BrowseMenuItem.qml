import QtQuick
import QtQuick.Controls
import Morivane.UI

// An entry of the browse page's menus: its text after a symbol (the check
// mark of the chosen entry, or the entry's own symbol).
MenuItem {
    id: row
    property string symbol
    implicitHeight: 28
    contentItem: Item {
        implicitWidth: label.implicitWidth + 40
        Text {
            id: label
            x: 22
            anchors.verticalCenter: parent.verticalCenter
            text: row.text
            textFormat: Text.PlainText
            font.family: Theme.fonts.body.family
            font.pixelSize: Theme.fonts.body.pixelSize
            color: Theme.colors.ink
        }
    }
    indicator: Icon {
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        visible: row.symbol !== ""
        name: row.symbol
        side: 13
    }
    background: Rectangle {
        radius: 6
        color: row.highlighted ? Theme.alpha(Theme.colors.accent, 0.35) : "transparent"
    }
}
