import QtQuick
import Morivane.UI

// The glass behind a shape: the scene behind it frosted, and over it the
// tint, light or dark. Inactive, nothing. (What lies behind the window
// itself is not drawn: the toolkit cannot.)
Item {
    id: root
    property bool clair: false
    property real radius: 0
    property bool active: true
    readonly property color tint: clair ? Theme.alpha(Theme.colorFromHex(0xFAF8F5), 0.68)
                                        : Theme.alpha(Theme.colorFromHex(0x12141A), 0.64)

    GlassBlur {
        objectName: "frost"
        anchors.fill: parent
        visible: root.active
        radius: root.radius
    }
    Rectangle {
        anchors.fill: parent
        visible: root.active
        radius: root.radius
        color: root.tint
        // light and dark turn into each other as the theme's colours do
        Behavior on color { ThemeAnimation { token: Theme.motion.easeInOut(0.45) } }
    }
}
