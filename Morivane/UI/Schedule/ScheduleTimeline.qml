import QtQuick
import QtQuick.Controls
import Morivane.UI

// The day's ruler with the sun and the "now" marker, then the posted
// series' moments (or, without a series, a word leading to the living scenes).
Column {
    id: root
    required property ScheduleModel model
    signal navigate(string name)
    spacing: 10

    Item {
        id: ruler
        objectName: "ruler"
        width: root.width
        height: 54
        onWidthChanged: root.model.rulerWidth = width
        Component.onCompleted: root.model.rulerWidth = width

        Rectangle {
            objectName: "track"
            y: 23
            width: parent.width
            height: 7
            radius: 3.5
            border.width: 0.5
            border.color: Qt.rgba(1, 1, 1, 0.18)
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: "#12141A" }
                GradientStop { position: 0.25; color: "#3E6B8C" }
                GradientStop { position: 0.5; color: "#F0A73D" }
                GradientStop { position: 0.75; color: "#8A4E12" }
                GradientStop { position: 1.0; color: "#12141A" }
            }
        }
        Repeater {
            model: root.model.hasSunDots ? [{ x: root.model.sunriseX, tint: "#FFD97D", name: "sunrise" },
                                            { x: root.model.sunsetX, tint: "#FF7B47", name: "sunset" }] : []
            delegate: Item {
                id: dot
                required property var modelData
                objectName: modelData.name + "Dot"
                x: modelData.x
                y: 23.5
                width: 6
                height: 6
                Rectangle {
                    anchors.centerIn: parent
                    width: 12
                    height: 12
                    radius: 6
                    color: dot.modelData.tint
                    opacity: 0.35
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 3
                    color: dot.modelData.tint
                }
            }
        }
        Repeater {
            model: root.model.ticks
            delegate: Column {
                id: tick
                required property var modelData
                required property int index
                objectName: "tick" + index
                x: modelData.x
                y: 31
                width: 44
                spacing: 2
                Rectangle {
                    x: tick.index === 0 ? 0 : (tick.index === 4 ? parent.width - 1 : (parent.width - 1) / 2)
                    width: 1
                    height: 6
                    color: Theme.colors.lineStrong
                }
                Text {
                    width: parent.width
                    horizontalAlignment: tick.index === 0 ? Text.AlignLeft : (tick.index === 4 ? Text.AlignRight : Text.AlignHCenter)
                    text: tick.modelData.label
                    textFormat: Text.PlainText
                    font: Theme.fonts.caption
                    color: Theme.colors.gray
                }
            }
        }
        Column {
            id: marker
            objectName: "nowMarker"
            x: root.model.markerX
            y: 0
            Accessible.role: Accessible.StaticText
            Accessible.name: root.model.markerName
            Rectangle {
                id: markerPill
                width: markerRow.implicitWidth + 16
                height: 21
                radius: 10.5
                color: Theme.colors.ink
                Row {
                    id: markerRow
                    anchors.centerIn: parent
                    spacing: 4
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: root.model.markerSymbol
                        side: 9
                        weight: Font.Bold
                        color: Theme.colors.bg
                    }
                    Text {
                        objectName: "markerTime"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.model.markerTime
                        textFormat: Text.PlainText
                        font: Theme.fonts.label
                        color: Theme.colors.bg
                    }
                }
            }
            Rectangle {
                x: (markerPill.width - width) / 2
                width: 2
                height: 11
                color: Theme.colors.ink
            }
        }
    }

    // the stops, on one row when each can be 136 wide, else three by row
    Item {
        id: stopsArea
        objectName: "stops"
        visible: root.model.stops.length > 0
        width: root.width
        readonly property int count: root.model.stops.length
        readonly property bool oneRow: count > 0 && (width - 8 * (count - 1)) / count >= 136
        readonly property int columns: oneRow ? count : 3
        readonly property real cellWidth: count > 0 ? (width - 8 * (columns - 1)) / columns : 0
        implicitHeight: grid.implicitHeight
        height: implicitHeight

        Grid {
            id: grid
            objectName: stopsArea.oneRow ? "stopsRow" : "stopsGrid"
            width: parent.width
            columns: stopsArea.columns
            columnSpacing: 8
            rowSpacing: 8
            Repeater {
                model: root.model.stops
                delegate: ScheduleStopCard {
                    required property var modelData
                    width: stopsArea.cellWidth
                    stop: modelData
                    catalog: root.model.catalog
                    onOpened: root.navigate(modelData.page)
                }
            }
        }
    }

    Item {
        objectName: "noSeries"
        visible: root.model.stops.length === 0
        width: root.width
        implicitHeight: noSeriesRow.implicitHeight + 20
        height: visible ? implicitHeight : 0
        Groupe { anchors.fill: parent }
        Row {
            id: noSeriesRow
            x: 14
            y: 10
            width: parent.width - 28
            spacing: 12
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "ic-soleil"
                side: 18
                color: Theme.colors.gray
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 18 - livingPill.width - 36
                spacing: 2
                Text {
                    objectName: "noSeriesTitle"
                    width: parent.width
                    text: root.model.posedTitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fonts.body.family
                    font.pixelSize: Theme.fonts.body.pixelSize
                    font.weight: Font.DemiBold
                    color: Theme.colors.ink
                }
                Text {
                    objectName: "noSeriesText"
                    width: parent.width
                    text: root.model.noSeriesText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font: Theme.fonts.meta
                    color: Theme.colors.gray
                }
            }
            PillStyle {
                id: livingPill
                objectName: "livingPill"
                anchors.verticalCenter: parent.verticalCenter
                kind: PillStyle.Quiet
                size: PillStyle.Small
                Accessible.name: qsTr("Scènes vivantes")
                onClicked: root.navigate("living")
                contentItem: PillLabel { title: qsTr("Scènes vivantes") }
            }
        }
    }
}
