import QtQuick
import Morivane.UI

// The background of a top-menu item: a faint fill under the pointer unless
// the item is the chosen one (whose accent is drawn by the menu).
Rectangle {
    property bool on
    property bool hovered
    radius: 8
    color: Theme.alpha(Theme.colors.primary, 0.1)
    opacity: hovered && !on ? 1 : 0
    Behavior on opacity { ThemeAnimation { token: Theme.motion.hover } }
}
