import QtQuick
import QtQuick.Controls
import Morivane.UI

// Under the "Animées" shelf: the "anime" scenes that have no loop yet, with
// a banner saying they are coming from the studio. Their cards open the
// scene and have its menu, but take no keyboard focus.
Column {
    id: root
    property BrowseModel browse
    property real cardWidth: 272
    property real cardHeight: 170
    property int columns: 1
    spacing: 14

    Rectangle {
        objectName: "studioBanner"
        width: root.width
        height: banner.implicitHeight + 20
        radius: 8
        color: Theme.alpha(Theme.colors.primary, 0.065)
        border.width: 0.5
        border.color: Theme.colors.line

        Row {
            id: banner
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 28
            spacing: 10

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: studioBadge.implicitWidth + 20
                height: studioBadge.implicitHeight + 8
                radius: 6
                color: Theme.colors.accent
                Text {
                    id: studioBadge
                    anchors.centerIn: parent
                    text: qsTr("En studio")
                    textFormat: Text.PlainText
                    font: Theme.fonts.font(Theme.fonts.caption.pixelSize, Font.DemiBold)
                    color: Theme.colors.onAccent
                }
            }
            Text {
                id: line
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Prochaines scènes animées 4K (120 états chacune)")
                textFormat: Text.PlainText
                font: Theme.fonts.font(Theme.fonts.body.pixelSize, Font.DemiBold)
                color: Theme.colors.ink
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, banner.width - x - chip.width - 18)
                text: qsTr("— Ajoutées automatiquement dès leur sortie du studio")
                textFormat: Text.PlainText
                font: Theme.fonts.note
                color: Theme.colors.gray
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
        Rectangle {
            id: chip
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: chipText.implicitWidth + 18
            height: chipText.implicitHeight + 6
            radius: 6
            color: Theme.alpha(Theme.colors.primary, 0.09)
            Text {
                id: chipText
                anchors.centerIn: parent
                text: qsTr("Déjà posables en 5K Vivante")
                textFormat: Text.PlainText
                font: Theme.fonts.font(Theme.fonts.caption.pixelSize, Font.DemiBold)
                color: Theme.colors.ink
            }
        }
    }

    Grid {
        objectName: "studioGrid"
        x: root.browse.centring(root.width, root.columns, root.cardWidth)
        columns: root.columns
        spacing: root.browse.gap
        Repeater {
            model: root.browse.studioPieces
            delegate: Item {
                id: cell
                required property var modelData
                required property int index
                width: root.cardWidth
                height: root.cardHeight

                Cascade {
                    anchors.fill: parent
                    index: cell.index

                    PieceCard {
                        id: card
                        objectName: "studio." + cell.modelData.pieceId
                        width: cell.width
                        height: cell.height
                        piece: cell.modelData.piece
                        catalog: AppServices.catalog
                        engine: AppServices.wallpaper
                        isFocused: root.browse.focusedId !== "" && cell.modelData.pieceId === root.browse.focusedId
                        ToolTip.text: qsTr("Déjà posable en scène vivante 5K ; la boucle animée 4K (120 états) s'ajoutera automatiquement dès sa sortie du studio")
                        ToolTip.visible: card.hovering
                        ToolTip.delay: 700

                        TapHandler { onTapped: root.browse.open(cell.modelData.pieceId) }
                        PieceContextMenu {
                            piece: cell.modelData.piece
                            catalog: AppServices.catalog
                            engine: AppServices.wallpaper
                            mixer: AppServices.mixer
                            library: AppServices.audioLibrary
                        }
                        Rectangle {
                            objectName: "studioCardBadge"
                            x: parent.width - width - 10
                            y: 10
                            width: cardBadge.implicitWidth + 16
                            height: cardBadge.implicitHeight + 8
                            radius: 6
                            color: Qt.rgba(0, 0, 0, 0.68)
                            border.width: 0.8
                            border.color: Theme.alpha(Theme.colors.accent, 0.75)
                            Text {
                                id: cardBadge
                                anchors.centerIn: parent
                                text: qsTr("En studio · 120 états 4K")
                                textFormat: Text.PlainText
                                font: Theme.fonts.font(Theme.fonts.caption.pixelSize, Font.DemiBold)
                                color: Theme.colors.overImage
                                maximumLineCount: 1
                            }
                        }
                    }
                }
            }
        }
    }
}
