import QtQuick
import QtQuick.Window
import Morivane.UI

// The gallery window: frameless, since a title bar laid by the desktop would
// cover the artwork; the root draws its own header. Created by the scene host.
Window {
    id: galleryWindow
    title: qsTr("Morivane")
    flags: Qt.Window | Qt.FramelessWindowHint
    color: Theme.colors.bg
    minimumWidth: 1024
    minimumHeight: 640
    // The toolkit's own dialogs (the file dialog, where the desktop has no
    // chooser) tint a chosen row with a pale shade of the highlight: its
    // words are dark there, as elsewhere in those dialogs.
    palette.highlightedText: "black"

    GalleryRoot {
        anchors.fill: parent
        window: galleryWindow
    }
}
