import QtQuick
import Morivane.UI

// An entry of the browse page's menus: its text after a symbol (the check
// mark of the chosen entry, or the entry's own symbol).
ThemeMenuItem {
    id: row
    property string symbol
    indent: 22
    indicator: Icon {
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        visible: row.symbol !== ""
        name: row.symbol
        side: 13
    }
}
