import QtQuick
import QtQuick.Controls.Basic
import Qt.labs.platform as Native
import Morivane.UI

// The tray panel's content: the scene on the desktop with its three tiles,
// the ambiance with its transport, volumes and pull-down rows, the save row
// and the footer. Every rule is the model's; this lays out and draws.
Column {
    id: view
    required property PanelModel model
    // a native menu of the panel is open: losing the keyboard to it is no reason to close
    readonly property bool menuOpen: sourceMenu.shown || soundMenu.shown || timerMenu.shown
    signal closeRequested()

    objectName: "panelView"
    width: 336
    padding: 16
    spacing: 12

    readonly property real inner: width - 2 * padding

    Binding { target: view.model; property: "reduceMotion"; value: Theme.reduceMotion }

    // ---- the scene
    Column {
        width: view.inner
        spacing: 12

        Row {
            width: parent.width
            spacing: 12
            Item {
                width: 48
                height: 48
                anchors.verticalCenter: parent.verticalCenter
                Rectangle { anchors.fill: parent; radius: 6; color: "black" }
                PieceArtwork {
                    objectName: "panelArtwork"
                    anchors.fill: parent
                    piece: view.model.piece
                    catalog: view.model.catalog
                    RoundedClip { radius: 6 }
                }
            }
            Column {
                width: parent.width - 48 - 12 - 4 - barePill.width - 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "panelTitle"
                    width: parent.width
                    text: view.model.title
                    textFormat: Text.PlainText
                    font.family: Theme.fonts.body.family
                    font.pixelSize: Theme.fonts.body.pixelSize
                    font.weight: Font.DemiBold
                    color: Theme.colors.ink
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "panelSceneNote"
                    width: parent.width
                    visible: text.length > 0
                    text: view.model.sceneNote
                    textFormat: Text.PlainText
                    font: Theme.fonts.note
                    color: Theme.colors.gray
                    elide: Text.ElideRight
                }
            }
            Item { width: 4; height: 1 }
            PillStyle {
                id: barePill
                objectName: "barePill"
                anchors.verticalCenter: parent.verticalCenter
                kind: view.model.bareDesktop ? PillStyle.Chosen : PillStyle.Quiet
                size: PillStyle.Small
                enabled: view.model.bareDesktopEnabled
                focusPolicy: Qt.NoFocus
                hoverEnabled: true
                ToolTip.text: qsTr("Masquer ou afficher les icônes du bureau pour admirer la scène (%1)").arg(KeyText.display("Ctrl+Alt+B"))
                ToolTip.visible: hovered
                ToolTip.delay: 700
                Accessible.name: view.model.bareDesktop ? qsTr("Bureau nu") : qsTr("Œuvre")
                onClicked: view.model.toggleBareDesktop()
                contentItem: Row {
                    spacing: 4
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: view.model.bareDesktop ? "eye.slash.fill" : "sparkles.rectangle.stack"
                        side: 10
                        weight: Font.DemiBold
                        color: barePill.foreground
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: view.model.bareDesktop ? qsTr("Bureau nu") : qsTr("Œuvre")
                        font: Theme.fonts.note
                        color: barePill.foreground
                    }
                }
            }
        }

        Row {
            width: parent.width
            spacing: 8
            readonly property real tileWidth: (width - 2 * spacing) / 3
            Tile {
                objectName: "tile.next"
                width: parent.tileWidth
                title: qsTr("Suivant")
                symbol: "forward.end"
                tip: qsTr("Une autre scène, sur tous les écrans")
                enabled: view.model.nextEnabled
                onClicked: view.model.next()
            }
            Tile {
                objectName: "tile.random"
                width: parent.tileWidth
                title: qsTr("Au hasard")
                symbol: "shuffle"
                tip: qsTr("Une scène au hasard dans tout le catalogue")
                enabled: view.model.randomEnabled
                onClicked: view.model.random()
            }
            Tile {
                objectName: "tile.favorite"
                width: parent.tileWidth
                title: qsTr("Favori")
                symbol: view.model.isFavorite ? "heart.fill" : "heart"
                tint: view.model.isFavorite ? Theme.colors.accent : Theme.colors.ink
                enabled: view.model.favoriteEnabled
                scale: view.model.favBounce && !Theme.reduceMotion ? 1.2 : 1.0
                Behavior on scale {
                    enabled: !Theme.reduceMotion
                    SpringAnimation { spring: 5; damping: 0.35 }
                }
                onClicked: view.model.toggleFavorite()
            }
        }

        PillStyle {
            objectName: "animationPill"
            visible: view.model.animated
            kind: PillStyle.Quiet
            size: PillStyle.Small
            focusPolicy: Qt.NoFocus
            Accessible.name: view.model.animationTitle
            onClicked: view.model.toggleAnimation()
            contentItem: PillLabel { title: view.model.animationTitle; size: PillStyle.Small; font: Theme.fonts.note }
        }
    }

    Divider {}

    // ---- the ambiance
    Column {
        width: view.inner
        spacing: 12

        Row {
            width: parent.width
            spacing: 12
            Column {
                width: parent.width - transport.width - 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "ambianceTitleLine"
                    visible: view.model.showTitleLine
                    width: parent.width
                    text: view.model.titleLine
                    textFormat: Text.PlainText
                    font: Theme.fonts.meta
                    color: Theme.colors.gray
                    elide: Text.ElideRight
                }
                Row {
                    spacing: 5
                    width: parent.width
                    Text {
                        objectName: "musicLine"
                        width: Math.min(implicitWidth, parent.width - (wave.visible ? wave.width + 5 : 0))
                        anchors.verticalCenter: parent.verticalCenter
                        text: view.model.musicLine
                        textFormat: Text.PlainText
                        font.family: Theme.fonts.body.family
                        font.pixelSize: Theme.fonts.body.pixelSize
                        font.weight: Font.DemiBold
                        color: Theme.colors.ink
                        elide: Text.ElideRight
                    }
                    AudioWaveform {
                        id: wave
                        anchors.verticalCenter: parent.verticalCenter
                        visible: view.model.isPlaying
                        isPlaying: view.model.isPlaying
                        color: Theme.colors.accent
                        indicatorHeight: 11
                    }
                }
                Text {
                    objectName: "soundsLine"
                    width: parent.width
                    text: view.model.soundsLine
                    textFormat: Text.PlainText
                    font: Theme.fonts.meta
                    color: Theme.colors.gray
                    elide: Text.ElideRight
                }
            }
            TransportControls {
                id: transport
                anchors.verticalCenter: parent.verticalCenter
                mixer: view.model.mixer
                playSize: 24
            }
        }

        Text {
            objectName: "ambianceNote"
            visible: view.model.showNote && text.length > 0
            width: parent.width
            text: view.model.note
            textFormat: Text.PlainText
            font: Theme.fonts.meta
            color: Theme.colors.gray
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        MusicProgress {
            width: parent.width
            mixer: view.model.mixer
        }

        Column {
            width: parent.width
            spacing: 12
            VolumeControl {
                width: parent.width
                symbol: "music.note"
                label: qsTr("Musique")
                labelled: true
                on: view.model.mixer.musicOn
                value: view.model.mixer.musicVolume
                onToggled: on => view.model.mixer.musicOn = on
                onMoved: value => view.model.mixer.musicVolume = value
            }
            VolumeControl {
                width: parent.width
                symbol: "waveform"
                label: qsTr("Sons")
                labelled: true
                on: view.model.mixer.soundsOn
                value: view.model.mixer.soundsVolume
                onToggled: on => view.model.mixer.soundsOn = on
                onMoved: value => view.model.mixer.soundsVolume = value
            }
        }

        // widened into the margin, so that the rows' highlight reaches it
        Item {
            width: parent.width
            height: rows.height
        Column {
            id: rows
            x: -8
            width: parent.width + 16
            MenuRow {
                id: sourceRow
                objectName: "row.source"
                title: qsTr("Ambiance")
                value: view.model.sourceValue
                onClicked: sourceMenu.open(sourceRow)
            }
            MenuRow {
                id: soundsRow
                objectName: "row.sounds"
                title: qsTr("Sons")
                value: view.model.soundsValue
                onClicked: soundMenu.open(soundsRow)
            }
            MenuRow {
                id: timerRow
                objectName: "row.timer"
                title: qsTr("Focus & Minuteur")
                value: view.model.timerValue
                onClicked: timerMenu.open(timerRow)
            }
            SaveRow { width: parent.width }
        }
        }
    }

    Divider {}

    // ---- the footer, widened into the margin like the rows
    Item {
        width: view.inner
        height: footer.height
    Column {
        id: footer
        x: -8
        width: view.inner + 16
        Row {
            objectName: "noticeLine"
            visible: view.model.noticeText.length > 0
            leftPadding: 8
            rightPadding: 8
            bottomPadding: 8
            spacing: 6
            width: parent.width
            Icon {
                name: view.model.noticeIsError ? "exclamationmark.triangle" : "checkmark.circle"
                side: 12
                color: Theme.colors.gray
            }
            Text {
                width: parent.width - 16 - 18
                text: view.model.noticeText
                textFormat: Text.PlainText
                font: Theme.fonts.note
                color: Theme.colors.gray
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        FooterRow {
            objectName: "footer.update"
            visible: view.model.updateTitle.length > 0
            title: view.model.updateTitle
            keys: ""
            onClicked: view.model.update()
        }
        FooterRow {
            objectName: "footer.open"
            title: qsTr("Ouvrir Morivane")
            keys: view.model.openKeys
            onClicked: view.model.openGallery()
        }
        FooterRow {
            objectName: "footer.settings"
            title: qsTr("Réglages…")
            keys: view.model.settingsKeys
            onClicked: view.model.openSettings()
        }
        FooterRow {
            objectName: "footer.quit"
            title: qsTr("Quitter Morivane")
            keys: view.model.quitKeys
            onClicked: view.model.quit()
        }
    }
    }

    // ---- native pull-down menus: a long list is never cut by the panel's window
    Native.Menu {
        id: sourceMenu
        property bool shown: false
        onAboutToShow: shown = true
        onAboutToHide: shown = false
        Instantiator {
            model: view.model.sourceItems
            delegate: Native.MenuItem {
                required property var modelData
                separator: modelData.kind === "divider"
                text: modelData.name || ""
                checkable: !separator
                checked: modelData.on === true
                onTriggered: view.model.selectSource(modelData.index)
            }
            onObjectAdded: (index, object) => sourceMenu.insertItem(index, object)
            onObjectRemoved: (index, object) => sourceMenu.removeItem(object)
        }
    }
    Native.Menu {
        id: soundMenu
        property bool shown: false
        onAboutToShow: shown = true
        onAboutToHide: shown = false
        Instantiator {
            model: view.model.soundItems
            delegate: Native.MenuItem {
                required property var modelData
                text: modelData.title
                checkable: true
                checked: modelData.on === true
                onTriggered: view.model.toggleSound(modelData.id)
            }
            onObjectAdded: (index, object) => soundMenu.insertItem(index, object)
            onObjectRemoved: (index, object) => soundMenu.removeItem(object)
        }
    }
    Native.Menu {
        id: timerMenu
        property bool shown: false
        onAboutToShow: shown = true
        onAboutToHide: shown = false
        SleepTimerChoices {
            id: timerChoices
            mixer: view.model.mixer
        }
        Instantiator {
            model: timerChoices
            delegate: Native.MenuItem {
                required property int index
                required property var model
                separator: model.kind === "divider"
                text: model.title
                enabled: model.kind === "item"
                checkable: model.kind === "item"
                checked: model.checked
                onTriggered: timerChoices.trigger(index)
            }
            onObjectAdded: (index, object) => timerMenu.insertItem(index, object)
            onObjectRemoved: (index, object) => timerMenu.removeItem(object)
        }
    }

    component Divider: Rectangle {
        width: view.inner
        height: 1
        color: Theme.colors.line
    }

    // the tile of the scene section, on its TileFill
    component Tile: AbstractButton {
        id: tile
        property string title
        property string symbol
        property string tip
        property color tint: Theme.colors.ink
        height: 30
        hoverEnabled: true
        focusPolicy: Qt.NoFocus
        Accessible.name: title
        ToolTip.text: tip
        ToolTip.visible: tip.length > 0 && hovered
        ToolTip.delay: 700
        opacity: enabled ? 1 : 0.45
        background: Rectangle {
            radius: 8
            color: Theme.alpha(Theme.colors.primary, tile.hovered && tile.enabled ? 0.16 : 0.09)
            Behavior on color { ColorAnimation { duration: Theme.reduceMotion ? 0 : Theme.motion.hover.duration } }
        }
        contentItem: Item {
            Row {
                anchors.centerIn: parent
                spacing: 5
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: tile.symbol
                    side: 11
                    weight: Font.DemiBold
                    color: tile.tint
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: tile.title
                    font.family: Theme.fonts.meta.family
                    font.pixelSize: Theme.fonts.meta.pixelSize
                    font.weight: Font.DemiBold
                    color: Theme.colors.ink
                }
            }
        }
    }

    // a row with the hover highlight of the ambiance rows and the footer
    component HoverRow: AbstractButton {
        id: row
        width: parent ? parent.width : 0
        hoverEnabled: true
        focusPolicy: Qt.NoFocus
        leftPadding: 8
        rightPadding: 8
        topPadding: 6
        bottomPadding: 6
        opacity: enabled ? 1 : 0.45
        background: Rectangle {
            radius: 8
            color: Theme.alpha(Theme.colors.primary, row.down ? 0.14 : row.hovered ? 0.08 : 0)
        }
    }

    component MenuRow: HoverRow {
        id: menuRow
        property string title
        property string value
        Accessible.role: Accessible.ButtonMenu
        Accessible.name: qsTr("%1 : %2").arg(title).arg(value)
        contentItem: Item {
            implicitHeight: rowTitle.implicitHeight
            Text {
                id: rowTitle
                anchors.verticalCenter: parent.verticalCenter
                text: menuRow.title
                font: Theme.fonts.note
                color: Theme.colors.primary
            }
            Text {
                anchors.right: chevron.left
                anchors.rightMargin: 6
                anchors.left: rowTitle.right
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight
                text: menuRow.value
                textFormat: Text.PlainText
                font: Theme.fonts.note
                color: Theme.colors.gray
                elide: Text.ElideRight
            }
            Icon {
                id: chevron
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                name: "ic-chevron"
                side: 10
                color: Theme.colors.gray
                Accessible.ignored: true
            }
        }
    }

    component FooterRow: HoverRow {
        id: footerRow
        property string title
        property string keys
        Accessible.name: title
        onClicked: {}
        contentItem: Item {
            implicitHeight: footerTitle.implicitHeight
            Text {
                id: footerTitle
                anchors.verticalCenter: parent.verticalCenter
                text: footerRow.title
                textFormat: Text.PlainText
                font: Theme.fonts.note
                color: Theme.colors.ink
            }
            Text {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: footerRow.keys
                font: Theme.fonts.meta
                color: Theme.colors.gray
            }
        }
    }

    component SaveRow: Item {
        implicitHeight: view.model.naming ? form.implicitHeight : idle.implicitHeight
        HoverRow {
            id: idle
            objectName: "saveButton"
            visible: !view.model.naming
            enabled: view.model.canStartSaving
            Accessible.name: qsTr("Enregistrer l'ambiance actuelle…")
            onClicked: view.model.startNaming()
            contentItem: Text {
                text: qsTr("Enregistrer l'ambiance actuelle…")
                font: Theme.fonts.note
                color: Theme.colors.ink
            }
        }
        Row {
            id: form
            visible: view.model.naming
            width: parent.width
            leftPadding: 8
            rightPadding: 8
            topPadding: 4
            bottomPadding: 4
            spacing: 8
            TextField {
                id: field
                objectName: "saveField"
                width: parent.width - 16 - 8 - confirm.width
                placeholderText: qsTr("Nom")
                text: view.model.saveName
                font: Theme.fonts.note
                color: Theme.colors.ink
                placeholderTextColor: Theme.colors.gray
                selectByMouse: true
                background: Rectangle {
                    implicitHeight: 24
                    radius: 6
                    color: Theme.colors.bg
                    border.width: 1
                    border.color: field.activeFocus ? Theme.colors.accent : Theme.colors.line
                }
                onTextEdited: view.model.saveName = text
                onAccepted: view.model.save()
                Keys.onEscapePressed: event => {
                    view.model.cancelNaming()
                    event.accepted = true
                }
                onVisibleChanged: if (visible) { forceActiveFocus(); selectAll() }
            }
            PillStyle {
                id: confirm
                objectName: "saveConfirm"
                anchors.verticalCenter: parent.verticalCenter
                kind: PillStyle.Quiet
                size: PillStyle.Small
                focusPolicy: Qt.NoFocus
                enabled: view.model.canSave
                Accessible.name: qsTr("Enregistrer")
                onClicked: view.model.save()
                contentItem: PillLabel { title: qsTr("Enregistrer"); size: PillStyle.Small }
            }
        }
    }
}
