import QtQuick
import QtQuick.Controls.Basic
import Morivane.UI

// A menu in the interface's look: a raised surface with a hairline edge and
// rows in the body font (`ThemeMenuItem`). `alwaysDark` draws it in the dark
// look whatever the application's, for the views that are always dark.
Menu {
    id: menu
    property bool alwaysDark: false
    property real minimumWidth: 260
    readonly property color ink: alwaysDark ? Theme.colors.dark("ink") : Theme.colors.ink
    readonly property color gray: alwaysDark ? Theme.colors.dark("gray") : Theme.colors.gray
    readonly property color accent: alwaysDark ? Theme.colors.dark("accent") : Theme.colors.accent
    readonly property color line: alwaysDark ? Theme.colors.dark("line") : Theme.colors.line

    background: Rectangle {
        implicitWidth: menu.minimumWidth
        color: menu.alwaysDark ? Theme.colors.dark("bg2") : Theme.colors.bg2
        radius: 10
        border.color: menu.line
    }
    delegate: ThemeMenuItem {}
}
