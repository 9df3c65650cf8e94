import QtQuick
import QtQuick.Controls
import Morivane.UI

// The small upper-case line above the caption's title: on the desktop or
// previewed, the living state and the sky (to the day page), the offer to
// follow the local sun and weather, and the number of displays.
Row {
    id: root
    property var piece
    signal pageRequested(string page)
    spacing: 6

    KickerRowModel {
        id: kicker
        piece: root.piece
        wallpaper: AppServices.wallpaper
        clock: InterfaceClock
    }

    component Link: Item {
        id: link
        property alias text: label.text
        property color color: Theme.colors.overImageMuted
        property string tip
        property real maximumWidth: 100000
        signal activated()
        width: Math.min(label.implicitWidth, maximumWidth)
        height: label.implicitHeight
        KickerText {
            id: label
            width: parent.width
            color: link.color
            elide: Text.ElideRight
        }
        // a taller hit area than the text, without growing the row
        MouseArea {
            anchors.fill: parent
            anchors.topMargin: -4
            anchors.bottomMargin: -4
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: link.activated()
            ToolTip.text: link.tip
            ToolTip.visible: containsMouse && link.tip !== ""
            ToolTip.delay: 700
        }
        Accessible.role: Accessible.Link
        Accessible.name: label.text
        Accessible.onPressAction: link.activated()
    }

    KickerText {
        objectName: "kickerPlace"
        text: kicker.place
        color: Theme.colors.overImageMuted
    }
    KickerText { visible: kicker.line !== ""; text: "·"; color: Theme.colors.overImageMuted }
    Link {
        objectName: "kickerLine"
        visible: kicker.line !== ""
        text: kicker.line
        tip: qsTr("Ouvrir Ta journée")
        // the row never wraps: the line gives way
        maximumWidth: Math.max(40, root.width - x - (locationLink.visible ? locationLink.width + 20 : 0)
                                    - (screensLink.visible ? screensLink.width + 20 : 0))
        onActivated: root.pageRequested("schedule")
    }
    KickerText { visible: locationLink.visible; text: "·"; color: Theme.colors.overImageMuted }
    Link {
        id: locationLink
        objectName: "kickerLocation"
        visible: kicker.showsLocationLink
        text: qsTr("Activer soleil & météo ›")
        color: Theme.colors.accent
        tip: qsTr("Synchroniser l'heure du soleil et la météo locale")
        onActivated: kicker.requestLocation()
    }
    KickerText { visible: screensLink.visible; text: "·"; color: Theme.colors.overImageMuted }
    Link {
        id: screensLink
        objectName: "kickerScreens"
        visible: kicker.screens !== ""
        text: kicker.screens
        tip: qsTr("Ouvrir Mes écrans")
        onActivated: root.pageRequested("screens")
    }

    TextShadow { shadow: Theme.overImageShadow; outer: Theme.overImageShadowWide }
    // the moment in force moves on with the clock
    Timer {
        interval: 60000
        repeat: true
        running: root.visible
        onTriggered: kicker.refresh()
    }
}
