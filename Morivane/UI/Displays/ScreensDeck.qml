import QtQuick
import QtQuick.Controls
import Morivane.UI

// The deck of the chosen display: its name and posted scene, the filter
// pills and the header buttons, the rail of scenes (a click poses on this
// display, a drag onto a monitor on that one), and the feature line.
Column {
    id: root
    objectName: "screensDeck"
    property ScreensModel screens
    property GalleryState gallery
    readonly property alias rail: rail

    Item {
        width: root.width
        height: header.height + 14 + 10
        Row {
            id: header
            objectName: "deckHeader"
            x: 20
            y: 14
            width: root.width - 40
            spacing: 8
            readonly property real trailingWidth: filters.width + sameEverywhere.width * (sameEverywhere.visible ? 1 : 0)
                                                  + catalogButton.width + 3 * 8
            // the room left of the filters; the posted title gives way
            // first, down to 60, then the display's name
            readonly property real room: width - trailingWidth
            readonly property real postedRoom: postedLink.visible ? dot.width + postedLink.width + 2 * spacing : 0
            SectionTitle {
                id: deckTitle
                objectName: "deckTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, Math.min(implicitWidth, header.room - header.postedRoom))
                title: root.screens.deckTitle
            }
            Text {
                id: dot
                anchors.verticalCenter: parent.verticalCenter
                visible: root.screens.postedId !== ""
                text: "·"
                color: Theme.colors.gray
                font: Theme.fonts.body
            }
            AbstractButton {
                id: postedLink
                objectName: "postedLink"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.screens.postedId !== ""
                width: Math.min(implicitWidth, Math.max(60, header.room - deckTitle.implicitWidth - dot.width - 2 * header.spacing))
                // from the title's own width: the row's follows the button's
                implicitWidth: postedTitle.implicitWidth + postedRow.spacing + 9
                implicitHeight: postedRow.implicitHeight
                ToolTip.visible: hovered
                ToolTip.text: root.screens.postedTooltip
                ToolTip.delay: 600
                onClicked: if (root.gallery) root.gallery.selectPiece(root.screens.postedId)
                contentItem: Row {
                    id: postedRow
                    spacing: 4
                    Text {
                        id: postedTitle
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, postedLink.width - 13)
                        text: root.screens.postedTitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.fonts.font(13, Font.Medium)
                        color: Theme.colors.ink
                    }
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "ic-chevron-droit"
                        side: 9
                        color: Theme.colors.gray
                    }
                }
            }
        }
        Row {
            id: trailing
            anchors.right: parent.right
            anchors.rightMargin: 20
            y: 14
            height: header.height
            spacing: 8
            Row {
                id: filters
                objectName: "deckFilters"
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Repeater {
                    model: root.screens.filters
                    PillStyle {
                        id: pill
                        required property var modelData
                        objectName: "filter." + modelData.raw
                        size: PillStyle.Small
                        kind: modelData.chosen ? PillStyle.Chosen : PillStyle.Quiet
                        Accessible.selected: modelData.chosen
                        contentItem: PillLabel { title: pill.modelData.title; size: PillStyle.Small }
                        onClicked: root.screens.filter = modelData.raw
                    }
                }
            }
            PillStyle {
                id: sameEverywhere
                objectName: "sameEverywhere"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.screens.showsSameEverywhere
                enabled: !root.screens.isApplying
                size: PillStyle.Small
                kind: PillStyle.Quiet
                contentItem: PillLabel { title: qsTr("Même scène partout"); size: PillStyle.Small }
                onClicked: root.screens.sameEverywhere()
            }
            PillStyle {
                id: catalogButton
                objectName: "catalogButton"
                anchors.verticalCenter: parent.verticalCenter
                size: PillStyle.Small
                kind: PillStyle.Quiet
                contentItem: Row {
                    spacing: 3
                    property font font
                    property color color
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Catalogue")
                        font: parent.font
                        color: parent.color
                    }
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "ic-chevron-droit"
                        side: 9
                        color: parent.color
                    }
                }
                onClicked: AppServices.navigator.go("browse")
            }
        }
    }

    // the scenes
    Item {
        width: root.width
        height: root.screens.deckState === "empty" ? 92 : 122
        Environment.rayonMontre: root.screens.shelf

        Rail {
            id: rail
            objectName: "deckRail"
            visible: root.screens.deckState === "rail"
            anchors.fill: parent
            items: visible ? root.screens.candidates : []
            spacing: 12
            padding: 20
            step: 3
            ringRoom: 6
            delegate: DeckCard {
                screens: root.screens
                gallery: root.gallery
                scrolling: rail.scrolling
            }
        }
        Row {
            objectName: "deckShimmers"
            visible: root.screens.deckState === "loading"
            x: 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Repeater {
                model: parent.visible ? 5 : 0
                Item {
                    width: 148
                    height: 92
                    RoundedClip { radius: 12 }
                    Rectangle { anchors.fill: parent; color: Theme.colors.placeholder }
                    Shimmer { anchors.fill: parent }
                }
            }
        }
        Row {
            objectName: "deckEmpty"
            visible: root.screens.deckState === "empty"
            x: 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, root.width - 160)
                text: root.screens.emptyText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.fonts.meta
                color: Theme.colors.gray
            }
            PillStyle {
                objectName: "retry"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.screens.showsRetry
                size: PillStyle.Small
                kind: PillStyle.Quiet
                contentItem: PillLabel { title: qsTr("Réessayer"); size: PillStyle.Small }
                onClicked: root.screens.retry()
            }
        }
    }

    Text {
        objectName: "featureLine"
        x: 20
        width: root.width - 40
        topPadding: 6
        bottomPadding: 14
        text: root.screens.featureLine
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Theme.fonts.caption
        color: Theme.colors.gray
    }
}
