import QtQuick
import Morivane.UI

// A modal sheet over the gallery: the page behind is dimmed and takes no
// input while it shows. Tells the scene host when the sheet opens and
// closes, so that quitting knows a sheet is open.
Item {
    id: root
    property string name
    property Component sheet: null
    property bool shown: false
    readonly property bool open: loader.item !== null
    visible: open

    onOpenChanged: {
        if (open)
            AppServices.host.sheetOpened(name)
        else
            AppServices.host.sheetClosed(name)
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.35)
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onWheel: (wheel) => wheel.accepted = true
        }
    }
    Loader {
        id: loader
        objectName: "sheet." + root.name
        anchors.centerIn: parent
        active: root.shown && root.sheet !== null
        sourceComponent: root.sheet
        focus: true
    }
}
