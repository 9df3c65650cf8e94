import QtQuick
import Morivane.UI

// One cell of the library grid: an imported scene's tile or, past the last
// of them, the drop tile.
Item {
    id: cell
    required property int index
    property LibraryModel library
    property GalleryState gallery
    property real tileWidth: 0
    // while the grid scrolls under a still pointer the tile takes no hover
    property bool scrolling: false
    property bool dropping: false
    readonly property bool isDropTile: library !== null && index >= library.count
    readonly property var tile: isDropTile || library === null ? null : library.tiles[index]
    signal renameAsked(string pieceId)
    signal removeAsked(string pieceId)
    signal importAsked()

    LibraryTile {
        visible: !cell.isDropTile
        active: visible
        scrolling: cell.scrolling
        width: cell.tileWidth
        tile: cell.tile
        index: cell.index
        library: cell.library
        gallery: cell.gallery
        onRenameAsked: cell.renameAsked(cell.tile.id)
        onRemoveAsked: cell.removeAsked(cell.tile.id)
    }
    LibraryDropTile {
        visible: cell.isDropTile
        width: cell.tileWidth
        dropping: cell.dropping
        onClicked: cell.importAsked()
    }
}
