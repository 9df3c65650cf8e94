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
    property LibraryModel library
    property GalleryState gallery
    readonly property alias card: card
    readonly property alias contextMenu: contextMenu
    readonly property alias moreMenu: moreMenu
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
            TapHandler {
                acceptedButtons: Qt.LeftButton
                onTapped: if (root.tile && root.gallery) root.gallery.selectPiece(root.tile.id)
            }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: (point) => contextMenu.popup(card, point.position.x, point.position.y)
            }
            LibraryTileMenu {
                id: contextMenu
                objectName: "tileContextMenu"
                tile: root.tile
                library: root.library
                onRenameAsked: root.renameAsked()
                onRemoveAsked: root.removeAsked()
            }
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
            onClicked: moreMenu.popup(more, 0, more.height)
            LibraryTileMenu {
                id: moreMenu
                objectName: "tileMoreMenu"
                tile: root.tile
                library: root.library
                onRenameAsked: root.renameAsked()
                onRemoveAsked: root.removeAsked()
            }
        }
    }
}
