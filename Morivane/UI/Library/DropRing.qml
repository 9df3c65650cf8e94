import QtQuick
import Morivane.UI

// The accent ring that stands 10 px outside what a file drop lands on, while
// a drag the page takes is over it. Takes no clicks.
Item {
    id: root
    property bool shown: false

    Rectangle {
        objectName: "ring"
        visible: root.shown
        anchors.fill: parent
        anchors.margins: -10
        radius: 19
        color: "transparent"
        border.width: 2
        border.color: Theme.colors.accent
    }
}
