import QtQuick
import QtQuick.Shapes
import Morivane.UI

// The thin arc that turns around the play button while the first track is
// being opened: one turn a second while shown, linearly. `still` (the
// desktop asks for less motion) keeps it at its starting angle.
Item {
    id: root
    property bool still: false
    readonly property bool turning: cycle.running
    Accessible.ignored: true

    ClockCycle {
        id: cycle
        clock: InterfaceClock
        period: 1000
        running: root.visible && !root.still
    }
    Shape {
        objectName: "arc"
        anchors.fill: parent
        rotation: cycle.progress * 360
        // smooth edges on a thin stroke
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeColor: Theme.colors.accent
            strokeWidth: 2
            capStyle: ShapePath.RoundCap
            fillColor: "transparent"
            PathAngleArc {
                centerX: root.width / 2
                centerY: root.height / 2
                radiusX: root.width / 2
                radiusY: root.height / 2
                // from three o'clock, clockwise, 0.28 of the circle
                startAngle: 0
                sweepAngle: 0.28 * 360
            }
        }
    }
}
