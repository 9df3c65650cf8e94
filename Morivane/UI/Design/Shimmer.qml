import QtQuick
import Morivane.UI

// The loading placeholder: a faint band that sweeps across, over and over.
// Still (and out of sight) when the desktop asks for less motion. Held
// where it is while `held` (its view scrolling: a sweep in every card
// coming in would redraw each of them at every frame). The host clips it.
Item {
    id: root
    property real position: -1
    property bool held: false
    readonly property bool sweeping: sweep.running
    Accessible.ignored: true

    Rectangle {
        x: root.position * root.width
        width: root.width
        height: root.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.5; color: Theme.alpha(Theme.colors.primary, 0.08) }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    NumberAnimation on position { // qmllint disable property
        id: sweep
        from: -1
        to: 1
        duration: 1600
        loops: Animation.Infinite
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Theme.motion.easeInOut(1.6).curve
        running: root.visible && !Theme.reduceMotion
        paused: running && root.held
        onRunningChanged: if (!running) root.position = -1
    }
}
