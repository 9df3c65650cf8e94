import QtQuick
import QtQuick.Window
import Morivane.UI

// The home page: the scene on the desktop (or the one stepped to on the
// shelf) full-bleed, with its caption and the shelf of living or animated
// scenes over its lower part; the empty page when there is no scene.
Item {
    id: root
    property GalleryState gallery
    readonly property bool reduceMotion: Theme.reduceMotion
    readonly property bool contemplation: gallery ? gallery.contemplation : false
    readonly property HomeModel model: home
    readonly property DayStripModel dayStrip: strip

    objectName: "homeView"
    // the shelf's glass frosts the scene behind it
    Environment.glassBackdrop: hero.still

    HomeModel {
        id: home
        catalog: AppServices.catalog
        wallpaper: AppServices.wallpaper
        reduceMotion: root.reduceMotion
        onFlash: hero.flash()
        onHoverEnded: strip.clearHoveredMoment()
    }
    DayStripModel {
        id: strip
        piece: home.activePiece
        catalog: AppServices.catalog
        wallpaper: AppServices.wallpaper
        clock: InterfaceClock
    }
    NeighborPrefetcher {
        id: prefetcher
        catalog: AppServices.catalog
        wallpaper: AppServices.wallpaper
        home: home
        clock: InterfaceClock
    }
    HomeKeyRouter {
        objectName: "homeKeys"
        window: root.Window.window
        home: home
        contemplation: root.contemplation
        sheetOpen: AppServices.host ? AppServices.host.gallerySheetOpen : false
        onOpenRequested: (pieceId) => root.open(pieceId)
        onContemplationRequested: (on) => root.setContemplation(on)
    }
    Component.onDestruction: prefetcher.cancel()

    function open(pieceId) {
        if (gallery && pieceId !== "")
            gallery.selectPiece(pieceId)
    }
    function go(page) {
        if (gallery)
            gallery.navigate(page)
    }
    function setContemplation(on) {
        if (gallery)
            gallery.contemplation = on
    }

    HomeHero {
        id: hero
        anchors.fill: parent
        visible: home.hasActivePiece
        home: home
        dayStrip: strip
        contemplation: root.contemplation
        onStillShown: (piece) => prefetcher.scheduleAround(piece)
        onToggled: root.setContemplation(!root.contemplation)
    }

    // the caption and the shelf, out of the way in full-frame mode
    Item {
        id: column
        objectName: "homeColumn"
        x: 0
        width: parent.width
        height: parent.height
        visible: home.hasActivePiece && opacity > 0
        opacity: root.contemplation ? 0 : 1
        y: root.contemplation && !root.reduceMotion ? 40 : 0
        Behavior on opacity { NumberAnimation { duration: root.reduceMotion ? 0 : 280; easing.type: Easing.OutCubic } }
        Behavior on y { NumberAnimation { duration: root.reduceMotion ? 0 : 280; easing.type: Easing.OutCubic } }

        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            spacing: 24

            HomeCaption {
                id: caption
                x: 16
                width: parent.width - 16
                home: home
                dayStrip: strip
                onOpenRequested: (pieceId) => root.open(pieceId)
                onPageRequested: (page) => root.go(page)
            }
            HomeShelf {
                id: shelf
                width: parent.width
                rowWidth: root.width - 48
                home: home
                onOpenRequested: (pieceId) => root.open(pieceId)
            }
        }
    }

    HomeEmptyPage {
        anchors.fill: parent
        visible: !home.hasActivePiece
        onPageRequested: (page) => root.go(page)
    }
}
