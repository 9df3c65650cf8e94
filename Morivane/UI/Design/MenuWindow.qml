import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Window
import Morivane.UI

// A `ThemeMenu` in a window of its own, for a window too small to hold its
// menus (the mini player): it opens at a point of an item, moved into the
// screen's free area as a whole, holds the pointer and the keyboard while it
// shows, and closes on a choice, Escape, or a press anywhere else.
Window {
    id: host
    default property alias items: menu.contentData
    readonly property alias menu: menu
    property alias alwaysDark: menu.alwaysDark
    // the point it was asked to open at, on the screen
    property point anchor
    readonly property bool opened: menu.opened

    flags: Qt.Popup | Qt.FramelessWindowHint
    color: "transparent"
    width: Math.max(1, Math.ceil(menu.width))
    height: Math.max(1, Math.ceil(menu.height))

    function popup(item, x, y) {
        const p = item.mapToGlobal(x, y)
        anchor = Qt.point(p.x, p.y)
        place()
        host.show()
        menu.open()
    }
    function dismiss() {
        menu.close()
    }
    function place() {
        const corner = grab.place(anchor, Qt.size(width, height))
        host.x = corner.x
        host.y = corner.y
    }
    onWidthChanged: if (visible) place()
    onHeightChanged: if (visible) place()
    // the window is active once shown: losing that afterwards closes it
    property bool wasActive: false
    onActiveChanged: {
        if (active)
            wasActive = true
        else if (wasActive && visible)
            menu.close()
    }

    PopupGrab {
        id: grab
        window: host
        onPressedOutside: menu.close()
    }

    ThemeMenu {
        id: menu
        x: 0
        y: 0
        margins: -1
        closePolicy: Popup.CloseOnEscape
        onClosed: {
            host.wasActive = false
            host.hide()
        }
    }
}
