import QtQuick
import QtQuick.Controls
import Morivane.UI

// The caption over the hero's lower left: the kicker row, the scene's
// title (which opens its page), the day strip and the actions.
Column {
    id: root
    property HomeModel home
    property DayStripModel dayStrip
    readonly property bool reduceMotion: Theme.reduceMotion
    signal openRequested(string pieceId)
    signal pageRequested(string page)
    spacing: 0

    HomeKickerRow {
        width: root.width
        piece: root.home ? root.home.activePiece : undefined
        onPageRequested: (page) => root.pageRequested(page)
    }

    // the title button
    Item {
        id: titleButton
        objectName: "homeTitle"
        width: Math.min(root.width, titleRow.width)
        height: titleRow.height + 4
        readonly property bool hovering: titleHover.hovered
        Accessible.role: Accessible.Button
        Accessible.name: root.home ? root.home.activeTitle : ""
        Accessible.onPressAction: root.openRequested(root.home.activePieceId)

        Row {
            id: titleRow
            y: 4
            spacing: 8
            Text {
                id: title
                objectName: "homeTitleText"
                width: Math.min(implicitWidth, root.width - 21)
                text: root.home ? root.home.activeTitle : ""
                textFormat: Text.PlainText
                font.family: Theme.fonts.hero.family
                font.pixelSize: Theme.fonts.hero.pixelSize
                font.weight: Theme.fonts.hero.weight
                font.letterSpacing: -0.2
                color: Theme.colors.overImage
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Icon {
                name: "ic-chevron-droit"
                side: 13
                anchors.bottom: title.baseline
                color: Theme.colors.overImage
                opacity: titleButton.hovering ? 0.95 : 0.55
                transform: Translate {
                    x: titleButton.hovering && !root.reduceMotion ? 3 : 0
                    Behavior on x { ThemeAnimation { token: Theme.motion.hover } }
                }
                Behavior on opacity { ThemeAnimation { token: Theme.motion.hover } }
            }
            TextShadow { shadow: Theme.overImageShadow; outer: Theme.overImageShadowWide }
        }
        HoverHandler { id: titleHover; cursorShape: Qt.PointingHandCursor }
        TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: root.openRequested(root.home.activePieceId) }
        ToolTip.text: qsTr("Ouvrir la fiche de « %1 »").arg(root.home ? root.home.activeTitle : "")
        ToolTip.visible: titleHover.hovered
        ToolTip.delay: 700
    }

    HomeDayStrip {
        topPadding: 8
        model: root.dayStrip
        onPageRequested: (page) => root.pageRequested(page)
    }

    HomeActions {
        topPadding: 12
        piece: root.home ? root.home.activePiece : undefined
        onPageRequested: (page) => root.pageRequested(page)
    }
}
