import QtQuick
import Morivane.UI

// The round play or pause button. Its sizes come from `size`; over a
// picture it takes a white disc and a black glyph, `neutral` the primary
// colour instead of the accent. While the first track is being opened a
// ring turns just outside the disc (still when the desktop asks for less
// motion). The tooltip belongs to the row that places it.
PressStyle {
    id: root
    property bool playing: false
    property real size: 44
    property bool onImage: false
    property bool neutral: false
    property bool starting: false
    readonly property int discSide: AudioControlSizes.disc(size)
    readonly property bool hovering: hovered && enabled

    hoverEnabled: true
    opacity: enabled ? 1 : 0.35
    implicitWidth: discSide
    implicitHeight: discSide
    // only the disc takes clicks
    containmentMask: CircleMask {
        diameter: root.discSide
        width: root.width
        height: root.height
    }
    Accessible.role: Accessible.Button
    Accessible.name: playing ? qsTr("Mettre en pause") : qsTr("Écouter")

    contentItem: Item {
        implicitWidth: root.discSide
        implicitHeight: root.discSide
        Rectangle {
            objectName: "disc"
            anchors.centerIn: parent
            width: root.discSide
            height: root.discSide
            radius: width / 2
            color: root.onImage ? "white" : root.neutral ? Theme.colors.primary : Theme.colors.accent
            // slightly darker under the pointer
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: "black"
                opacity: root.hovering ? 0.06 : 0
            }
        }
        Icon {
            objectName: "glyph"
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: AudioControlSizes.glyphShift(root.size, root.playing)
            name: root.playing ? "pause.fill" : "play.fill"
            side: AudioControlSizes.playGlyph(root.size)
            weight: Font.Bold
            color: root.onImage ? "black" : root.neutral ? Theme.colors.panel : Theme.colors.onAccent
        }
    }
    StartRing {
        objectName: "startRing"
        visible: root.starting
        anchors.centerIn: parent
        width: root.discSide + 8
        height: root.discSide + 8
        still: Theme.reduceMotion
    }
}
