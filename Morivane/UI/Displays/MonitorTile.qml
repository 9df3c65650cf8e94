import QtQuick
import Morivane.UI

// One display drawn as a small monitor: the scene posted there (its still
// for the sky in force), its name and definition, the kind badge and, with
// several displays, its number. Clicking chooses the display; a scene
// identifier dropped on it as text poses that scene on this display alone.
Column {
    id: root
    objectName: "monitorTile"
    property var tile
    property ScreensModel screens
    readonly property bool chosen: tile ? tile.chosen : false
    readonly property bool hovering: hover.hovered
    readonly property bool isDropTarget: drop.containsDrag
    readonly property alias thumbnail: card.thumbnail
    spacing: 6

    Accessible.role: Accessible.Button
    Accessible.name: tile ? tile.accessibleName : ""
    Accessible.selected: chosen
    Accessible.onPressAction: if (tile) screens.choose(tile.id)

    PieceCardModel {
        id: card
        piece: root.tile ? root.tile.piece : undefined
        catalog: AppServices.catalog
        engine: AppServices.wallpaper
        clock: InterfaceClock
        active: true
    }

    Item {
        id: screen
        objectName: "monitorScreen"
        width: root.tile ? root.tile.width : 0
        height: root.tile ? root.tile.height : 0
        transform: Translate { y: root.hovering && !Theme.reduceMotion ? -3 : 0
            Behavior on y { ThemeAnimation { token: Theme.motion.tile } } }

        BoxShadow {
            shadow: ({ color: Qt.rgba(0, 0, 0, 0.48), radius: 20 })
            cornerRadius: 8
            y: 10
        }
        Item {
            id: face
            anchors.fill: parent
            RoundedClip { radius: 8 }
            SceneImage {
                objectName: "still"
                anchors.fill: parent
                source: card.thumbnail
                shimmer: false
            }
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0.5; color: "transparent" }
                    GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.82) }
                }
            }
            Column {
                x: 12
                width: parent.width - 24
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 10
                spacing: 1
                Text {
                    objectName: "displayName"
                    width: parent.width
                    text: root.tile ? root.tile.name : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.fonts.font(13, Font.DemiBold)
                    color: Theme.colors.overImage
                }
                Text {
                    objectName: "definition"
                    width: parent.width
                    text: root.tile ? root.tile.definition : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.fonts.meta
                    color: Theme.colors.overImageMuted
                }
            }
        }
        Badge {
            objectName: "kindBadge"
            visible: root.tile ? root.tile.hasBadge : false
            x: 8
            y: 8
            kind: Badge.Glass
            title: root.tile ? root.tile.badgeTitle : ""
            icon: root.tile ? root.tile.badgeIcon : ""
        }
        Rectangle {
            objectName: "number"
            visible: root.tile ? root.tile.number > 0 : false
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 8
            width: 22
            height: 22
            radius: 11
            color: Qt.rgba(0, 0, 0, 0.6)
            border.width: 1
            border.color: Theme.colors.lineStrong
            Text {
                anchors.centerIn: parent
                text: root.tile ? root.tile.number : ""
                font: Theme.fonts.font(11, Font.Bold)
                color: Theme.colors.overImage
            }
        }
        Rectangle {
            objectName: "border"
            anchors.fill: parent
            radius: 8
            color: "transparent"
            border.width: root.isDropTarget ? 2.2 : 1
            border.color: root.isDropTarget ? Theme.colors.accent
                                            : (root.chosen ? "transparent" : Qt.rgba(1, 1, 1, 0.28))
        }
        SelectionRing {
            on: root.chosen
            radius: 8
        }
        HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
        TapHandler {
            onTapped: if (root.tile) root.screens.choose(root.tile.id)
        }
        DropArea {
            id: drop
            objectName: "monitorDrop"
            anchors.fill: parent
            keys: ["text/plain"]
            onDropped: (event) => {
                if (root.tile && event.hasText && root.screens.dropOn(root.tile.id, event.text))
                    event.accept(Qt.CopyAction)
                else
                    event.accepted = false
            }
        }
    }
    Rectangle {
        objectName: "foot"
        anchors.horizontalCenter: parent.horizontalCenter
        width: screen.width * 0.22
        height: 7
        radius: 6
        color: Qt.rgba(1, 1, 1, 0.35)
    }
}
