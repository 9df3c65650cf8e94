import QtQuick
import Morivane.UI

// The small three-bar level indicator: it bounces while audio plays and
// rests low otherwise. Decoration only: no sound is analysed for it.
Item {
    id: root
    property bool isPlaying: false
    property color color: Theme.colors.accent
    property real indicatorHeight: 16
    readonly property int side: AudioControlSizes.rounded(indicatorHeight)
    readonly property WaveformMotion motion: waveMotion

    implicitWidth: 10
    implicitHeight: side
    Accessible.ignored: true

    WaveformMotion {
        id: waveMotion
        clock: InterfaceClock
        // a hidden indicator moves nothing
        playing: root.isPlaying && root.visible && !Theme.reduceMotion
    }

    component Bar: Rectangle {
        property int bar
        property real phase
        width: 2
        radius: 1
        color: root.color
        anchors.bottom: parent.bottom
        height: waveMotion.barHeight(bar, root.side, phase)
    }
    Row {
        anchors.bottom: parent.bottom
        height: root.side
        spacing: 2
        Bar { objectName: "bar1"; bar: 0; phase: waveMotion.phase1 }
        Bar { objectName: "bar2"; bar: 1; phase: waveMotion.phase2 }
        Bar { objectName: "bar3"; bar: 2; phase: waveMotion.phase3 }
    }
}
