import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morivane.UI

// The "Mes écrans" page: every display as a small monitor at its relative
// size, the chosen one's deck under them. Over the scene behind the pages
// it leaves the scene bare on a click (full frame); without a scene it is
// a plain scrolling page.
Item {
    id: root
    objectName: "screensPage"
    property GalleryState gallery
    readonly property ScreensModel model: screens
    readonly property bool contemplation: Environment.contemplation

    ScreensModel {
        id: screens
        wallpaper: AppServices.wallpaper
        catalog: AppServices.catalog
        mine: AppServices.myWallpapers
    }
    Component.onCompleted: screens.refreshScreens()

    component Monitors: Item {
        id: monitors
        objectName: "monitors"
        property ScreensModel screensModel
        height: row.height + 8
        Row {
            id: row
            anchors.horizontalCenter: parent.horizontalCenter
            y: 4
            spacing: 32
            height: {
                let tallest = 0
                for (const tile of monitors.screensModel.tiles)
                    tallest = Math.max(tallest, tile.height)
                return tallest + 13
            }
            Repeater {
                model: monitors.screensModel.tiles
                MonitorTile {
                    required property var modelData
                    tile: modelData
                    screens: monitors.screensModel
                    y: row.height - height
                }
            }
        }
    }

    // the scenic layout, over the scene behind the pages
    Item {
        id: scenic
        objectName: "scenicLayout"
        anchors.fill: parent
        visible: screens.hasBackdrop

        FullFrameArea {
            anchors.fill: parent
        }
        ColumnLayout {
            id: scenicColumn
            objectName: "scenicColumn"
            anchors.fill: parent
            anchors.topMargin: 60
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            anchors.bottomMargin: 8
            spacing: 12
            visible: opacity > 0
            opacity: root.contemplation ? 0 : 1
            transform: Translate {
                y: root.contemplation && !Theme.reduceMotion ? 40 : 0
                Behavior on y { ThemeAnimation { token: Theme.motion.out(0.28) } }
            }
            Behavior on opacity { ThemeAnimation { token: Theme.motion.out(0.28) } }

            Column {
                objectName: "heroHeader"
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                spacing: 3
                TextShadow { shadow: Theme.overImageShadow; outer: Theme.overImageShadowWide }
                KickerText {
                    objectName: "countLine"
                    text: screens.countLine
                    color: Theme.colors.overImageMuted
                }
                Row {
                    spacing: 12
                    Text {
                        id: heroTitle
                        text: qsTr("Mes écrans")
                        textFormat: Text.PlainText
                        font: Theme.fonts.pageTitle
                        color: Theme.colors.overImage
                    }
                    Text {
                        anchors.baseline: heroTitle.baseline
                        text: screens.kicker
                        textFormat: Text.PlainText
                        font: Theme.fonts.body
                        color: Theme.colors.overImageMuted
                    }
                }
            }
            Item { Layout.fillHeight: true; Layout.minimumHeight: 4 }
            Monitors { Layout.fillWidth: true; screensModel: screens }
            LiquidPanel {
                objectName: "deckPanel"
                visible: screens.hasChosenScreen
                Layout.fillWidth: true
                Layout.preferredHeight: scenicDeck.implicitHeight
                radius: 19
                Cascade {
                    index: 0
                    distance: 12
                    animation: Theme.motion.out(0.24)
                    width: parent.width
                    ScreensDeck {
                        id: scenicDeck
                        width: scenic.width - 16
                        screens: screens
                        gallery: root.gallery
                    }
                }
            }
        }
    }

    // the scrolling layout, without a scene
    Flickable {
        id: scrolling
        objectName: "scrollingLayout"
        anchors.fill: parent
        visible: !screens.hasBackdrop
        contentHeight: scrollColumn.height + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOff }
        Column {
            id: scrollColumn
            x: 20
            y: 20
            width: scrolling.width - 40
            spacing: 20
            PageTitle {
                objectName: "pageTitle"
                width: parent.width
                kicker: qsTr("Ton ordinateur")
                title: qsTr("Mes écrans")
                note: screens.kicker
            }
            Monitors { width: parent.width; screensModel: screens }
            Groupe {
                visible: screens.hasChosenScreen
                width: parent.width
                height: scrollDeck.implicitHeight
                ScreensDeck {
                    id: scrollDeck
                    width: parent.width
                    screens: screens
                    gallery: root.gallery
                }
            }
        }
    }
}
