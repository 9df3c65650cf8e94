import QtQuick
import Morivane.UI

// A modal sheet over the gallery: the page behind is dimmed and takes no
// input while it shows. Tells the scene host when the sheet opens and
// closes, so that quitting knows a sheet is open.
// The sheet is named by its file (`source`), built only while it shows, so
// that its types load with it and not with the page or window that hosts
// it; or given as a `sheet` component. Its `dismiss()` signal, if it has
// one, is told as `dismissed()`.
Item {
    id: root
    property string name
    property url source
    property Component sheet: null
    property bool shown: false
    readonly property bool open: loader.item !== null
    signal dismissed()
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
        active: root.shown && (root.sheet !== null || String(root.source) !== "")
        source: root.sheet === null ? root.source : ""
        sourceComponent: root.sheet
        // the keyboard only while a sheet shows: an empty loader holding it
        // would leave the page's keys to nothing
        focus: root.shown
    }
    Connections {
        target: loader.item
        ignoreUnknownSignals: true
        function onDismiss() { root.dismissed() }
    }
}
