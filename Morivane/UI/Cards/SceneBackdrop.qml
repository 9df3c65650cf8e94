import QtQuick
import Morivane.UI

// The gallery window's background: the window colour and over it the
// scene behind the pages (the posted one, else a default scene of the
// catalogue), drawn for the sky in force. Never plays video.
Item {
    id: root
    property Catalog catalog
    property WallpaperService engine
    readonly property alias fill: fill
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.bg
    }
    SceneImageFill {
        id: fill
        anchors.fill: parent
        followBackdrop: true
        catalog: root.catalog
        engine: root.engine
        active: root.visible
        // no scene: the window colour alone
        visible: fill.loader.hasPiece
    }
}
