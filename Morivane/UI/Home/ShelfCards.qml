import QtQuick
import Morivane.UI

// The shelf's row of scene cards: as many as fit at 168 points or more,
// snapping to whole cards; its first card follows the home page's
// `shelfFirst` both ways.
Item {
    id: root
    property HomeModel home
    property real rowWidth: 0
    readonly property real cardWidth: ShelfMetrics.cardWidth(rowWidth)
    readonly property ListView list: row
    readonly property bool reduceMotion: Theme.reduceMotion
    signal openRequested(string pieceId)

    width: Math.max(0, rowWidth)
    height: cardWidth / 1.6 + 44

    ShelfSubtitle {
        id: shelfSubtitles
        wallpaper: AppServices.wallpaper
        clock: InterfaceClock
    }

    // hover lifts and shadows may pass above and below, not at the sides
    Item {
        x: 0
        y: -30
        width: root.width
        height: root.height + 60
        clip: true

        ListView {
            id: row
            objectName: "shelfRow"
            y: 30
            width: parent.width
            height: root.height
            orientation: ListView.Horizontal
            spacing: 12
            snapMode: ListView.SnapToItem
            boundsBehavior: Flickable.StopAtBounds
            model: root.home ? root.home.shelfPieces : []
            reuseItems: false
            cacheBuffer: root.cardWidth * 2

            delegate: ShelfCard {
                width: root.cardWidth
                height: root.height
                home: root.home
                subtitles: shelfSubtitles
                scrolling: row.moving
                onOpenRequested: (id) => root.openRequested(id)
            }

            // the user scrolled: the first whole card is the row's first
            onMovementEnded: {
                const index = row.indexAt(row.contentX + root.cardWidth / 2, 10)
                if (root.home && index >= 0)
                    root.home.shelfFirst = row.model[index].id
            }
        }
    }

    NumberAnimation {
        id: scroll
        target: row
        property: "contentX"
        duration: 350
        easing.type: Easing.OutCubic
    }
    function scrollToFirst(animated) {
        if (!home)
            return
        const ids = home.shelfPieces.map(p => p.id)
        const index = Math.max(0, ids.indexOf(home.shelfFirst))
        const end = Math.max(row.originX, row.originX + row.contentWidth - row.width)
        const target = Math.min(end, row.originX + index * (cardWidth + row.spacing))
        scroll.stop()
        if (animated && !reduceMotion) {
            scroll.to = target
            scroll.start()
        } else {
            row.contentX = target
        }
    }
    // a step or Escape asks for the animated scroll right after it moved `shelfFirst`
    property bool scrollAnimated: false
    function followFirst() {
        const animated = scrollAnimated
        scrollAnimated = false
        if (!row.moving)
            scrollToFirst(animated)
    }
    Connections {
        target: root.home
        function onShelfScrollAnimated() {
            root.scrollAnimated = true
            Qt.callLater(root.followFirst)
        }
        function onShelfFirstChanged() { Qt.callLater(root.followFirst) }
    }
}
