import QtQuick
import QtQuick.Controls
import Morivane.UI

// One imported scene in the library grid: its card, which opens the scene
// page, and under it the caption (title, size, video mark, crop warning)
// with the "…" menu. A right click opens the same menu on the card.
Column {
    id: root
    objectName: "libraryTile"
    property var tile
    property int index: 0
    property bool active: true
    // while the grid scrolls under a still pointer the card takes no hover
    property bool scrolling: false
    property LibraryModel library
    property GalleryState gallery
    readonly property alias card: card
    // the tile's menu, made the first time it opens (a grid of thousands of
    // tiles would otherwise build two menus for each as it scrolls); the
    // right click and the "…" button open the same one
    property LibraryTileMenu menu: null
    signal renameAsked()
    signal removeAsked()
    spacing: 7

    Cascade {
        index: root.index
        width: root.width
        height: Math.round(root.width / 1.6)
        PieceCard {
            id: card
            width: root.width
            height: Math.round(root.width / 1.6)
            piece: root.tile ? root.tile.piece : undefined
            catalog: AppServices.catalog
            engine: AppServices.wallpaper
            active: root.active
            scrolling: root.scrolling
            TapHandler {
                acceptedButtons: Qt.LeftButton
                onTapped: if (root.tile && root.gallery) root.gallery.selectPiece(root.tile.id)
            }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: (point) => root.openMenu(card, point.position.x, point.position.y)
            }
        }
    }

    function openMenu(over, x, y) {
        if (!menu)
            menu = menuComponent.createObject(card)
        menu.popup(over, x, y)
    }

    Component {
        id: menuComponent
        LibraryTileMenu {
            objectName: "tileMenu"
            tile: root.tile
            library: root.library
            onRenameAsked: root.renameAsked()
            onRemoveAsked: root.removeAsked()
        }
    }

    Item {
        width: root.width
        height: caption.height
        Column {
            id: caption
            objectName: "caption"
            width: parent.width - more.width - 6
            spacing: 1
            Accessible.role: Accessible.StaticText
            Accessible.name: root.tile ? root.tile.accessibleCaption : ""
            Text {
                width: parent.width
                text: root.tile ? root.tile.title : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.fonts.body
                color: Theme.colors.ink
                Accessible.ignored: true
            }
            Row {
                spacing: 6
                Accessible.ignored: true
                Text {
                    objectName: "sizeText"
                    visible: text !== ""
                    text: root.tile ? root.tile.sizeText : ""
                    textFormat: Text.PlainText
                    font: Theme.fonts.meta
                    color: Theme.colors.gray
                }
                Text {
                    objectName: "videoMark"
                    visible: root.tile ? root.tile.isVideo : false
                    text: qsTr("vidéo")
                    font: Theme.fonts.meta
                    color: Theme.colors.gray
                }
                Row {
                    objectName: "cropWarning"
                    visible: root.tile ? root.tile.cropWarning !== "" : false
                    spacing: 3
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "ic-alerte"
                        side: 10
                        color: Theme.colors.gray
                    }
                    Text {
                        text: root.tile ? root.tile.cropWarning : ""
                        textFormat: Text.PlainText
                        font: Theme.fonts.meta
                        color: Theme.colors.gray
                    }
                }
            }
        }
        AbstractButton {
            id: more
            objectName: "moreButton"
            anchors.right: parent.right
            width: 26
            height: 22
            Accessible.name: qsTr("Options de %1").arg(root.tile ? root.tile.title : "")
            contentItem: Icon {
                name: "ellipsis"
                side: 17
                weight: Font.DemiBold
                color: more.hovered ? Theme.colors.ink : Theme.colors.gray
            }
            onClicked: root.openMenu(more, 0, more.height)
        }
    }
}
