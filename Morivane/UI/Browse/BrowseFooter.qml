import QtQuick
import Morivane.UI

// What lies below the browse grid, as the page's content says: the
// placeholders of a first load, the catalogue error, the studio section,
// the user's imports that match a search, or the empty state.
Column {
    id: root
    property BrowseModel browse
    property real cardWidth: 272
    property real cardHeight: 170
    property int columns: 1
    readonly property int content: browse.content
    readonly property real gridX: root.browse.centring(width, columns, cardWidth)
    spacing: 24
    // under a grid, the gap between the grid and its sections
    topPadding: content === BrowseModel.Content.Grid && (browse.showsStudio || browse.showsMine) ? 8 : 0

    // six placeholders while the catalogue loads for the first time
    Grid {
        objectName: "loadingGrid"
        visible: root.content === BrowseModel.Content.Loading
        x: root.gridX
        columns: root.columns
        spacing: root.browse.gap
        Accessible.role: Accessible.Grouping
        Accessible.name: qsTr("Lecture du catalogue…")
        Repeater {
            model: root.content === BrowseModel.Content.Loading ? 6 : 0
            delegate: Item {
                id: placeholder
                required property int index
                width: root.cardWidth
                height: root.cardHeight
                Cascade {
                    anchors.fill: parent
                    index: placeholder.index
                    Rectangle {
                        width: root.cardWidth
                        height: root.cardHeight
                        radius: 12
                        color: Theme.colors.placeholder
                        clip: true
                        Shimmer { anchors.fill: parent }
                    }
                }
            }
        }
    }

    Loader {
        objectName: "catalogError"
        active: root.content === BrowseModel.Content.Error
        visible: active
        width: root.width
        sourceComponent: CatalogUnavailableView {
            catalog: AppServices.catalog
            error: root.browse.errorMessage
        }
    }

    StudioSection {
        objectName: "studioSection"
        visible: root.browse.showsStudio
        width: root.width
        browse: root.browse
        cardWidth: root.cardWidth
        cardHeight: root.cardHeight
        columns: root.columns
    }

    Column {
        objectName: "mineResults"
        visible: root.browse.showsMine || root.content === BrowseModel.Content.MineOnly
        width: root.width
        spacing: 12
        Kicker {
            text: qsTr("Dans tes fonds")
        }
        Grid {
            x: root.gridX
            columns: root.columns
            spacing: root.browse.gap
            Repeater {
                model: root.browse.mineVisible
                delegate: BrowseCell {
                    required property var modelData
                    piece: modelData.piece
                    pieceId: modelData.pieceId
                    browse: root.browse
                    width: root.cardWidth
                    height: root.cardHeight
                }
            }
        }
    }

    EmptyState {
        objectName: "emptyState"
        visible: root.content === BrowseModel.Content.Empty
        width: root.width
        icon: root.browse.emptyIcon
        title: root.browse.emptyTitle
        text: root.browse.emptyText
        PillStyle {
            objectName: "emptyButton"
            kind: PillStyle.Quiet
            size: PillStyle.Regular
            contentItem: Text {
                text: root.browse.emptyButton
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: root.browse.emptyAction()
        }
    }
}
