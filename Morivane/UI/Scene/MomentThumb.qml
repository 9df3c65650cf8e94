import QtQuick
import QtQuick.Window
import Morivane.UI

// The small picture of one moment or state still, filling its frame over
// the placeholder, with the shimmer while there is none. The picture shown
// stays until the next one is ready.
Item {
    id: root
    property url url
    property int maxPixels: 280
    property var catalog: null
    readonly property bool hasImage: loader.hasImage
    clip: true
    Accessible.ignored: true

    MomentThumbLoader {
        id: loader
        url: root.url
        maxPixels: root.maxPixels
        catalog: root.catalog
        active: root.visible && root.Window.window !== null
    }
    Rectangle {
        anchors.fill: parent
        color: Theme.colors.placeholder
    }
    ImageFill {
        objectName: "thumbPicture"
        anchors.fill: parent
        image: loader.image
        visible: loader.hasImage
    }
    Shimmer {
        anchors.fill: parent
        visible: !loader.hasImage
    }
}
