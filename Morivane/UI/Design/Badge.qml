import QtQuick
import Morivane.UI

// A short label in a small rounded tag: solid in the live colour, or a dark
// glassy tag for a picture.
Item {
    id: root
    enum Kind { Live, Glass }

    property string title
    property string icon
    property int kind: Badge.Glass

    // the live colour is deep in the light scheme (so that its texts read
    // on light glass) and pale in the dark one
    readonly property color foreground: kind === Badge.Glass ? Theme.colors.overImage
                                                               : Theme.colors.mix(Theme.colors.onAccent, Theme.colors.overImage, Theme.colors.lightness)
    readonly property color fill: kind === Badge.Glass ? Qt.rgba(0, 0, 0, 0.55) : Theme.colors.live

    implicitHeight: 22
    implicitWidth: row.implicitWidth + 16

    Rectangle {
        objectName: "fill"
        anchors.fill: parent
        radius: 6
        color: root.fill
        border.width: root.kind === Badge.Glass ? 0.5 : 0
        border.color: Qt.rgba(1, 1, 1, 0.18)
    }
    Row {
        id: row
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.icon !== ""
            name: root.icon
            side: 11
            color: root.foreground
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            textFormat: Text.PlainText
            font: Theme.fonts.chip
            color: root.foreground
        }
    }
}
