import QtQuick
import QtQuick.Window
import Morivane.UI

// The tray panel's window: built once, then shown at the icon or the
// pointer and hidden again. Frameless, out of the task bar, above the other
// windows, as tall as its content; it takes the keyboard when it opens and
// closes on Escape, when it loses the keyboard and after the panel's actions.
Window {
    id: panel
    required property PanelModel model
    signal closeRequested()

    objectName: "trayPanel"
    title: qsTr("Panneau Morivane")
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: content.width
    height: content.implicitHeight
    color: Theme.colors.bgRaised

    // a native menu of the panel takes the keyboard for a moment: not a reason to close
    onActiveChanged: {
        if (!active && visible)
            leaving.restart()
    }
    Timer {
        id: leaving
        interval: 120
        onTriggered: {
            if (!panel.active && panel.visible && !content.menuOpen)
                panel.closeRequested()
        }
    }
    Connections {
        target: panel.model
        function onDismissRequested() { panel.closeRequested() }
    }

    FocusScope {
        id: scope
        anchors.fill: parent
        focus: true
        Keys.onEscapePressed: panel.closeRequested()

        PanelView {
            id: content
            model: panel.model
            onMenuOpenChanged: if (!menuOpen && !panel.active && panel.visible) panel.requestActivate()
        }
    }
    // the hairline edge
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: Theme.colors.line
    }
}
