import QtQuick
import Morivane.UI

// Brightens its parent slightly while the pointer is over it.
Item {
    id: root
    property Item target: parent
    readonly property bool hovering: hover.hovered
    property real brightness: hovering ? 0.06 : 0
    visible: false

    Behavior on brightness { ThemeAnimation { token: Theme.motion.hover } }
    HoverHandler { id: hover; parent: root.target }
    Brightness { target: root.target; amount: root.brightness }
}
