import QtQuick
import Morivane.UI

// The calm block a page shows when it has nothing to show: an icon, a
// title, an explanation and, when something can be done, buttons.
Item {
    id: root
    property string icon
    property string title
    property string text
    default property alias actions: actionHolder.data

    implicitWidth: 420 + 48
    implicitHeight: Math.max(340, column.implicitHeight) + 48

    Accessible.role: Accessible.Grouping
    Accessible.name: title

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.max(0, root.width - 48)
        spacing: 12

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.icon
            side: 34
            color: Theme.colors.gray
        }
        Text {
            objectName: "title"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, column.width)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.title
            textFormat: Text.PlainText
            font: Theme.fonts.section
            color: Theme.colors.ink
        }
        Text {
            objectName: "text"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, 420, column.width)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.text
            textFormat: Text.PlainText
            font: Theme.fonts.body
            color: Theme.colors.gray
        }
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: actionHolder.children.length > 0
            width: actionHolder.childrenRect.width
            height: actionHolder.childrenRect.height + 4
            Item {
                id: actionHolder
                y: 4
                width: childrenRect.width
                height: childrenRect.height
            }
        }
    }
}
