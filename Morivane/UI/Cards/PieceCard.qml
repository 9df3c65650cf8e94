import QtQuick
import QtQuick.Controls
import Morivane.UI

// The card of one scene in every grid and shelf: its still for the sky in
// force, a badge, the favourite heart, its title, a progress bar while it
// is being posed and, once the pointer has rested on it, its loop. It only
// draws and reacts to hover and its heart; the page adds opening, posing
// (`CardKeys`) and the menu (`PieceContextMenu`).
Item {
    id: root
    property var piece
    property bool isSelected: false
    property bool isFocused: false
    property bool compact: false
    property Catalog catalog
    property WallpaperService engine
    // off screen the card loads nothing and holds no picture
    property bool active: visible
    // while its view scrolls under a still pointer, the card does not take
    // the hover (nor lift, nor play): it does once the view stops
    property bool scrolling: false
    readonly property PieceCardModel model: card
    readonly property bool hovering: hover.hovered && !scrolling
    readonly property bool revealed: hovering || isSelected || card.isApplyingThis
    readonly property bool reduceMotion: Theme.reduceMotion

    implicitWidth: 240
    implicitHeight: Math.round(width / 1.6)

    Accessible.role: Accessible.Button
    Accessible.name: card.accessibleName

    PieceCardModel {
        id: card
        piece: root.piece
        catalog: root.catalog
        engine: root.engine
        rayonMontre: root.Environment.rayonMontre
        clock: InterfaceClock
        reduceMotion: root.reduceMotion
        active: root.active
        hovering: root.hovering
    }

    HoverHandler { id: hover }

    Item {
        id: lift
        width: root.width
        height: root.height
        y: root.hovering && !root.reduceMotion ? -2 : 0
        Behavior on y { ThemeAnimation { token: Theme.motion.tile } }

        BoxShadow {
            objectName: "hoverShadow"
            shadow: Theme.hoverShadow
            cornerRadius: 12
            opacity: root.hovering ? 1 : 0
            Behavior on opacity { ThemeAnimation { token: Theme.motion.tile } }
        }

        Item {
            id: face
            anchors.fill: parent
            RoundedClip { radius: 12 }

            SceneImage {
                objectName: "still"
                anchors.fill: parent
                source: card.thumbnail
                shimmer: true
                holdShimmer: root.scrolling
                cache: true
                imageScale: root.revealed && !root.reduceMotion ? 1.03 : 1
                Behavior on imageScale { ThemeAnimation { token: Theme.motion.image } }
            }

            // the scene's loop, once the pointer has rested on the card; it
            // needs the file still on disk when it shows
            Loader {
                id: hoverLoop
                objectName: "hoverLoop"
                anchors.fill: parent
                readonly property bool wanted: card.showHoverLoop && String(card.localLoop) !== ""
                active: wanted || opacity > 0
                opacity: wanted ? 1 : 0
                Behavior on opacity {
                    NumberAnimation {
                        duration: hoverLoop.wanted ? 250 : 180
                        easing.type: hoverLoop.wanted ? Easing.InOutQuad : Easing.OutQuad
                    }
                }
                sourceComponent: LoopPreview { source: card.localLoop }
            }

            // the shade under the captions
            Veil {
                anchors.fill: parent
                visible: root.compact
                opacity: root.revealed ? 1 : 0
                Behavior on opacity { ThemeAnimation { token: Theme.motion.tile } }
            }
            Rectangle {
                id: shade
                anchors.fill: parent
                visible: !root.compact
                property real depth: root.revealed ? 0.78 : 0.64
                Behavior on depth { ThemeAnimation { token: Theme.motion.tile } }
                gradient: Gradient {
                    GradientStop { position: 0.42; color: "transparent" }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, shade.depth) }
                }
            }

            Badge {
                objectName: "badge"
                visible: card.hasBadge
                title: card.badgeTitle
                icon: card.badgeIcon
                kind: card.badgeKind
                x: root.compact ? 6 : 10
                y: root.compact ? parent.height - height - 6 : 10
            }

            PressStyle {
                id: heart
                objectName: "heart"
                x: parent.width - width - 10
                y: 10
                visible: opacity > 0
                enabled: shown
                readonly property bool shown: !root.compact && (root.hovering || card.isFavorite)
                opacity: shown ? 1 : 0
                Behavior on opacity { ThemeAnimation { token: Theme.motion.tile } }
                hoverEnabled: true
                ToolTip.text: card.favoriteText
                ToolTip.visible: hovered
                ToolTip.delay: 700
                Accessible.name: card.favoriteText
                // the card reads as one element
                Accessible.ignored: true
                onClicked: card.toggleFavorite()
                contentItem: Item {
                    implicitWidth: 26
                    implicitHeight: 26
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: Qt.rgba(0, 0, 0, 0.55)
                        border.width: 0.5
                        border.color: Qt.rgba(1, 1, 1, 0.22)
                    }
                    Icon {
                        objectName: "heartIcon"
                        anchors.centerIn: parent
                        name: card.isFavorite ? "ic-favoris-plein" : "ic-favoris"
                        side: 12
                        color: card.isFavorite ? Theme.colors.accent : Theme.colors.overImage
                        scale: card.favBounce && !root.reduceMotion ? 1.3 : 1
                        Behavior on scale {
                            enabled: !root.reduceMotion
                            NumberAnimation { duration: 280; easing.type: Easing.OutBack; easing.overshoot: 2.2 }
                        }
                    }
                }
            }

            Column {
                id: label
                objectName: "label"
                visible: !root.compact
                x: 12
                width: parent.width - 24
                y: parent.height - height - 10
                spacing: 1
                TextShadow { shadow: Theme.overImageShadow }
                Text {
                    objectName: "title"
                    Accessible.ignored: true
                    width: parent.width
                    text: card.title
                    textFormat: Text.PlainText
                    font: Theme.fonts.tileTitle
                    color: Theme.colors.overImage
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "category"
                    Accessible.ignored: true
                    width: parent.width
                    text: card.categoryTitle
                    textFormat: Text.PlainText
                    font: Theme.fonts.caption
                    color: Theme.colors.overImageMuted
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    visible: opacity > 0
                    opacity: root.revealed ? 1 : 0
                    Behavior on opacity { ThemeAnimation { token: Theme.motion.tile } }
                }
            }

            Item {
                objectName: "progress"
                visible: card.hasProgress
                width: parent.width
                height: 4
                y: parent.height - height
                Rectangle {
                    anchors.fill: parent
                    color: Qt.rgba(0, 0, 0, 0.35)
                }
                Rectangle {
                    objectName: "progressFill"
                    height: parent.height
                    width: parent.width * card.progressFraction
                    color: Theme.colors.accent
                    // the bar moves even when the desktop asks for less motion
                    Behavior on width {
                        NumberAnimation {
                            duration: Theme.motion.hover.duration
                            easing.type: Easing.BezierSpline
                            easing.bezierCurve: Theme.motion.hover.curve
                        }
                    }
                }
            }

            GlassEdge {
                anchors.fill: parent
                radius: 12
                property real topAlpha: root.hovering ? 0.36 : 0.16
                topColor: Qt.rgba(1, 1, 1, topAlpha)
                middleColor: Qt.rgba(1, 1, 1, topAlpha + (0.04 - topAlpha) * middleAt)
                bottomColor: Qt.rgba(1, 1, 1, 0.04)
            }
        }

        SelectionRing {
            on: root.isSelected || root.isFocused
            radius: 12
        }
    }
}
