import QtQuick
import QtQuick.Window
import QtMultimedia
import Morivane.UI

// A scene's video loop, muted and endless, filling the item (cropped, never
// stretched). A new `source` fades in over the loop on screen once its
// first frame is there. It plays only while not `paused` and seen in its
// window.
Item {
    id: root
    property url source
    property bool paused: false
    readonly property bool playing: controller.playing
    readonly property real pixelRatio: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1
    clip: true

    Accessible.role: Accessible.Graphic
    Accessible.name: qsTr("Aperçu animé")

    WindowSight {
        id: sight
        window: root.Window.window
    }

    LoopPreviewController {
        id: controller
        source: root.source
        paused: root.paused
        reduceMotion: Theme.reduceMotion
        hasWindow: sight.window !== null
        windowVisible: sight.seen
        pixelSize: Qt.size(Math.ceil(root.width * root.pixelRatio), Math.ceil(root.height * root.pixelRatio))
        sink0: layer0.videoSink
        sink1: layer1.videoSink
        onFadeStarted: (layer, ms) => {
            const animation = layer === 0 ? fade0 : fade1
            animation.duration = ms
            animation.restart()
        }
        onLayersChanged: {
            // a layer let go of disappears at once
            if (opacity0 === 0) { fade0.stop(); layer0.opacity = 0 }
            if (opacity1 === 0) { fade1.stop(); layer1.opacity = 0 }
        }
    }

    VideoOutput {
        id: layer0
        objectName: "loopLayer0"
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
        opacity: 0
        z: controller.topLayer === 0 ? 1 : 0
        NumberAnimation on opacity { id: fade0; running: false; from: 0; to: 1; easing.type: Easing.InOutQuad } // qmllint disable property
    }
    VideoOutput {
        id: layer1
        objectName: "loopLayer1"
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
        opacity: 0
        z: controller.topLayer === 1 ? 1 : 0
        NumberAnimation on opacity { id: fade1; running: false; from: 0; to: 1; easing.type: Easing.InOutQuad } // qmllint disable property
    }

    Component.onDestruction: controller.tearDown()
}
