import QtQuick
import Morivane.UI

// The grouped frame of a settings column; its footer sits at the bottom
// however tall the column is made.
Item {
    id: root
    default property alias content: stack.data
    property alias footer: footerHolder.data
    readonly property bool hasFooter: footerHolder.children.length > 0
    implicitHeight: stack.implicitHeight + 26 + (hasFooter ? footerHolder.implicitHeight + 6 : 0)

    Groupe { anchors.fill: parent }
    Column {
        id: stack
        x: 14
        y: 13
        width: root.width - 28
        spacing: 6
    }
    Item {
        id: footerHolder
        x: 14
        width: root.width - 28
        implicitHeight: childrenRect.height
        height: implicitHeight
        y: root.height - 13 - height
    }
}
