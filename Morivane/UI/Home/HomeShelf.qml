import QtQuick
import QtQuick.Controls
import Morivane.UI

// The glass panel of the home page's lower part: the living/animated tabs,
// the step arrows, the way to the browse page on that shelf, and the row of
// cards.
LiquidPanel {
    id: root
    property HomeModel home
    property real rowWidth: 0
    readonly property int columns: ShelfMetrics.count(rowWidth)
    signal openRequested(string pieceId)

    objectName: "homeShelf"
    radius: 19
    height: content.height + 32

    // a click on the panel stays on the panel (the hero under it switches full frame)
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
    }
    Column {
        id: content
        x: 16
        y: 16
        width: root.width - 32
        spacing: 12

        Row {
            width: parent.width
            height: 30
            spacing: 8
            ShelfTabs {
                id: tabs
                anchors.verticalCenter: parent.verticalCenter
                animated: root.home ? root.home.showAnimated : false
                onChosen: (animated) => { if (root.home) root.home.showAnimated = animated }
            }
            Item {
                width: Math.max(0, parent.width - tabs.width - arrows.width - browse.width - 3 * parent.spacing)
                height: 1
            }
            Row {
                id: arrows
                anchors.verticalCenter: parent.verticalCenter
                visible: root.home !== null && root.home.shelfCount >= 2
                width: visible ? implicitWidth : 0
                spacing: 8
                rightPadding: 8
                PillStyle {
                    objectName: "shelfBack"
                    kind: PillStyle.Quiet
                    size: PillStyle.Small
                    iconOnly: true
                    contentItem: Icon { name: "ic-chevron-gauche"; side: 12 }
                    Accessible.name: qsTr("Voir les précédentes")
                    ToolTip.text: qsTr("Voir les précédentes")
                    ToolTip.visible: hovered
                    ToolTip.delay: 700
                    onClicked: root.home.stepShelfPiece(-1, root.columns)
                }
                PillStyle {
                    objectName: "shelfForward"
                    kind: PillStyle.Quiet
                    size: PillStyle.Small
                    iconOnly: true
                    contentItem: Icon { name: "ic-chevron-droit"; side: 12 }
                    Accessible.name: qsTr("Voir les suivantes")
                    ToolTip.text: qsTr("Voir les suivantes")
                    ToolTip.visible: hovered
                    ToolTip.delay: 700
                    onClicked: root.home.stepShelfPiece(1, root.columns)
                }
            }
            Item {
                id: browse
                objectName: "shelfBrowse"
                width: browseRow.width
                height: 30
                Row {
                    id: browseRow
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Toutes les scènes")
                        textFormat: Text.PlainText
                        font: Theme.fonts.font(Theme.fonts.meta.pixelSize, Font.DemiBold)
                        color: Theme.colors.ink
                    }
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "ic-chevron-droit"
                        side: 12
                        color: Theme.colors.ink
                    }
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: AppServices.navigator.go(root.home.shelfRoute) }
                Accessible.role: Accessible.Link
                Accessible.name: qsTr("Toutes les scènes")
                Accessible.onPressAction: AppServices.navigator.go(root.home.shelfRoute)
            }
        }

        Loader {
            // a new row for each tab
            id: rowLoader
            width: parent.width
            sourceComponent: root.home && root.home.showAnimated ? animatedRow : livingRow
        }
    }
    Component { id: livingRow; ShelfCards { home: root.home; rowWidth: root.rowWidth; onOpenRequested: (id) => root.openRequested(id) } }
    Component { id: animatedRow; ShelfCards { home: root.home; rowWidth: root.rowWidth; onOpenRequested: (id) => root.openRequested(id) } }
}
