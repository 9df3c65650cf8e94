import QtQuick
import Morivane.UI

Rectangle {
    width: parent ? parent.width : 0
    height: 1
    color: Theme.alpha(Theme.colors.primary, 0.08)
}
