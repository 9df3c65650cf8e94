import QtQuick
import QtQuick.Shapes
import Morivane.UI

// The seconds left before the try-on reverts: a ring emptying from the top
// and the number in its middle.
Item {
    id: root
    property int leftSeconds: 0
    property int total: 60
    property color ink: Theme.colors.ink
    property color track: Qt.rgba(ink.r, ink.g, ink.b, 0.18)
    property color accent: Theme.colors.accent
    readonly property real fraction: total > 0 ? Math.max(0, Math.min(1, leftSeconds / total)) : 0
    // the arc drawn, following `fraction` over a second
    property real shown: fraction
    Behavior on shown {
        enabled: !Theme.reduceMotion
        NumberAnimation { duration: 1000; easing.type: Easing.Linear }
    }

    implicitWidth: 34
    implicitHeight: 34
    Accessible.role: Accessible.StaticText
    Accessible.name: Plural.seconds(root.leftSeconds)

    Shape {
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            objectName: "ringTrack"
            strokeColor: root.track
            strokeWidth: 3
            fillColor: "transparent"
            capStyle: ShapePath.FlatCap
            PathAngleArc {
                centerX: root.width / 2
                centerY: root.height / 2
                radiusX: root.width / 2 - 1.5
                radiusY: root.height / 2 - 1.5
                startAngle: 0
                sweepAngle: 360
            }
        }
        ShapePath {
            objectName: "ringProgress"
            strokeColor: root.shown > 0 ? root.accent : "transparent"
            strokeWidth: 3
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: root.width / 2
                centerY: root.height / 2
                radiusX: root.width / 2 - 1.5
                radiusY: root.height / 2 - 1.5
                startAngle: -90
                sweepAngle: 360 * root.shown
            }
        }
    }
    Text {
        anchors.centerIn: parent
        text: root.leftSeconds
        textFormat: Text.PlainText
        font: Theme.fonts.label
        color: root.ink
    }
}
