import QtQuick
import Morivane.UI

// The look of the browse page's menus, in the window's scheme.
ThemeMenu {
    padding: 4
    minimumWidth: 200
}
