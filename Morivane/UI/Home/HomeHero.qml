import QtQuick
import QtQuick.Window
import Morivane.UI

// The home page's full-bleed scene: its still for the sky in force (or the
// hovered moment's), its loop over it when loops play, a dark gradient
// under the caption, and a white flash when a new scene is posted. A click
// switches the full-frame mode.
Item {
    id: root
    property HomeModel home
    property DayStripModel dayStrip
    property bool contemplation: false
    readonly property bool reduceMotion: Theme.reduceMotion
    readonly property HeroLoader loader: loader
    // the scene's picture, which the glass over it frosts
    readonly property Item still: heroStill
    signal stillShown(var piece)
    signal toggled()

    function flash() {
        if (reduceMotion)
            return
        flashAnimation.stop()
        veil.opacity = 0.18
        flashAnimation.start()
    }

    HeroLoader {
        id: loader
        piece: root.home ? root.home.activePiece : undefined
        key: root.home ? root.home.heroKey : ""
        catalog: AppServices.catalog
        wallpaper: AppServices.wallpaper
        clock: InterfaceClock
        reduceMotion: root.reduceMotion
        hoveredName: root.dayStrip ? root.dayStrip.hoveredName : ""
        onStillShown: (piece) => root.stillShown(piece)
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }
    SceneImageFill {
        id: heroStill
        objectName: "heroStill"
        anchors.fill: parent
        pictures: loader
        active: root.visible
        fadeDuration: Theme.motion.pose.duration
        fadeCurve: Theme.motion.pose.curve
    }
    Shimmer {
        anchors.fill: parent
        visible: String(loader.source) === "" && !loader.failed && root.visible
    }
    // the hovered moment's still, faded in and out over the scene's own
    SceneImageHold { source: preview.source }
    Image {
        id: preview
        objectName: "heroPreview"
        readonly property bool wanted: root.dayStrip !== null && String(root.dayStrip.preview) !== ""
        // the last preview stays while it fades out
        property url shown
        anchors.fill: parent
        source: shown
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: false
        smooth: true
        opacity: wanted && status === Image.Ready ? 1 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: root.reduceMotion ? 0 : (preview.wanted ? 350 : 250)
                easing.type: Easing.InOutQuad
            }
        }
    }
    Connections {
        target: root.dayStrip
        function onPreviewChanged() {
            if (preview.wanted)
                preview.shown = root.dayStrip.preview
        }
    }
    // the loop, once its file is on disk, played by the scene page's preview
    Loader {
        objectName: "heroLoop"
        anchors.fill: parent
        active: String(loader.loop) !== "" && root.visible
        sourceComponent: LoopPreview { source: loader.loop }
    }
    // the dark gradient over the lower 45 % (transparent above: not drawn there)
    Rectangle {
        objectName: "heroGradient"
        y: parent.height * 0.55
        width: parent.width
        height: parent.height - y
        visible: !root.contemplation
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.21 / 0.45; color: Qt.rgba(0, 0, 0, 0.1) }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.28) }
        }
    }
    Rectangle {
        id: veil
        objectName: "heroFlash"
        anchors.fill: parent
        color: "white"
        opacity: 0
        NumberAnimation {
            id: flashAnimation
            target: veil
            property: "opacity"
            to: 0
            duration: 700
            easing.type: Easing.OutCubic
        }
    }

    Accessible.role: Accessible.Button
    Accessible.name: root.home ? root.home.activeTitle : ""
    Accessible.description: root.contemplation ? qsTr("Cliquer ou appuyer sur Espace pour réafficher l'interface")
                                               : qsTr("Cliquer ou appuyer sur Espace pour admirer l'œuvre en plein cadre")
    TapHandler {
        onTapped: {
            // a click first ends the editing of a text field
            const focused = root.Window.activeFocusItem
            if (focused && ("cursorPosition" in focused) && ("selectByMouse" in focused)) {
                root.forceActiveFocus()
                return
            }
            root.toggled()
        }
    }
}
