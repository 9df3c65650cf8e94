import QtQuick
import QtQuick.Controls
import Morivane.UI

// The browse page: the catalogue narrowed by a shelf, a category, a mood, a
// colour, the favourites or the search typed in the top menu, in the chosen
// order, as a grid of scene cards. The whole page scrolls as one: the
// headers and the chips ride above the grid, the other sections below it.
FocusScope {
    id: root
    objectName: "browseView"
    required property GalleryState gallery
    readonly property BrowseModel model: browse
    readonly property alias grid: grid

    BrowseModel {
        id: browse
        gallery: root.gallery
        catalog: AppServices.catalog
        myWallpapers: AppServices.myWallpapers
        engine: AppServices.wallpaper
        gridWidth: grid.contentSpan
    }
    Component.onCompleted: browse.appear()

    // the keyboard reaches the page's cards, not a text field or a menu
    function pageKeys() {
        const focused = root.Window.activeFocusItem
        if (!focused)
            return true
        if (focused.cursorPosition !== undefined)
            return false
        for (let item = focused; item; item = item.parent) {
            if (item === Overlay.overlay)
                return false
        }
        return true
    }

    // the arrows move the focus from card to card (directions: up, down, left, right)
    Shortcut { sequence: "Up"; context: Qt.WindowShortcut; enabled: root.visible && root.pageKeys(); onActivated: browse.move(BrowseModel.Direction.up) }
    Shortcut { sequence: "Down"; context: Qt.WindowShortcut; enabled: root.visible && root.pageKeys(); onActivated: browse.move(BrowseModel.Direction.down) }
    Shortcut { sequence: "Left"; context: Qt.WindowShortcut; enabled: root.visible && root.pageKeys(); onActivated: browse.move(BrowseModel.Direction.left) }
    Shortcut { sequence: "Right"; context: Qt.WindowShortcut; enabled: root.visible && root.pageKeys(); onActivated: browse.move(BrowseModel.Direction.right) }
    // "Vider" and the page's exit command: Escape ends a search
    Shortcut {
        sequence: "Escape"
        context: Qt.WindowShortcut
        enabled: root.visible && browse.searching && root.pageKeys()
        onActivated: browse.endSearch()
    }

    // the focused card follows `focusedId`, wherever it was set from
    Connections {
        target: browse
        function onFocusedIdChanged() { root.focusCard(browse.focusedId) }
    }
    function focusCard(id) {
        if (id === "")
            return
        const i = browse.visible.indexOf(id)
        if (i >= 0) {
            grid.positionViewAtIndex(i, GridView.Contain)
            grid.pinnedTop = grid.atYBeginning
            const cell = grid.itemAtIndex(i)
            if (cell && !cell.card.activeFocus)
                cell.card.forceActiveFocus(Qt.OtherFocusReason)
        }
    }

    GridView {
        id: grid
        objectName: "browseGrid"
        anchors.fill: parent
        focus: true
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: 400

        readonly property real padding: 20
        // the width the cards share, and what is left either side of them
        readonly property real contentSpan: Math.max(0, width - 2 * padding)
        readonly property int columns: browse.columns
        readonly property real cardWidth: browse.cardWidth(contentSpan)
        readonly property real cardHeight: Math.round(cardWidth / 1.6)
        readonly property real centring: browse.centring(contentSpan, columns, cardWidth)

        // the view counts its columns in the width between its margins, the
        // last column's gap included (and half a point to spare)
        leftMargin: padding + centring
        rightMargin: padding + centring - browse.gap - 0.5
        cellWidth: cardWidth + browse.gap
        cellHeight: cardHeight + browse.gap

        // the cards built in the first moments of a grid come in one after
        // the other; those built later, as it scrolls, are there at once
        property bool replaying: true
        Timer {
            id: replayWindow
            interval: 8 * 40 + 120
            running: true
            onTriggered: grid.replaying = false
        }
        Connections {
            target: browse
            function onGridIdentityChanged() {
                grid.replaying = true
                replayWindow.restart()
            }
        }

        model: browse.visible
        delegate: BrowseCell {
            browse: root.model
            replay: grid.replaying
            scrolling: grid.moving
            width: grid.cardWidth
            height: grid.cardHeight
        }

        // both span the page's width, whatever the cards leave either side
        // a header that grows or shrinks (the count note, chips wrapping,
        // the search header) leaves the page at its top when the user had
        // not scrolled away from it
        property bool pinnedTop: true
        onMovementStarted: pinnedTop = false
        onMovementEnded: pinnedTop = atYBeginning
        onOriginYChanged: if (pinnedTop) Qt.callLater(grid.positionViewAtBeginning)
        header: Item {
            width: grid.contentSpan - 2 * grid.centring
            // the page's top padding rides with the header, so that the
            // view's beginning is the page's top
            height: pageHeader.implicitHeight + grid.padding
            BrowseHeader {
                id: pageHeader
                y: grid.padding
                x: -grid.centring
                width: grid.contentSpan
                browse: root.model
            }
        }
        footer: Item {
            width: grid.contentSpan - 2 * grid.centring
            height: pageFooter.implicitHeight + grid.padding
            BrowseFooter {
                id: pageFooter
                x: -grid.centring
                width: grid.contentSpan
                browse: root.model
                cardWidth: grid.cardWidth
                cardHeight: grid.cardHeight
                columns: grid.columns
            }
        }
    }
}
