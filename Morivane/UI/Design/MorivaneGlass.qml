import QtQuick
import Morivane.UI

// The glass behind a shape: the scene behind it frosted, and over it the
// tint, from dark (`lightness` 0) to light (1). Inactive, nothing. (What lies behind the window
// itself is not drawn: the toolkit cannot.)
Item {
    id: root
    property real lightness: 0
    property real radius: 0
    property bool active: true
    readonly property color tint: Theme.colors.mix(Theme.alpha(Theme.colorFromHex(0x12141A), 0.64),
                                                   Theme.alpha(Theme.colorFromHex(0xFAF8F5), 0.68), lightness)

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
    }
}
