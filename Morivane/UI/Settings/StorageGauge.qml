import QtQuick
import Morivane.UI

// How the local cache divides: what stays (solid) and what a purge frees (pale).
Item {
    id: root
    required property SettingsModel model
    // the sizes are read here so that the widths follow each new measure
    readonly property var widths: {
        model.totalBytes; model.keptBytes; model.reclaimableBytes
        return model.gauge(width)
    }
    height: 6

    Rectangle {
        objectName: "gaugeTrack"
        visible: root.widths.track
        anchors.fill: parent
        radius: 3
        color: Theme.alpha(Theme.colors.primary, 0.10)
    }
    Row {
        visible: !root.widths.track
        spacing: 2
        Rectangle {
            objectName: "gaugeKept"
            visible: root.widths.kept > 0
            width: root.widths.kept
            height: root.height
            radius: 3
            color: Theme.colors.accent
        }
        Rectangle {
            objectName: "gaugeReclaimable"
            visible: root.widths.reclaimable > 0
            width: root.widths.reclaimable
            height: root.height
            radius: 3
            color: Theme.alpha(Theme.colors.accent, 0.38)
        }
    }
}
