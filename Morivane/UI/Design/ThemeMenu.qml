import QtQuick
import QtQuick.Controls.Basic
import Morivane.UI

// A menu in the interface's look: a raised surface with a hairline edge and
// rows in the body font (`ThemeMenuItem`). `alwaysDark` draws it in the dark
// look whatever the application's, for the views that are always dark.
// It is as wide as its widest row, and opens inside its window: moved back
// from an edge, or over its opening point when there is no room under it.
Menu {
    id: menu
    property bool alwaysDark: false
    property real minimumWidth: 260
    margins: 0
    width: {
        let widest = minimumWidth
        for (let i = 0; i < count; ++i) {
            const row = itemAt(i)
            if (row)
                widest = Math.max(widest, row.implicitWidth + leftPadding + rightPadding)
        }
        // a menu kept inside its window is no wider than it; one in a
        // window of its own (margins below 0) sizes that window
        const window = parent && margins >= 0 ? parent.Window.window : null
        return window ? Math.min(widest, window.width) : widest
    }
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
