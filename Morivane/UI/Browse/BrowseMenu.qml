import QtQuick
import QtQuick.Controls
import Morivane.UI

// The look of the browse page's menus, in the window's scheme.
Menu {
    padding: 4
    background: Rectangle {
        implicitWidth: 200
        color: Theme.colors.bg2
        radius: 10
        border.color: Theme.colors.line
    }
}
