import QtQuick
import Morivane.UI

// What rides above the browse grid: the ordinary header, or the search
// header while a search is on, then the shelf chips and menus (hidden
// during a search).
Column {
    id: root
    property BrowseModel browse
    spacing: 24
    bottomPadding: 24

    Item {
        width: root.width
        // the header gap under a page header
        height: header.implicitHeight + 2
        PageHeaderRow {
            id: header
            objectName: root.browse.searching ? "searchHeader" : "header"
            width: parent.width
            kicker: root.browse.searching ? qsTr("Recherche") : qsTr("Scènes")
            title: root.browse.searching ? root.browse.searchTitle : root.browse.title
            note: root.browse.searching ? root.browse.searchNote : root.browse.note

            SortMenu {
                browse: root.browse
                visible: root.browse.searching || root.browse.headerSortMenu
            }
            PillStyle {
                objectName: "clearSearch"
                visible: root.browse.searching
                kind: PillStyle.Glass
                size: PillStyle.Regular
                contentItem: PillLabel {
                    title: qsTr("Vider")
                    icon: "ic-fermer"
                }
                onClicked: root.browse.endSearch()
            }
        }
    }
    BrowseShelves {
        objectName: "shelves"
        visible: !root.browse.searching
        width: root.width
        browse: root.browse
    }
}
