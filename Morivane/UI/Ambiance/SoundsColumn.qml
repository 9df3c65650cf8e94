import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import Morivane.UI

// The sounds column: its header (the sounds switch and volume, the
// percentage, the family filters), then a grid of sound tiles to click and
// drag.
Column {
    id: root
    required property SoundsColumnModel model
    required property AmbianceModel page
    readonly property AudioMixer mixer: page.mixer
    readonly property int columns: model.columns(width)
    spacing: 10

    RowLayout {
        objectName: "soundsHeader"
        width: parent.width
        height: 26
        spacing: 8

        Text {
            text: qsTr("Sons")
            textFormat: Text.PlainText
            maximumLineCount: 1
            font: Theme.fonts.rowTitle
            color: Theme.colors.ink
        }
        VolumeControl {
            id: volume
            objectName: "soundsVolume"
            symbol: "waveform"
            label: qsTr("Sons")
            sliderWidth: 72
            onToggled: (on) => { if (root.mixer) root.mixer.soundsOn = on }
            onMoved: (level) => { if (root.mixer) root.mixer.soundsVolume = level }
            Binding { target: volume; property: "on"; value: root.mixer ? root.mixer.soundsOn : false }
            Binding { target: volume; property: "value"; value: root.mixer ? root.mixer.soundsVolume : 0 }
        }
        Text {
            objectName: "soundsPercent"
            Layout.preferredWidth: 34
            horizontalAlignment: Text.AlignRight
            text: root.model.percentText
            textFormat: Text.PlainText
            font: Theme.fonts.label
            color: root.model.soundsOn ? Theme.colors.accentInk : Theme.colors.gray
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }

        // familyFilterRow
        Flickable {
            id: filters
            objectName: "familyFilters"
            Layout.preferredWidth: Math.min(filterRow.width, root.width - 230)
            Layout.preferredHeight: filterRow.height
            contentWidth: filterRow.width
            contentHeight: filterRow.height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Row {
                id: filterRow
                spacing: 4
                Repeater {
                    model: root.model.filters
                    PillStyle {
                        id: familyPill
                        required property var modelData
                        objectName: "familyPill"
                        kind: modelData.chosen ? PillStyle.Chosen : PillStyle.Quiet
                        size: PillStyle.Small
                        contentItem: PillLabel { title: familyPill.modelData.label }
                        Accessible.name: modelData.label
                        Accessible.selected: modelData.chosen
                        onClicked: root.model.chooseFamily(modelData.family)
                    }
                }
            }
        }
    }

    GridView {
        id: grid
        objectName: "soundsGrid"
        // the columns' spacing follows each tile, the last one's past the edge
        width: parent.width + 6
        height: 230
        clip: true
        opacity: root.model.soundsOn ? 1 : 0.45
        boundsBehavior: Flickable.StopAtBounds
        model: root.model.sounds
        // two or three equal columns, 8 apart; 2 points kept free at the end
        cellWidth: Math.floor(width / root.columns)
        cellHeight: 58
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        delegate: Item {
            id: cell
            required property var model
            width: grid.cellWidth
            height: grid.cellHeight
            VectorAcousticTile {
                width: grid.cellWidth - 8
                soundID: cell.model.id
                title: cell.model.title
                symbol: cell.model.symbol
                on: cell.model.on
                volume: cell.model.volume
                soundState: cell.model.state
                subtitle: cell.model.subtitle
                onToggle: root.model.toggle(soundID)
                onVolumeChange: (level) => root.model.changeVolume(soundID, level)
            }
        }
    }
}
