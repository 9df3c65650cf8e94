import QtQuick
import Morivane.UI

// The current track's time and a thin bar that seeks: drag or click it,
// step it with the arrow keys once focused (only while it can seek), or
// adjust it from assistive technologies. Over a picture the inks are white.
FocusScope {
    id: root
    property AudioMixer mixer
    property bool onImage: false
    property bool showTimes: true
    property bool seekable: true
    readonly property MusicProgressModel model: progress
    readonly property color ink: onImage ? Theme.alpha("white", 0.22) : Theme.alpha(Theme.colors.primary, 0.16)
    readonly property color fill: onImage ? Theme.alpha("white", 0.92) : Theme.alpha(Theme.colors.accent, 0.90)
    readonly property var emphasisMotion: Theme.motion.easeOut(0.14)

    implicitWidth: 220
    implicitHeight: 16
    focus: false
    // the bar takes the keyboard only while it can seek: it lets go of the
    // focus before it leaves the tab chain, which Qt refuses the other way
    readonly property bool interactive: progress.interactive
    onInteractiveChanged: {
        if (!interactive)
            focus = false
        activeFocusOnTab = interactive
    }
    Component.onCompleted: activeFocusOnTab = interactive

    MusicProgressModel {
        id: progress
        mixer: root.mixer
        clock: InterfaceClock
        seekable: root.seekable
        trackWidth: track.width
        hovering: hover.hovered
    }

    Accessible.role: Accessible.Slider
    Accessible.name: qsTr("Position dans le morceau")
    Accessible.description: progress.accessibleValue
    Accessible.focusable: progress.interactive
    Accessible.onIncreaseAction: progress.increase()
    Accessible.onDecreaseAction: progress.decrease()

    Keys.onPressed: event => { event.accepted = progress.key(event.key) }

    component TimeLabel: Text {
        width: 34
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.Medium
        color: root.onImage ? Theme.alpha("white", 0.7) : Theme.colors.gray
        anchors.verticalCenter: parent.verticalCenter
        Accessible.ignored: true
    }

    Row {
        anchors.fill: parent
        spacing: 8
        TimeLabel {
            objectName: "positionLabel"
            visible: root.showTimes
            text: progress.positionLabel
            horizontalAlignment: Text.AlignLeft
        }
        Item {
            id: track
            objectName: "track"
            width: root.width - (root.showTimes ? 2 * (34 + 8) : 0)
            height: 16
            anchors.verticalCenter: parent.verticalCenter

            HoverHandler { id: hover }
            Rectangle {
                objectName: "emptyTrack"
                width: parent.width
                height: thickness
                property real thickness: progress.thickness
                Behavior on thickness { ThemeAnimation { token: root.emphasisMotion } }
                anchors.verticalCenter: parent.verticalCenter
                radius: height / 2
                color: root.ink
            }
            Rectangle {
                objectName: "played"
                width: progress.playedWidth
                height: thickness
                property real thickness: progress.thickness
                Behavior on thickness { ThemeAnimation { token: root.emphasisMotion } }
                anchors.verticalCenter: parent.verticalCenter
                radius: height / 2
                color: root.fill
            }
            Rectangle {
                objectName: "knob"
                visible: progress.hasKnob
                x: progress.knobOffset
                anchors.verticalCenter: parent.verticalCenter
                width: 10
                height: 10
                radius: 5
                color: "white"
                border.width: 0.75
                border.color: Qt.rgba(0, 0, 0, 0.15)
                scale: progress.dragging ? 1.15 : 1
                opacity: progress.emphasised ? 1 : 0
                Behavior on opacity { ThemeAnimation { token: root.emphasisMotion } }
                // its shadow: black at 28 %, one pixel down
                Rectangle {
                    z: -1
                    x: 0; y: 1
                    width: parent.width; height: parent.height
                    radius: parent.radius
                    color: Qt.rgba(0, 0, 0, 0.28)
                }
            }
            MouseArea {
                objectName: "seekArea"
                anchors.fill: parent
                enabled: progress.interactive
                // a press is the start of a drag, so a click seeks too
                onPressed: mouse => { root.forceActiveFocus(); progress.dragTo(mouse.x) }
                onPositionChanged: mouse => progress.dragTo(mouse.x)
                onReleased: mouse => progress.endDrag(mouse.x)
                onCanceled: progress.cancelDrag()
            }
        }
        TimeLabel {
            objectName: "lengthLabel"
            visible: root.showTimes
            text: progress.lengthLabel
            horizontalAlignment: Text.AlignRight
        }
    }
}
