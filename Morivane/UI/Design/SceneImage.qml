import QtQuick
import QtQuick.Window
import Morivane.UI

// The picture fill of a scene: the placeholder colour, and over it the
// picture filling the frame (cropped, never stretched, scaled by
// `imageScale` about its centre) or, while there is none, the shimmer. The
// picture is decoded off the interface thread at the size shown, never at
// its full size. A missing or unreadable file leaves the placeholder.
Item {
    id: root
    property url source
    property bool shimmer: true
    // the shimmer holds still (its view scrolls)
    property bool holdShimmer: false
    property real imageScale: 1
    // Keep the decoded picture in the image cache (by file and size), so
    // that a view scrolled back shows it again without decoding
    property bool cache: false
    readonly property bool hasImage: picture.status === Image.Ready
    readonly property size decodedSize: Qt.size(picture.implicitWidth, picture.implicitHeight)
    readonly property real pixelRatio: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1
    clip: true

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.placeholder
    }
    Image {
        id: picture
        anchors.fill: parent
        // no size yet: load nothing rather than the full picture
        source: root.width > 0 && root.height > 0 ? root.source : ""
        sourceSize: Qt.size(Math.ceil(root.width * Math.max(1, root.imageScale) * root.pixelRatio),
                            Math.ceil(root.height * Math.max(1, root.imageScale) * root.pixelRatio))
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: root.cache
        smooth: true
        visible: root.hasImage
        scale: root.imageScale
    }
    Shimmer {
        anchors.fill: parent
        visible: root.shimmer && !root.hasImage
        held: root.holdShimmer
    }
}
