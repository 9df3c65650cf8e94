import QtQuick
import QtQuick.Window
import Morivane.UI

// The splash's own frameless window, above every other, transparent where
// the picture's corners are rounded. A click or a key asks for the end.
Window {
    id: window
    objectName: "splash"
    signal skipRequested()
    property alias start: view.start
    property alias frozen: view.frozen
    width: 640
    height: 400
    minimumWidth: 640
    maximumWidth: 640
    minimumHeight: 400
    maximumHeight: 400
    flags: Qt.Window | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    color: "transparent"
    title: "Morivane"

    SplashView {
        id: view
        anchors.fill: parent
        focus: true
        Keys.onPressed: event => { event.accepted = true; window.skipRequested() }
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: window.skipRequested()
    }
}
