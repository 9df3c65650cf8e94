import QtQuick
import QtQuick.Controls
import Morivane.UI

// The mini player's content: the layout of its size at exactly the size's
// dimensions, anchored at the top-right of whatever holds it, over the
// scene's blurred artwork under dark glass with 19 px corners. Always dark,
// whatever the application's look. A press where no control is tells
// `dragPressed` (the window takes the keyboard), and moving the pointer on
// from there `dragMoved`, so that the window can move.
Item {
    id: root
    property MiniPlayerControl mini
    property AudioMixer mixer
    property AudioLibrary library
    property WallpaperService wallpaper
    property Catalog catalog
    readonly property MiniPlayerModel model: model_
    readonly property bool hovering: hover.hovered
    readonly property Item artwork: artwork_
    signal dragPressed()
    signal dragMoved()

    Environment.interfaceClaire: false
    implicitWidth: model_.panelWidth
    implicitHeight: model_.panelHeight
    focus: true
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Mini-lecteur")

    readonly property color ink: Theme.colors.dark("ink")
    readonly property color gray: Theme.colors.dark("gray")
    readonly property color accent: Theme.colors.dark("accent")

    MiniPlayerModel {
        id: model_
        mini: root.mini
        mixer: root.mixer
        library: root.library
        wallpaper: root.wallpaper
        catalog: root.catalog
    }
    AudioWording {
        id: words
        mixer: root.mixer
    }
    TransportModel {
        id: transport
        mixer: root.mixer
    }

    Item {
        id: panel
        objectName: "miniPanel"
        anchors.top: parent.top
        anchors.right: parent.right
        width: model_.panelWidth
        height: model_.panelHeight

        Item {
            id: surface
            anchors.fill: parent
            PieceArtwork {
                objectName: "miniBackdrop"
                anchors.fill: parent
                piece: model_.piece
                blur: 30
                catalog: model_.catalog
            }
            LiquidPanel {
                anchors.fill: parent
                radius: 19
            }
            RoundedClip { radius: 19 }
        }

        // under the controls: a press here moves the window
        MouseArea {
            id: dragArea
            objectName: "miniDragArea"
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            // the window manager's move starts only once the pointer moves:
            // started on a plain click, it outlives the release and swallows
            // the keys meant for the panel
            property point pressedAt
            property bool moving: false
            onPressed: (mouse) => {
                pressedAt = Qt.point(mouse.x, mouse.y)
                moving = false
                root.dragPressed()
            }
            onPositionChanged: (mouse) => {
                if (!pressed || moving)
                    return
                if (Math.abs(mouse.x - pressedAt.x) + Math.abs(mouse.y - pressedAt.y) >= 3) {
                    moving = true
                    root.dragMoved()
                }
            }
        }

        Loader {
            id: layout
            objectName: "miniLayout"
            anchors.fill: parent
            sourceComponent: model_.layout === "compact" ? compact : model_.layout === "expanded" ? expanded : normal
        }

        // the corner buttons float over the larger layouts under the pointer
        Row {
            objectName: "floatingCorners"
            visible: model_.layout !== "compact"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 8
            opacity: root.hovering ? 1 : 0
            Behavior on opacity { ThemeAnimation { token: Theme.motion.hover } }
            enabled: opacity > 0
            CornerButtons { view: root } // qmllint disable type
        }
    }

    HoverHandler { id: hover }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => contextMenu.popup(root, point.position.x, point.position.y)
    }
    // the Menu key, which its window hands on
    function openMenu() {
        contextMenu.popup(root, root.width / 2, 20)
    }

    // in a window of its own: the compact panel is far smaller than the menu
    MenuWindow {
        id: contextMenu
        objectName: "miniContextMenu"
        alwaysDark: true
        Instantiator {
            model: model_.menu
            delegate: ThemeMenuItem {
                required property var modelData
                objectName: modelData.kind === "item" ? "miniMenu." + modelData.id : ""
                divider: modelData.kind === "divider"
                text: modelData.kind === "item" ? modelData.title : ""
                // once the menu has closed: a new size changes the menu's rows
                onTriggered: {
                    const id = modelData.id
                    contextMenu.dismiss()
                    Qt.callLater(() => model_.trigger(id))
                }
            }
            onObjectAdded: (index, object) => contextMenu.menu.insertItem(index, object)
            onObjectRemoved: (index, object) => contextMenu.menu.removeItem(object)
        }
    }

    component CornerButtons: Row {
        property MiniPlayerView view
        id: corners
        objectName: "cornerButtons"
        spacing: 4
        Repeater {
            model: corners.view.model.corners
            PressStyle {
                id: corner
                required property var modelData
                objectName: "corner-" + modelData.id
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                hoverEnabled: true
                implicitWidth: 22
                implicitHeight: 22
                Accessible.name: modelData.help
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: modelData.help
                background: Rectangle { radius: 11; color: Qt.rgba(0, 0, 0, 0.45) }
                contentItem: Item {
                    Icon {
                        anchors.centerIn: parent
                        name: corner.modelData.icon
                        side: 10
                        color: "white"
                        rotation: corner.modelData.rotation
                    }
                    HoverBrighten {}
                }
                onClicked: corners.view.model.trigger(modelData.id)
            }
        }
    }

    component Artwork: Item {
        property MiniPlayerView view
        id: art
        property real side: 52
        width: side
        height: side
        ToolTip.visible: artHover.hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("Double-clic : ouvrir Morivane")
        // the one picture moves in: a new layout starts with it drawn
        Component.onCompleted: art.view.artwork.parent = art
        HoverHandler { id: artHover }
        TapHandler {
            onDoubleTapped: art.view.model.trigger("gallery")
        }
    }

    // One artwork for every layout, handed to the layout shown: a layout
    // built anew after a change of size would otherwise show black until its
    // own picture is decoded.
    PieceArtwork {
        id: artwork_
        objectName: "miniArtwork"
        anchors.fill: parent
        visible: parent !== root
        piece: model_.piece
        catalog: model_.catalog
        RoundedClip { radius: 8 }
    }

    component Line: Text {
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: Theme.colors.dark("ink")
    }

    Component {
        id: compact
        Item {
            objectName: "compactLayout"
            Artwork {
                id: compactArt
                view: root
                side: 40
                anchors.left: parent.left
                anchors.leftMargin: 11
                anchors.verticalCenter: parent.verticalCenter
            }
            Column {
                anchors.left: compactArt.right
                anchors.leftMargin: 12
                anchors.right: compactTail.left
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Line {
                    objectName: "miniTitle"
                    width: parent.width
                    text: model_.title
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
                Line {
                    objectName: "miniCompactLine"
                    width: parent.width
                    text: model_.compactLine
                    font.pixelSize: 11
                    color: root.gray
                }
            }
            Row {
                id: compactTail
                anchors.right: parent.right
                anchors.rightMargin: 11
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                CornerButtons {
                    anchors.verticalCenter: parent.verticalCenter
                    view: root
                }
                PlayButton {
                    objectName: "playButton"
                    anchors.verticalCenter: parent.verticalCenter
                    size: 30
                    onImage: true
                    playing: transport.playing
                    starting: transport.starting
                    enabled: transport.canPlay
                    focus: true
                    onClicked: transport.toggle()
                }
            }
        }
    }

    component Header: Row {
        property MiniPlayerView view
        id: header
        objectName: "miniHeader"
        spacing: 12
        width: header.view.model.panelWidth - 32 - (header.view.hovering ? header.view.model.cornersWidth : 0)
        Artwork { view: header.view; side: 52; anchors.verticalCenter: parent.verticalCenter }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: header.width - 52 - header.spacing
            spacing: 2
            Line {
                objectName: "miniTitle"
                width: parent.width
                text: header.view.model.title
                font.family: Theme.fonts.body.family
                font.pixelSize: Theme.fonts.body.pixelSize
                font.weight: Font.DemiBold
            }
            Row {
                spacing: 5
                width: parent.width
                Line {
                    objectName: "miniMusicLine"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - (wave.visible ? wave.width + 5 : 0))
                    text: header.view.model.musicLine
                    font.pixelSize: 12
                    color: Theme.alpha(Theme.colors.dark("ink"), 0.88)
                }
                AudioWaveform {
                    id: wave
                    objectName: "miniWaveform"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: header.view.mixer ? header.view.mixer.isPlaying : false
                    isPlaying: true
                    color: Theme.colors.dark("accent")
                    indicatorHeight: 10
                }
            }
            Line {
                objectName: "miniSoundsLine"
                width: parent.width
                text: header.view.model.soundsLine
                font.pixelSize: 11
                color: Theme.colors.dark("gray")
            }
        }
    }

    component Band: Item {
        property MiniPlayerView view
        id: band
        objectName: "miniBand"
        width: band.view.model.panelWidth - 32
        height: 16
        MusicProgress {
            objectName: "miniProgress"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            visible: band.view.model.hasTrack
            opacity: band.view.model.bandOpacity
            mixer: band.view.mixer
            onImage: true
            showTimes: true
            seekable: true
        }
    }

    component Controls: Row {
        property MiniPlayerView view
        id: controls
        objectName: "miniControls"
        spacing: 12
        readonly property real share: (controls.view.model.panelWidth - 32 - transportRow.width - 2 * spacing - 4) / 2
        TransportControls {
            id: transportRow
            anchors.verticalCenter: parent.verticalCenter
            mixer: controls.view.mixer
            playSize: 30
            onImage: true
        }
        Item {
            width: controls.share + 4
            height: musicVolume.implicitHeight
            anchors.verticalCenter: parent.verticalCenter
            VolumeControl {
                id: musicVolume
                objectName: "musicVolume"
                x: 4
                width: controls.share
                symbol: "music.note"
                label: qsTr("Musique")
                onImage: true
                on: controls.view.mixer ? controls.view.mixer.musicOn : false
                value: controls.view.mixer ? controls.view.mixer.musicVolume : 0
                onToggled: (on) => controls.view.mixer.musicOn = on
                onMoved: (value) => controls.view.mixer.musicVolume = value
            }
        }
        VolumeControl {
            objectName: "soundsVolume"
            anchors.verticalCenter: parent.verticalCenter
            width: controls.share
            symbol: "waveform"
            label: qsTr("Sons")
            onImage: true
            on: controls.view.mixer ? controls.view.mixer.soundsOn : false
            value: controls.view.mixer ? controls.view.mixer.soundsVolume : 0
            onToggled: (on) => controls.view.mixer.soundsOn = on
            onMoved: (value) => controls.view.mixer.soundsVolume = value
        }
    }

    Component {
        id: normal
        Column {
            objectName: "normalLayout"
            padding: 16
            spacing: 8
            Header { view: root }
            Band { view: root }
            Controls { view: root }
        }
    }

    Component {
        id: expanded
        Column {
            objectName: "expandedLayout"
            padding: 16
            spacing: 8
            readonly property real inner: model_.panelWidth - 32
            Header { view: root }
            Band { view: root }
            Controls { view: root }
            Rectangle { width: parent.inner; height: 1; color: Qt.rgba(1, 1, 1, 0.1) }
            Item {
                width: parent.inner
                height: timerButton.height
                KickerText {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Ambiances")
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    font.letterSpacing: 0.6
                    color: root.gray
                }
                TimerButton {
                    id: timerButton
                    view: root
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            Flickable {
                objectName: "miniSourcePills"
                width: parent.inner
                height: pillRow.height
                contentWidth: pillRow.width
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Row {
                    id: pillRow
                    spacing: 8
                    Repeater {
                        model: words.choices
                        PressStyle {
                            id: pill
                            required property var modelData
                            required property int index
                            objectName: "sourcePill"
                            Accessible.name: modelData.name
                            Accessible.selected: modelData.on
                            contentItem: CapsuleLabel {
                                title: pill.modelData.name
                                selected: pill.modelData.on
                                onImage: true
                            }
                            background: null
                            onClicked: model_.selectSource(index)
                        }
                    }
                }
            }
            KickerText {
                text: qsTr("Sons")
                font.pixelSize: 11
                font.weight: Font.DemiBold
                font.letterSpacing: 0.6
                color: root.gray
            }
            Grid {
                id: tiles
                objectName: "miniTiles"
                visible: model_.tiles.length > 0
                columns: 3
                columnSpacing: 6
                rowSpacing: 6
                readonly property real tileWidth: (parent.inner - 2 * columnSpacing) / 3
                Repeater {
                    model: model_.tiles
                    SoundTile {
                        view: root
                        width: tiles.tileWidth
                    }
                }
            }
            Line {
                objectName: "miniTilesStatus"
                visible: model_.tiles.length === 0
                width: parent.inner
                text: model_.tilesStatus
                font: Theme.fonts.meta
                color: root.gray
            }
        }
    }

    component SoundTile: PressStyle {
        property MiniPlayerView view
        id: tile
        required property var modelData
        objectName: "tile-" + modelData.id
        implicitHeight: 34
        hoverEnabled: true
        Accessible.name: modelData.title
        Accessible.description: modelData.on ? qsTr("activé") : qsTr("éteint")
        Accessible.selected: modelData.on
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: modelData.title
        onClicked: tile.view.model.toggleTile(modelData.id)
        background: null
        contentItem: Item {
            implicitHeight: 34
            Rectangle {
                anchors.fill: parent
                radius: 6
                color: Qt.rgba(1, 1, 1, tile.modelData.on ? 0.1 : 0.05)
            }
            Rectangle {
                objectName: "tileBar"
                visible: tile.modelData.on
                width: parent.width * tile.modelData.bar
                height: parent.height
                radius: 6
                color: Theme.alpha(Theme.colors.dark("accent"), 0.24)
            }
            Rectangle {
                anchors.fill: parent
                radius: 6
                color: "transparent"
                border.width: tile.modelData.on ? 1.5 : 0.8
                border.color: tile.modelData.on ? Theme.colors.dark("accent") : Qt.rgba(1, 1, 1, 0.12)
            }
            Row {
                anchors.left: parent.left
                anchors.leftMargin: 7
                anchors.right: parent.right
                anchors.rightMargin: 7
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
                Icon {
                    id: tileIcon
                    anchors.verticalCenter: parent.verticalCenter
                    name: tile.modelData.symbol
                    side: 10
                    weight: Font.DemiBold
                    color: tile.modelData.on ? Theme.colors.dark("accent") : Theme.colors.overImage
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - tileIcon.width - parent.spacing
                    text: tile.modelData.title
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 7
                    font.pixelSize: 11
                    font.weight: tile.modelData.on ? Font.DemiBold : Font.Medium
                    font.letterSpacing: -0.15
                    color: Theme.colors.overImage
                }
            }
            HoverBrighten {}
        }
    }

    component TimerButton: PressStyle {
        property MiniPlayerView view
        id: timerButton
        objectName: "miniTimerButton"
        hoverEnabled: true
        leftPadding: 8
        rightPadding: 8
        implicitHeight: 22
        readonly property color ink: timerLabel.isSet ? Theme.colors.dark("accent") : Theme.colors.dark("gray")
        Accessible.name: timerLabel.counting ? (timerLabel.focus ? qsTr("Focus") + " " : "") + timerLabel.countdown
                                             : timerButton.view.model.timerText
        SleepTimerLabel {
            id: timerLabel
            mixer: timerButton.view.mixer
            clock: InterfaceClock
        }
        SleepTimerChoices {
            id: choices
            mixer: timerButton.view.mixer
        }
        background: Rectangle {
            radius: 6
            color: timerLabel.isSet ? Theme.alpha(Theme.colors.dark("accent"), 0.16) : Qt.rgba(1, 1, 1, 0.1)
        }
        contentItem: Row {
            spacing: 4
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "ic-minuteur"
                side: 11
                color: timerButton.ink
            }
            Text {
                objectName: "miniTimerFocus"
                anchors.verticalCenter: parent.verticalCenter
                visible: timerLabel.counting && timerLabel.focus
                text: qsTr("Focus")
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: timerButton.ink
            }
            Text {
                objectName: "miniTimerText"
                anchors.verticalCenter: parent.verticalCenter
                text: timerLabel.counting ? timerLabel.countdown : timerButton.view.model.timerText
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.weight: Font.Medium
                color: timerButton.ink
            }
        }
        onClicked: timerMenu.popup(timerButton, 0, timerButton.height + 4)

        MenuWindow {
            id: timerMenu
            objectName: "miniTimerMenu"
            alwaysDark: true
            Instantiator {
                model: choices
                delegate: ThemeMenuItem {
                    required property int index
                    required property var model
                    divider: model.kind === "divider"
                    enabled: model.kind === "item"
                    checkable: model.kind === "item"
                    checked: model.checked
                    text: model.kind === "divider" ? "" : model.title
                    onTriggered: choices.trigger(index)
                }
                onObjectAdded: (index, object) => timerMenu.menu.insertItem(index, object)
                onObjectRemoved: (index, object) => timerMenu.menu.removeItem(object)
            }
        }
    }
}
