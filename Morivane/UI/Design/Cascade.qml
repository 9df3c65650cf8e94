import QtQuick
import Morivane.UI

// Staggered appearance of one item of a list: it fades in while rising
// `distance` pixels into place, min(index, 8) × 40 ms after the first.
// Wraps its content and takes the size of the first item in it.
Item {
    id: root
    property int index: 0
    property real distance: 8
    property var animation: Theme.motion.cascade
    // false: shown at once, as when an item comes back into a list
    property bool play: true
    // a negative index starts with the first
    readonly property int delay: Math.min(Math.max(index, 0), 8) * 40
    // set once, when the delay has passed; never set back
    property bool shown: false
    // 0 hidden and low, 1 visible and in place
    property real revealed: 0
    default property alias content: holder.data

    implicitWidth: holder.children.length > 0 ? holder.children[0].implicitWidth : 0
    implicitHeight: holder.children.length > 0 ? holder.children[0].implicitHeight : 0

    Item {
        id: holder
        anchors.fill: parent
        opacity: root.revealed
        transform: Translate { y: (1 - root.revealed) * root.distance }
    }
    SequentialAnimation {
        id: appear
        PauseAnimation { duration: root.delay }
        ScriptAction { script: root.shown = true }
        NumberAnimation {
            target: root
            property: "revealed"
            to: 1
            duration: root.animation.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: root.animation.curve
        }
    }
    Component.onCompleted: {
        if (Theme.reduceMotion || !play) {
            shown = true
            revealed = 1
        } else {
            appear.start()
        }
    }
}
