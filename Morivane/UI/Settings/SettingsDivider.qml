import QtQuick
import Morivane.UI

Item {
    width: parent ? parent.width : 0
    height: 5
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 1
        color: Theme.alpha(Theme.colors.primary, 0.08)
    }
}
