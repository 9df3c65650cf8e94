import QtQuick
import Morivane.UI

// One card of a browse grid: it opens the scene page on a click, Return or
// Space, poses the scene on every display with Ctrl+Return, takes the
// keyboard focus (which the page follows), has the scene's menu, and comes
// in with the grid's cascade.
Item {
    id: cell
    required property int index
    required property var piece
    required property string pieceId
    property BrowseModel browse
    property bool replay: true
    property bool scrolling: false
    readonly property alias card: card

    Cascade {
        anchors.fill: parent
        index: cell.index
        play: cell.replay

        PieceCard {
            id: card
            objectName: "card." + cell.pieceId
            width: cell.width
            height: cell.height
            piece: cell.piece
            catalog: AppServices.catalog
            engine: AppServices.wallpaper
            scrolling: cell.scrolling
            isFocused: cell.browse.focusedId === cell.pieceId
            activeFocusOnTab: true
            Environment.rayonMontre: cell.browse.rayonMontre
            Accessible.description: qsTr("Ouvrir la fiche")
            onActiveFocusChanged: {
                if (activeFocus)
                    cell.browse.focusedId = cell.pieceId
                else if (cell.browse.focusedId === cell.pieceId)
                    Qt.callLater(cell.forgetFocus)
            }

            TapHandler {
                onTapped: cell.browse.open(cell.pieceId)
            }
            CardKeys {
                target: card
                onOpen: cell.browse.open(cell.pieceId)
                onPose: cell.browse.pose(cell.pieceId)
            }
            PieceContextMenu {
                piece: cell.piece
                catalog: AppServices.catalog
                engine: AppServices.wallpaper
                mixer: AppServices.mixer
                library: AppServices.audioLibrary
            }
        }
    }

    // the page moved the focus here
    Connections {
        target: cell.browse
        function onFocusedIdChanged() {
            if (cell.browse.focusedId === cell.pieceId && !card.activeFocus)
                card.forceActiveFocus(Qt.OtherFocusReason)
        }
    }

    // the focus left this card and went to no other
    function forgetFocus() {
        if (!card.activeFocus && cell.browse.focusedId === cell.pieceId)
            cell.browse.focusedId = ""
    }
}
