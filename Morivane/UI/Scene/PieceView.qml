import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Morivane.UI

// The scene page: the explored variant's still (and loop) over the whole
// page, the glass panel along the bottom with the caption and the scene
// card, the edge zones that step through a series, full frame.
Item {
    id: page
    objectName: "pieceView"

    // given by the window shell
    property var wallpaper: null
    property var catalog: null
    property var mixer: null
    property var audioLibrary: null
    // the desktop try-on controller
    property var tryOn: null
    property string pieceID
    property string initialPosition
    // full frame. A shell that owns it binds `contemplation` to its value,
    // sets `externalContemplation` and applies `contemplationRequested`;
    // its own Escape then leaves full frame, this page's closes.
    property bool contemplation: false
    property bool externalContemplation: false
    signal contemplationRequested(bool on)
    // a sheet of the gallery is open over the page
    property bool sheetOpen: false
    // The panel's two places. The caption gets `explorer` and `page`; the
    // card its width through `fill` (true: stretch to the panel).
    property Component caption: defaultCaption
    property Component sceneCard: defaultSceneCard
    readonly property alias explorer: scene
    signal closeRequested()
    // a page of the gallery asked for by name ("ambiance")
    signal navigateRequested(string name)

    property bool closing: false
    // the panel's glass frosts the still behind it
    Environment.glassBackdrop: artworkStill
    // the narrow arrangement: the card under the caption
    readonly property bool stacked: !scene.sideBySide(column.width - 40, captionLoader.naturalWidth,
                                                             cardLoader.naturalWidth, scene.hasSceneCard)

    function setContemplation(on) {
        if (page.externalContemplation)
            page.contemplationRequested(on)
        else
            page.contemplation = on
    }
    // Escape and the caption's "Retour": out of full frame first, then the page closes, once
    function exitCommand() {
        if (page.contemplation) {
            setContemplation(false)
        } else if (!page.closing) {
            page.closing = true
            page.closeRequested()
        }
    }

    PieceExplorer {
        id: scene
        wallpaper: page.wallpaper
        catalog: page.catalog
        mixer: page.mixer
        pieceID: page.pieceID
        initialPosition: page.initialPosition
        reduceMotion: Theme.reduceMotion
    }
    PieceKeys {
        id: keys
        explorer: scene
        active: page.shown
        sheetOpen: page.sheetOpen
        onToggleFullFrame: page.setContemplation(!page.contemplation)
    }
    property bool shown: false
    Component.onCompleted: {
        shown = true
        scene.appear()
    }
    Component.onDestruction: {
        shown = false
        keys.active = false
        scene.disappear()
    }

    Shortcut {
        sequences: [StandardKey.Cancel]
        enabled: page.shown && !page.sheetOpen && !(page.externalContemplation && page.contemplation)
        onActivated: page.exitCommand()
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    // the artwork: one click target over the whole page
    Item {
        id: artwork
        objectName: "artwork"
        anchors.fill: parent
        clip: true
        Accessible.role: Accessible.Button
        Accessible.name: String(scene.stateLoop) === "" ? qsTr("Aperçu de %1").arg(scene.title)
                                                            : qsTr("Aperçu animé de %1").arg(scene.title)
        Accessible.description: page.contemplation
                                ? qsTr("Cliquer ou appuyer sur Espace pour réafficher les détails")
                                : qsTr("Cliquer ou appuyer sur Espace pour voir l'œuvre entière sans interface")
        Accessible.onPressAction: page.setContemplation(!page.contemplation)

        Shimmer {
            anchors.fill: parent
            visible: !scene.hasPreview
        }
        ImageFill {
            id: artworkStill
            objectName: "still"
            anchors.fill: parent
            image: scene.preview
            visible: scene.hasPreview
        }
        Loader {
            objectName: "loop"
            anchors.fill: parent
            active: String(scene.stateLoop) !== ""
            sourceComponent: LoopPreview {
                source: scene.stateLoop
                paused: scene.loopPaused
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: {
                // a click while a field is being edited only ends the editing
                if (keys.editingTextIn(page.Window.window)) {
                    page.Window.window.activeFocusItem.focus = false
                    page.forceActiveFocus()
                    return
                }
                page.setContemplation(!page.contemplation)
            }
        }
    }

    // the panel column: the glass panel pushed to the bottom
    Item {
        id: column
        objectName: "panelColumn"
        anchors.fill: parent
        anchors.topMargin: 52
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.bottomMargin: 8
        property real shownAmount: page.contemplation ? 0 : 1
        opacity: shownAmount
        visible: shownAmount > 0
        transform: Translate { y: Theme.reduceMotion ? 0 : (1 - column.shownAmount) * 60 }
        Behavior on shownAmount {
            enabled: !Theme.reduceMotion
            NumberAnimation { duration: 280; easing.type: Easing.OutCubic }
        }

        LiquidPanel {
            id: panel
            objectName: "panel"
            radius: 19
            width: column.width
            // at its natural height, or scrolling in the room there is
            height: Math.min(column.height, content.implicitHeight + 40)
            anchors.bottom: parent.bottom
            readonly property bool scrolls: content.implicitHeight + 40 > column.height

            // the glass itself is no click through to the artwork
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
            }

            // the panel rises into place each time it comes back
            Item {
                id: entrance
                anchors.fill: parent
                property real revealed: 1
                opacity: revealed
                transform: Translate { y: (1 - entrance.revealed) * 12 }
                NumberAnimation {
                    id: rise
                    target: entrance
                    property: "revealed"
                    from: 0
                    to: 1
                    duration: 240
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: Theme.motion.out(0.24).curve
                }
                function play() {
                    if (Theme.reduceMotion) {
                        revealed = 1
                    } else {
                        revealed = 0
                        rise.restart()
                    }
                }
                Component.onCompleted: play()
                Connections {
                    target: page
                    function onContemplationChanged() {
                        if (!page.contemplation)
                            entrance.play()
                    }
                }

                Flickable {
                    id: scroller
                    objectName: "panelScroller"
                    anchors.fill: parent
                    clip: panel.scrolls
                    interactive: panel.scrolls
                    contentWidth: width
                    contentHeight: content.implicitHeight + 40
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar { policy: panel.scrolls ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

                    // the panel's content in one of its two arrangements
                    Item {
                        id: content
                        objectName: "panelContent"
                        x: 20
                        y: 20
                        width: scroller.width - 40
                        implicitHeight: page.stacked
                                        ? captionLoader.height + (scene.hasSceneCard ? 16 + cardLoader.height : 0)
                                        : Math.max(captionLoader.naturalHeight, cardLoader.height)
                        height: implicitHeight
                        Loader {
                            id: captionLoader
                            objectName: "captionPlace"
                            readonly property real naturalWidth: item ? Math.min(item.implicitWidth, scene.captionMaxWidth) : 0 // qmllint disable type
                            readonly property real naturalHeight: item ? item.implicitHeight : 0 // qmllint disable type
                            width: page.stacked ? Math.min(scene.captionMaxWidth, content.width)
                                                : Math.min(naturalWidth, content.width)
                            // beside a card, the caption stretches to the card's height
                            height: !page.stacked && scene.hasSceneCard ? Math.max(naturalHeight, cardLoader.height) : naturalHeight
                            sourceComponent: page.caption
                        }
                        Loader {
                            id: cardLoader
                            objectName: "cardPlace"
                            active: scene.hasSceneCard
                            readonly property real naturalWidth: item ? item.implicitWidth : 0 // qmllint disable type
                            x: page.stacked ? 0 : content.width - width
                            y: page.stacked ? captionLoader.height + 16 : 0
                            width: page.stacked ? content.width : naturalWidth
                            height: item ? item.implicitHeight : 0 // qmllint disable type
                            sourceComponent: page.sceneCard
                        }
                    }
                }
            }
        }
    }

    // the edge zones that step to the previous and the next moment
    Repeater {
        model: [-1, 1]
        delegate: Item {
            id: zone
            required property int modelData
            readonly property bool next: modelData > 0
            readonly property bool exists: next ? scene.hasNextMoment : scene.hasPreviousMoment
            objectName: next ? "edgeNext" : "edgePrevious"
            visible: exists
            width: 64
            height: 160
            anchors.verticalCenter: page.verticalCenter
            x: next ? page.width - width : 0
            z: 2
            property bool hovered: hover.hovered

            HoverHandler { id: hover }
            PillStyle {
                id: step
                objectName: zone.next ? "stepNext" : "stepPrevious"
                kind: PillStyle.Glass
                size: PillStyle.Regular
                iconOnly: true
                anchors.verticalCenter: parent.verticalCenter
                x: zone.next ? parent.width - width - 14 : 14
                opacity: zone.hovered ? 0.94 : 0
                Behavior on opacity {
                    NumberAnimation {
                        duration: Theme.reduceMotion ? 0 : Theme.motion.hover.duration
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: Theme.motion.hover.curve
                    }
                }
                contentItem: Icon {
                    name: zone.next ? "ic-chevron-droit" : "ic-chevron-gauche"
                    side: 13
                }
                ToolTip.visible: zone.hovered && step.hovered
                ToolTip.text: zone.next ? scene.nextMomentTip : scene.previousMomentTip
                Accessible.name: zone.next ? scene.nextMomentLabel : scene.previousMomentLabel
                onClicked: scene.stepMoment(zone.modelData)
            }
        }
    }

    Component {
        id: defaultCaption
        PieceCaption {
            explorer: scene
            tryOn: page.tryOn
            audioLibrary: page.audioLibrary
            matchCardHeight: !page.stacked && scene.hasSceneCard
            contemplation: page.contemplation
            shortcutsActive: page.shown && !page.sheetOpen
            onBack: page.exitCommand()
            onFullFrameRequested: page.setContemplation(true)
            onNavigateRequested: (name) => page.navigateRequested(name)
        }
    }
    Component {
        id: defaultSceneCard
        SceneVariantPanel {
            explorer: scene
            catalog: page.catalog
        }
    }
}
