import QtQuick
import Morivane.UI

// The frame of each settings column: the content stacked 8 apart on the
// grouped background.
Item {
    id: root
    default property alias content: stack.data
    implicitHeight: stack.implicitHeight + 26

    Groupe { anchors.fill: parent }
    Column {
        id: stack
        x: 16
        y: 13
        width: root.width - 32
        spacing: 8
    }
}
