import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Dialogs
import Morivane.UI

// The "Mes fonds" page: the user's own images and videos as a grid of
// tiles closed by the drop tile, or an invitation to import when there are
// none; the still-instant and folder rows under the grid. Files are
// imported with the open dialog or by dropping them anywhere on the page.
Item {
    id: root
    objectName: "libraryPage"
    property GalleryState gallery
    readonly property LibraryModel model: libraryModel
    readonly property bool dropping: dropArea.containsDrag
    readonly property alias grid: grid
    readonly property alias fileDialog: fileDialog
    readonly property alias chooser: chooser
    readonly property alias renameDialog: renameDialog
    readonly property alias removeDialog: removeDialog

    LibraryModel {
        id: libraryModel
        mine: AppServices.myWallpapers
        wallpaper: AppServices.wallpaper
        catalog: AppServices.catalog
        cache: AppServices.cache
    }

    function importFiles() { chooser.choose(root.Window.window) }
    function askRename(pieceId) {
        renameDialog.pieceId = pieceId
        renameDialog.text = libraryModel.titleOf(pieceId)
        renameDialog.open()
    }
    function askRemove(pieceId) {
        removeDialog.pieceId = pieceId
        removeDialog.open()
    }

    readonly property var columns: libraryModel.layout(Math.max(0, grid.width - 40))
    readonly property real cellWidth: columns.cellWidth
    readonly property real gap: columns.gap
    readonly property real tileHeight: Math.round(cellWidth / 1.6) + 7 + 38

    GridView {
        id: grid
        objectName: "libraryGrid"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOff }
        leftMargin: 20 + root.columns.leading
        // each cell carries its gap on the right: the last one's falls in the margin
        rightMargin: 20 + root.columns.leading - root.gap
        cellWidth: root.cellWidth + root.gap
        cellHeight: root.tileHeight + root.gap
        model: libraryModel.isEmpty ? 0 : libraryModel.count + 1
        cacheBuffer: 400

        header: Item {
            width: grid.width - grid.leftMargin - grid.rightMargin
            height: headerColumn.height + 24 + 2 + 20
            Column {
                id: headerColumn
                x: -root.columns.leading
                y: 20
                width: grid.width - 40
                spacing: 24
                PageHeaderRow {
                    objectName: "libraryHeader"
                    width: parent.width
                    kicker: qsTr("Ton ordinateur")
                    title: qsTr("Mes fonds")
                    note: libraryModel.subtitle
                    PillStyle {
                        objectName: "importButton"
                        visible: !libraryModel.isEmpty
                        kind: PillStyle.Action
                        contentItem: PillLabel { title: qsTr("Importer…"); icon: "ic-importer" }
                        onClicked: root.importFiles()
                    }
                }
                Item {
                    visible: libraryModel.isEmpty
                    width: parent.width
                    height: visible ? emptyState.implicitHeight : 0
                    EmptyState {
                        id: emptyState
                        objectName: "libraryEmpty"
                        anchors.fill: parent
                        icon: "ic-importer"
                        title: qsTr("Rien ici pour l'instant")
                        text: qsTr("Dépose une image ou une vidéo n'importe où dans la fenêtre. Morivane en tire une vignette, la range dans son dossier, et la garde même si tu déplaces l'original.")
                        Column {
                            spacing: 12
                            Row {
                                anchors.horizontalCenter: parent.horizontalCenter
                                spacing: 8
                                PillStyle {
                                    objectName: "chooseFiles"
                                    kind: PillStyle.Action
                                    contentItem: PillLabel { title: qsTr("Choisir des fichiers…"); icon: "ic-importer" }
                                    onClicked: root.importFiles()
                                }
                                PillStyle {
                                    objectName: "browseCatalog"
                                    kind: PillStyle.Quiet
                                    contentItem: PillLabel { title: qsTr("Parcourir le catalogue") }
                                    onClicked: AppServices.navigator.go("browse")
                                }
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: qsTr("HEIC · PNG · JPEG · MP4 · MOV · pause automatique en plein écran")
                                textFormat: Text.PlainText
                                font: Theme.fonts.meta
                                color: Theme.colors.gray
                            }
                        }
                    }
                    DropRing {
                        objectName: "emptyDropRing"
                        anchors.fill: emptyState
                        shown: root.dropping
                    }
                }
            }
        }

        delegate: LibraryCell {
            width: grid.cellWidth
            height: grid.cellHeight
            library: libraryModel
            gallery: root.gallery
            tileWidth: root.cellWidth
            scrolling: grid.moving
            dropping: root.dropping
            onRenameAsked: (pieceId) => root.askRename(pieceId)
            onRemoveAsked: (pieceId) => root.askRemove(pieceId)
            onImportAsked: root.importFiles()
        }

        footer: Item {
            width: grid.width - grid.leftMargin - grid.rightMargin
            height: libraryModel.isEmpty ? 20 : rules.height + 24 + 20
            Groupe {
                x: -root.columns.leading
                y: 24 - root.gap
                width: grid.width - 40
                height: rules.height
                visible: !libraryModel.isEmpty
                LibraryRules {
                    id: rules
                    width: parent.width
                    library: libraryModel
                }
            }
        }

        DropRing {
            objectName: "gridDropRing"
            parent: grid.contentItem
            shown: root.dropping && !libraryModel.isEmpty
            readonly property int rows: Math.ceil((libraryModel.count + 1) / Math.max(1, root.columns.count))
            x: 0
            y: grid.headerItem ? grid.headerItem.y + grid.headerItem.height : 0
            width: root.columns.count * grid.cellWidth - root.gap
            height: rows * grid.cellHeight - root.gap
        }
    }

    DropArea {
        id: dropArea
        objectName: "libraryDropArea"
        anchors.fill: parent
        keys: libraryModel.dropKeys
        onDropped: (drop) => {
            libraryModel.drop(drop.urls)
            drop.accept(Qt.CopyAction)
        }
    }

    // the desktop's own chooser; where it has none, the toolkit's dialog
    ImportChooser {
        id: chooser
        title: fileDialog.title
        acceptLabel: fileDialog.acceptLabel
        nameFilters: libraryModel.nameFilters
        // a cancelled chooser imports nothing and says nothing
        onChosen: (files) => libraryModel.importChosen(files)
        onFallbackWanted: {
            fileDialog.currentFolder = chooser.picturesFolder
            fileDialog.open()
        }
    }
    FileDialog {
        id: fileDialog
        objectName: "importDialog"
        title: qsTr("Choisis des images ou des vidéos à ajouter à Mes fonds.")
        fileMode: FileDialog.OpenFiles
        acceptLabel: qsTr("Importer")
        nameFilters: libraryModel.nameFilters
        currentFolder: chooser.picturesFolder
        onAccepted: libraryModel.importChosen(selectedFiles)
    }

    LibraryRenameDialog {
        id: renameDialog
        anchors.centerIn: parent
        onAccepted: libraryModel.rename(pieceId, text)
    }

    LibraryRemoveDialog {
        id: removeDialog
        anchors.centerIn: parent
        onAccepted: libraryModel.remove(pieceId)
    }
}
