import QtQuick
import QtQuick.Layouts
import Morivane.UI

// A row of a short settings list: a title with an optional note on the
// left, the caller's control on the right; lights up faintly under the
// pointer.
Item {
    id: root
    property string title
    property string note
    default property alias trailing: trailingHolder.data
    readonly property bool hovering: hover.hovered
    readonly property color fill: Theme.alpha(Theme.colors.primary, hovering ? 0.06 : 0)

    implicitWidth: layout.implicitWidth + 16
    implicitHeight: layout.implicitHeight + 24

    Rectangle {
        objectName: "fill"
        anchors.fill: parent
        radius: 8
        color: root.fill
        Behavior on color { ThemeAnimation { token: Theme.motion.hover } }
    }
    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 12

        Column {
            objectName: "labels"
            // as wide as its texts, narrower when the row is short of room
            Layout.fillWidth: true
            // whole pixels up: the layout rounds, and a width a fraction short elides
            Layout.preferredWidth: Math.ceil(Math.max(titleText.implicitWidth, noteText.visible ? noteText.implicitWidth : 0))
            Layout.maximumWidth: Layout.preferredWidth
            Layout.alignment: Qt.AlignVCenter
            spacing: 2
            Text {
                id: titleText
                objectName: "title"
                width: parent.width
                text: root.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.fonts.body
                color: Theme.colors.ink
            }
            Text {
                id: noteText
                width: parent.width
                visible: root.note !== ""
                text: root.note
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.fonts.meta
                color: Theme.colors.gray
            }
        }
        Item {
            objectName: "spacer"
            Layout.fillWidth: true
            Layout.minimumWidth: 12
        }
        Item {
            id: trailingHolder
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }
    HoverHandler { id: hover }
}
