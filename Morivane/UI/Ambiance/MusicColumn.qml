import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import Morivane.UI

// The music column: its header (title or the drawer's back pill, the music
// switch and volume, the percentage, "Titres ›" and "Sons seuls"), then a
// cover card per music family, or the open family's tracks.
Column {
    id: root
    required property MusicColumnModel model
    required property AmbianceModel page
    readonly property AudioMixer mixer: page.mixer
    readonly property bool drawerOpen: page.expandedStyle !== ""
    spacing: 10

    RowLayout {
        objectName: "musicHeader"
        width: parent.width
        height: 26
        spacing: 6

        Text {
            visible: !root.drawerOpen
            text: qsTr("Musique")
            textFormat: Text.PlainText
            maximumLineCount: 1
            font: Theme.fonts.rowTitle
            color: Theme.colors.ink
        }
        PillStyle {
            objectName: "backPill"
            visible: root.drawerOpen
            kind: PillStyle.Quiet
            size: PillStyle.Small
            contentItem: PillLabel { title: qsTr("Retour"); icon: "ic-retour" }
            onClicked: root.model.closeDrawer()
        }
        Text {
            objectName: "drawerTitle"
            visible: root.drawerOpen
            Layout.maximumWidth: 150
            text: root.model.drawerTitle
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font: Qt.font({ family: Theme.fonts.body.family, pixelSize: Theme.fonts.body.pixelSize, weight: Font.Bold })
            color: Theme.colors.ink
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
        VolumeControl {
            id: volume
            objectName: "musicVolume"
            symbol: "music.note"
            label: qsTr("Musique")
            sliderWidth: root.model.sliderWidth(root.width)
            onToggled: (on) => { if (root.mixer) root.mixer.musicOn = on }
            onMoved: (level) => { if (root.mixer) root.mixer.musicVolume = level }
            Binding { target: volume; property: "on"; value: root.mixer ? root.mixer.musicOn : false }
            Binding { target: volume; property: "value"; value: root.mixer ? root.mixer.musicVolume : 0 }
        }
        Text {
            objectName: "musicPercent"
            Layout.preferredWidth: 33
            horizontalAlignment: Text.AlignRight
            text: root.model.percentText
            textFormat: Text.PlainText
            font: Theme.fonts.label
            color: root.model.musicOn ? Theme.colors.accentInk : Theme.colors.gray
        }
        PillStyle {
            objectName: "tracksPill"
            visible: !root.drawerOpen && root.model.currentStyle !== ""
            kind: PillStyle.Quiet
            size: PillStyle.Small
            contentItem: PillLabel { title: qsTr("Titres ›") }
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: root.model.tracksHelp
            onClicked: root.model.openTracks()
        }
        PillStyle {
            objectName: "soundsOnlyPill"
            visible: !root.drawerOpen
            kind: root.model.musicOff ? PillStyle.Chosen : PillStyle.Quiet
            size: PillStyle.Small
            contentItem: PillLabel { title: qsTr("Sons seuls") }
            Accessible.role: Accessible.Button
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: qsTr("Écouter uniquement les sons d'environnement, sans musique")
            onClicked: root.model.soundsOnly()
        }
    }

    // the family cards
    Grid {
        id: grid
        objectName: "styleGrid"
        visible: !root.drawerOpen
        width: parent.width
        columns: 3
        spacing: 8
        opacity: root.mixer && root.mixer.musicOn ? 1 : 0.45
        readonly property real cellWidth: (width - 2 * spacing) / 3
        Repeater {
            model: root.model.styles
            StyleCoverCard {
                required property var model
                width: grid.cellWidth
                style: model.style
                title: model.title
                note: model.note
                current: model.current
                accessibleName: model.accessibleName
                cover: model.cover
                catalog: root.page.catalog
                mixer: root.mixer
                onClicked: root.model.chooseCard(style)
            }
        }
    }

    // the open family's tracks
    ListView {
        id: drawer
        objectName: "tracksDrawer"
        visible: root.drawerOpen
        width: parent.width
        height: 230
        clip: true
        spacing: 5
        boundsBehavior: Flickable.StopAtBounds
        model: root.model.tracks
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        delegate: AbstractButton {
            id: row
            required property var model
            readonly property bool current: model.current
            objectName: "trackRow"
            width: drawer.width - 10
            height: 32
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: model.title
            onClicked: root.model.playTrack(model.id)
            background: Rectangle {
                radius: 8
                color: row.current ? Theme.alpha(Theme.colors.accent, 0.14) : Theme.alpha(Theme.colors.primary, 0.055)
                border.width: row.current ? 1.2 : 0
                border.color: Theme.colors.accent
            }
            contentItem: RowLayout {
                spacing: 10
                Text {
                    Layout.leftMargin: 12
                    Layout.preferredWidth: 20
                    text: row.model.number
                    textFormat: Text.PlainText
                    font: Qt.font({ family: "monospace", pixelSize: Theme.fonts.label.pixelSize })
                    color: row.current ? Theme.colors.accentInk : Theme.colors.gray
                }
                Text {
                    Layout.fillWidth: true
                    text: row.model.title
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font: Qt.font({ family: Theme.fonts.tileTitle.family, pixelSize: Theme.fonts.tileTitle.pixelSize,
                                    weight: row.current ? Font.Bold : Font.Medium })
                    color: row.current ? Theme.colors.accentInk : Theme.colors.ink
                }
                AudioWaveform {
                    visible: row.current && root.mixer && root.mixer.isPlaying
                    isPlaying: true
                    color: Theme.colors.accent
                    indicatorHeight: 10
                }
                Text {
                    Layout.rightMargin: 12
                    text: row.model.duration
                    textFormat: Text.PlainText
                    font: Qt.font({ family: "monospace", pixelSize: Theme.fonts.label.pixelSize })
                    color: Theme.colors.gray
                }
            }
        }
    }
}
