import QtQuick
import Morivane.UI

// The timeline, then the natural evolution and the rotation side by side,
// both as tall as the taller.
Column {
    id: root
    required property ScheduleModel model
    required property RotationColumn rotationColumn
    signal navigate(string name)
    spacing: 14

    ScheduleTimeline {
        width: root.width
        model: root.model
        onNavigate: (name) => root.navigate(name)
    }
    Row {
        id: split
        objectName: "twoColumnsSplit"
        width: root.width
        spacing: 14
        readonly property real columnWidth: (width - spacing) / 2
        readonly property real rowHeight: Math.max(evolution.implicitHeight, rotationCard.implicitHeight)
        EvolutionColumn {
            id: evolution
            width: split.columnWidth
            height: split.rowHeight
            model: root.model
            onNavigate: (name) => root.navigate(name)
        }
        RotationColumnView {
            id: rotationCard
            width: split.columnWidth
            height: split.rowHeight
            column: root.rotationColumn
        }
    }
}
