import QtQuick
import Morivane.UI

// The accent ring around a selected or focused card. Fills its parent and
// never takes a click.
Item {
    id: root
    property bool on: false
    property real radius: 12
    anchors.fill: parent
    enabled: false
    opacity: on ? 1 : 0

    // the glow: the accent at 35 %, fading over four pixels either side
    Repeater {
        model: 4
        Rectangle {
            required property int index
            anchors.fill: parent
            anchors.margins: -(index + 1)
            radius: root.radius + index + 1
            color: "transparent"
            border.width: 1
            border.color: Theme.alpha(Theme.colors.accent, 0.35 * (1 - (index + 1) / 5))
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: 2.2
        border.color: Theme.colors.accent
    }
}
