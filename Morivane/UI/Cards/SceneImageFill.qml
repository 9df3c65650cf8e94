import QtQuick
import QtQuick.Window
import Morivane.UI

// One scene drawn for the sky in force, filling the view and cropped to
// cover it, over black. A picture for another still fades in over 0.6 s
// once it has arrived (at once when the desktop asks for less motion); a
// new picture of the same still replaces the old one in place. A page
// that loads its pictures itself hands its loader in as `pictures` (any
// object with `source`, `identity` and `pictureChanged`).
Item {
    id: root
    property var piece
    property Catalog catalog
    property WallpaperService engine
    property bool followBackdrop: false
    property bool active: visible
    readonly property SceneImageLoader loader: loader
    property QtObject pictures: loader
    property int fadeDuration: 600
    property var fadeCurve: Theme.motion.easeInOut(0.6).curve
    readonly property bool fading: fade.running
    readonly property bool hasImage: front.status === Image.Ready && String(front.source) !== ""
    readonly property real pixelRatio: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1
    clip: true

    SceneImageLoader {
        id: loader
        piece: root.followBackdrop ? undefined : root.piece
        followBackdrop: root.followBackdrop
        catalog: root.catalog
        engine: root.engine
        clock: InterfaceClock
        active: root.pictures === loader && root.active && root.width > 0 && root.height > 0
    }
    Connections {
        target: root.pictures
        function onPictureChanged() { root.take() }
    }
    // a page's loader may hold its picture already
    Component.onCompleted: if (pictures !== loader && String(pictures.source) !== "") take() // qmllint disable type

    // the picture shown and the one arriving over it
    property Image front: first
    property Image back: second
    property string shownIdentity
    property bool waiting: false
    property bool fadeWanted: false

    function take() {
        fade.stop()
        back.opacity = 0
        if (String(pictures.source) === "") { // qmllint disable type
            waiting = false
            first.source = ""
            second.source = ""
            shownIdentity = ""
            return
        }
        // another still's picture fades in; the first picture, or a new
        // picture of the same still, takes the old one's place at once
        fadeWanted = shownIdentity !== "" && pictures.identity !== shownIdentity
        shownIdentity = pictures.identity
        waiting = true
        // the size is taken with the picture, not bound: a resize brings a
        // new picture from the loader
        back.sourceSize = Qt.size(Math.ceil(root.width * root.pixelRatio), Math.ceil(root.height * root.pixelRatio))
        back.source = pictures.source
        if (back.status === Image.Ready)
            arrived()
    }
    function arrived() {
        if (!waiting)
            return
        waiting = false
        if (!fadeWanted || Theme.reduceMotion) {
            swap()
            return
        }
        fade.target = back
        fade.start()
    }
    function swap() {
        back.opacity = 1
        const old = front
        front = back
        back = old
        back.opacity = 0
        back.source = ""
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }
    // each image keeps the picture it shows answerable: it asks again
    // whenever it reloads, long after the loader may have moved on
    SceneImageHold { source: first.source }
    SceneImageHold { source: second.source }
    Image {
        id: first
        objectName: "firstPicture"
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: false
        smooth: true
        mipmap: true
        z: root.front === first ? 1 : 2
        onStatusChanged: if (status === Image.Ready && root.back === first) root.arrived()
    }
    Image {
        id: second
        objectName: "secondPicture"
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: false
        smooth: true
        mipmap: true
        opacity: 0
        z: root.front === second ? 1 : 2
        onStatusChanged: if (status === Image.Ready && root.back === second) root.arrived()
    }
    NumberAnimation {
        id: fade
        property: "opacity"
        from: 0
        to: 1
        duration: root.fadeDuration
        easing.type: Easing.BezierSpline
        easing.bezierCurve: root.fadeCurve
        onFinished: root.swap()
    }
}
