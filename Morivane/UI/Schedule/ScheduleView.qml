import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Morivane.UI

// "Ta journée": the day's sun and the posted scene's moments, then the
// natural evolution of the scene and the rotation of artworks. Drawn over
// the scene behind the gallery when there is one (a click anywhere shows the
// scene alone), else as a plain scrolling page.
Item {
    id: page
    objectName: "schedulePage"
    required property GalleryState gallery
    property Catalog catalog: null
    property WallpaperService wallpaper: null
    property RotationService rotationService: null
    // a page name for the gallery to open ("piece:<id>", "living", "ambiance")
    signal navigate(string name)
    readonly property bool reduceMotion: Theme.reduceMotion
    readonly property bool contemplation: gallery ? gallery.contemplation : false

    ScheduleModel {
        id: schedule
        objectName: "scheduleModel"
        wallpaper: page.wallpaper
        catalog: page.catalog
    }
    RotationColumn {
        id: rotationModel
        objectName: "rotationColumn"
        rotation: page.rotationService
        wallpaper: page.wallpaper
        catalog: page.catalog
    }

    // A click on the scene while a text is edited only ends the editing.
    function toggleContemplationSafely() {
        const focused = page.Window.activeFocusItem
        if (focused && (focused instanceof TextInput || focused instanceof TextEdit)) {
            focused.focus = false
            return
        }
        page.gallery.contemplation = !page.gallery.contemplation
    }

    // Scenic layout
    Item {
        id: scenic
        objectName: "scenicLayout"
        anchors.fill: parent
        visible: schedule.hasBackdrop

        Control {
            objectName: "fullFrameArea"
            anchors.fill: parent
            hoverEnabled: false
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Ta journée")
            Accessible.description: page.contemplation ? qsTr("Cliquer pour réafficher Ta journée")
                                                       : qsTr("Cliquer pour admirer la scène entière sans interface")
            Accessible.onPressAction: page.toggleContemplationSafely()
            // an area, not a tap handler: a handler would also hear the
            // clicks that the page's buttons above it take
            MouseArea {
                anchors.fill: parent
                onClicked: page.toggleContemplationSafely()
            }
        }

        Column {
            id: scenicColumn
            objectName: "scenicColumn"
            x: 8
            width: parent.width - 16
            y: parent.height - 8 - height + (page.contemplation && !page.reduceMotion ? 40 : 0)
            spacing: 12
            opacity: page.contemplation ? 0 : 1
            visible: opacity > 0
            enabled: !page.contemplation
            Behavior on opacity { ThemeAnimation { token: Theme.motion.spring(0.28) } }
            Behavior on y { enabled: !page.reduceMotion; ThemeAnimation { token: Theme.motion.spring(0.28) } }

            ScheduleHero {
                x: 20
                width: parent.width - 40
                model: schedule
                onOpenPiece: (id) => page.navigate("piece:" + id)
            }
            Cascade {
                width: parent.width
                index: 0
                distance: 12
                animation: Theme.motion.out(0.24)
                LiquidPanel {
                    objectName: "atelierPanel"
                    width: scenicColumn.width
                    implicitHeight: scenicBody.implicitHeight + 32
                    radius: 19
                    // the panel is no part of the scene: a click on it stays here
                    MouseArea {
                        anchors.fill: parent
                        acceptedButtons: Qt.AllButtons
                    }
                    SchedulePanelBody {
                        id: scenicBody
                        model: schedule
                        rotationColumn: rotationModel
                        onNavigate: (name) => page.navigate(name)
                        x: 22
                        y: 16
                        width: parent.width - 44
                    }
                }
            }
        }
    }

    // Scrolling layout
    Flickable {
        id: scrolling
        objectName: "scrollingLayout"
        anchors.fill: parent
        visible: !schedule.hasBackdrop
        contentHeight: scrollColumn.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: scrollColumn
            x: 20
            y: 20
            width: scrolling.width - 40
            spacing: 20
            PageTitle {
                width: parent.width
                kicker: qsTr("Ton ordinateur")
                title: qsTr("Ta journée")
                note: schedule.subtitleLine
            }
            SchedulePanelBody {
                width: parent.width
                model: schedule
                rotationColumn: rotationModel
                onNavigate: (name) => page.navigate(name)
            }
        }
    }
}
