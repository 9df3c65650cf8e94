import QtQuick
import QtQuick.Controls
import Morivane.UI

// The day strip: one segment per moment of the scene's series, coloured by
// its hour's sky, the moment in force marked, and the time the next one
// starts. Hovering a segment previews its still in the hero; a click opens
// the day page.
Item {
    id: root
    property DayStripModel model
    property real topPadding: 0
    readonly property bool reduceMotion: Theme.reduceMotion
    signal pageRequested(string page)

    objectName: "homeDayStrip"
    visible: model !== null && model.hasStrip
    implicitWidth: strip.width
    implicitHeight: visible ? strip.height + topPadding : 0
    width: implicitWidth
    height: implicitHeight

    Row {
        id: strip
        y: root.topPadding
        spacing: 8

        Row {
            id: segments
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Repeater {
                model: root.model ? root.model.segments : []
                delegate: Item {
                    id: segment
                    required property var modelData
                    required property int index
                    objectName: "daySegment" + index
                    readonly property bool hovered: modelData.hovered
                    readonly property bool now: modelData.now
                    width: hovered ? 26 : 22
                    height: 12
                    Behavior on width { ThemeAnimation { token: Theme.motion.hover } }
                    Rectangle {
                        anchors.centerIn: parent
                        width: parent.width
                        height: segment.hovered || segment.now ? 8 : 6
                        radius: 3
                        color: segment.modelData.color
                        border.width: segment.hovered || segment.now ? 1.5 : 0
                        border.color: Theme.colors.overImage
                        opacity: segment.hovered || segment.now ? 1 : 0.6
                        scale: segment.hovered && !root.reduceMotion ? 1.15 : 1
                        Behavior on opacity { ThemeAnimation { token: Theme.motion.hover } }
                        Behavior on scale { ThemeAnimation { token: Theme.motion.hover } }
                    }
                    HoverHandler {
                        onHoveredChanged: {
                            if (hovered)
                                root.model.enter(segment.index)
                            else
                                root.model.leave(segment.index)
                        }
                    }
                }
            }
        }
        DayStripCaption {
            objectName: "dayCaption"
            anchors.verticalCenter: parent.verticalCenter
            text: root.model ? root.model.caption : ""
            hovering: root.model !== null && root.model.hovering
        }
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "ic-chevron-droit"
            side: 10
            color: Theme.colors.overImageMuted
        }
        TextShadow { shadow: Theme.overImageShadow; outer: Theme.overImageShadowWide }
    }

    // the whole strip, gaps included, opens the day
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: root.pageRequested("schedule") }
    HoverHandler { id: stripHover; cursorShape: Qt.PointingHandCursor }
    ToolTip.text: qsTr("Voir les six moments de la journée (Ta journée)")
    ToolTip.visible: stripHover.hovered && !(root.model && root.model.hovering)
    ToolTip.delay: 700
    Accessible.role: Accessible.Button
    Accessible.name: root.model ? root.model.caption : ""
    Accessible.onPressAction: root.pageRequested("schedule")

    Timer {
        interval: 60000
        repeat: true
        running: root.visible
        onTriggered: if (root.model) root.model.refresh()
    }
}
