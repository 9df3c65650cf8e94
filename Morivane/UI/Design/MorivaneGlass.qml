import QtQuick
import Morivane.UI

// The glass behind a shape: its tint, light or dark. Inactive, nothing.
// (The blur of what lies behind the window is not drawn: the toolkit cannot.)
Item {
    id: root
    property bool clair: false
    property real radius: 0
    property bool active: true
    readonly property color tint: clair ? Theme.alpha(Theme.colorFromHex(0xFAF8F5), 0.68)
                                        : Theme.alpha(Theme.colorFromHex(0x12141A), 0.64)

    Rectangle {
        anchors.fill: parent
        visible: root.active
        radius: root.radius
        color: root.tint
    }
}
