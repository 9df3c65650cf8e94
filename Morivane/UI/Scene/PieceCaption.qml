import QtQuick
import QtQuick.Controls
import Morivane.UI

// The text half of the scene page's panel: back, full frame and the loop's
// pause; the category, the title with its badges, what is left to download
// and how the scene runs on the desktop; then the actions and the sound line.
Item {
    id: root
    property var explorer: null
    property var tryOn: null
    property var audioLibrary: null
    // beside the scene card: the actions end level with the card's bottom
    property bool matchCardHeight: false
    property bool contemplation: false
    // the page is in view: its shortcuts work
    property bool shortcutsActive: true
    signal back()
    signal fullFrameRequested()
    signal navigateRequested(string page)

    readonly property alias model: model
    readonly property alias sound: sound

    // the title asks for its one-line width: bound to the row's, it would
    // only ever ask for the room the other lines leave it
    implicitWidth: Math.min(720, Math.max(top.implicitWidth, titleBlock.implicitWidth, actionBlock.implicitWidth,
                                          titleText.implicitWidth + titleRow.badgesWidth))
    implicitHeight: titleBlock.y + titleBlock.height + 16 + actionBlock.height

    PieceCaptionModel {
        id: model
        explorer: root.explorer
        tryOn: root.tryOn
    }
    PieceSoundLine {
        id: sound
        explorer: root.explorer
        library: root.audioLibrary
    }

    // back, full frame, loop pause
    Row {
        id: top
        spacing: 8
        PillStyle {
            objectName: "backPill"
            kind: PillStyle.Quiet
            size: PillStyle.Regular
            contentItem: PillLabel { title: qsTr("Retour"); icon: "ic-retour" }
            ToolTip.text: qsTr("Revenir (Échap)")
            ToolTip.visible: hovered
            ToolTip.delay: 700
            onClicked: root.back()
        }
        PillStyle {
            objectName: "fullFramePill"
            kind: PillStyle.Quiet
            size: PillStyle.Regular
            iconOnly: true
            contentItem: Icon { name: "ic-apercu"; side: 14 }
            ToolTip.text: qsTr("Voir l'œuvre en plein cadre sans interface (Espace ou clic sur l'image)")
            ToolTip.visible: hovered
            ToolTip.delay: 700
            Accessible.name: qsTr("Voir l'image entière")
            onClicked: root.fullFrameRequested()
        }
        PillStyle {
            id: loopPill
            objectName: "loopPill"
            visible: model.isAnimated
            readonly property bool paused: root.explorer ? root.explorer.loopPaused : false
            kind: paused ? PillStyle.Chosen : PillStyle.Quiet
            size: PillStyle.Regular
            contentItem: Row {
                spacing: 5
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: loopPill.paused ? "ic-lecture" : "ic-pause"
                    side: 9
                    color: loopPill.foreground
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: loopPill.paused ? qsTr("Reprendre") : qsTr("Pause aperçu")
                    textFormat: Text.PlainText
                    font: loopPill.font
                    color: loopPill.foreground
                }
            }
            onClicked: root.explorer.loopPaused = !loopPill.paused
        }
    }

    // category, title and badges, download, status
    Column {
        id: titleBlock
        y: top.height + 14
        width: root.width
        spacing: 0
        Kicker {
            text: model.categoryTitle
        }
        Item { width: 1; height: 4 }
        Row {
            id: titleRow
            spacing: 8
            width: root.width
            readonly property real badgesWidth: (livingBadge.visible ? livingBadge.width + spacing : 0)
                                                + (loopBadge.visible ? loopBadge.width + spacing : 0)
            Text {
                id: titleText
                objectName: "captionTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, titleRow.width - titleRow.badgesWidth)
                text: root.explorer ? root.explorer.title : ""
                textFormat: Text.PlainText
                font: Qt.font({ family: Theme.fonts.hero.family, pixelSize: Theme.fonts.hero.pixelSize,
                                weight: Theme.fonts.hero.weight, letterSpacing: -0.5 })
                color: Theme.colors.ink
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Badge {
                id: livingBadge
                objectName: "livingBadge"
                anchors.verticalCenter: parent.verticalCenter
                visible: model.hasLivingMark
                title: model.livingTitle
                icon: "ic-vivant"
                kind: Badge.Live
            }
            Badge {
                id: loopBadge
                objectName: "loopBadge"
                anchors.verticalCenter: parent.verticalCenter
                visible: model.isAnimated
                title: model.animatedTitle
                icon: "ic-boucle"
                kind: Badge.Glass
            }
        }
        Item { width: 1; height: 6; visible: facts.visible }
        Text {
            id: facts
            objectName: "factsLine"
            visible: text !== ""
            text: model.factsLine
            textFormat: Text.PlainText
            font: Theme.fonts.meta
            color: Theme.colors.gray
        }
        Item { width: 1; height: 6; visible: status.visible }
        Row {
            id: status
            objectName: "statusLine"
            visible: model.hasStatusLine
            spacing: 5
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "ic-valide"
                side: 13
                color: Theme.colors.live
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: model.statusLine
                textFormat: Text.PlainText
                font: Theme.fonts.meta
                color: Theme.colors.gray
            }
        }
    }

    // the actions row and the sound line
    Column {
        id: actionBlock
        readonly property real following: titleBlock.y + titleBlock.height
        y: root.matchCardHeight ? Math.max(following + 14, root.height - height) : following + 16
        spacing: 11
        PieceActionsRow {
            model: model
            wallpaper: root.explorer ? root.explorer.wallpaper : null
            shortcutsActive: root.shortcutsActive && !root.contemplation
        }
        PieceSoundRow {
            visible: sound.shown
            line: sound
            width: Math.min(implicitWidth, root.width)
            onNavigateRequested: (page) => root.navigateRequested(page)
        }
    }
}
