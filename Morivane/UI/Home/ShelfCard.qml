import QtQuick
import Morivane.UI

// One card of the home shelf's row: the scene's compact card, its title and
// its subtitle under it; a click opens the scene page.
Item {
    id: cell
    required property var modelData
    required property int index
    property HomeModel home
    property ShelfSubtitle subtitles
    // the card takes no hover while the row scrolls
    property bool scrolling: false
    readonly property bool isCurrent: home !== null && modelData.id === home.shelfCurrent
    signal openRequested(string pieceId)
    objectName: "shelfCard-" + modelData.id

    Column {
        width: parent.width
        spacing: 3
        PieceCard {
            width: cell.width
            height: Math.round(cell.width / 1.6)
            piece: cell.modelData.piece
            compact: true
            isSelected: cell.isCurrent
            scrolling: cell.scrolling
            catalog: AppServices.catalog
            engine: AppServices.wallpaper
            Environment.rayonMontre: "Vivants"
        }
        Text {
            width: cell.width
            height: 16
            text: cell.modelData.title
            textFormat: Text.PlainText
            font: Theme.fonts.tileTitle
            color: Theme.colors.ink
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            objectName: "subtitle"
            width: cell.width
            // an empty line keeps every card the same height
            height: 14
            text: { cell.subtitles.revision; return cell.subtitles.text(cell.modelData.piece) }
            textFormat: Text.PlainText
            font: Theme.fonts.caption
            color: Theme.alpha(Theme.colors.ink, 0.65)
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: cell.openRequested(cell.modelData.id) }
    PieceContextMenu {
        piece: cell.modelData.piece
        catalog: AppServices.catalog
        engine: AppServices.wallpaper
        mixer: AppServices.mixer
        library: AppServices.audioLibrary
    }
    Accessible.role: Accessible.Button
    Accessible.name: subtitles.accessibleText(modelData.title, isCurrent)
    Accessible.selected: isCurrent
    Accessible.onPressAction: openRequested(modelData.id)
}
