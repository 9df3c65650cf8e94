import QtQuick
import Morivane.UI

// A setting's row: its title and one line of detail, its control on the right.
Item {
    id: root
    property string title
    property string detail
    default property alias accessory: accessoryRow.data
    implicitHeight: Math.max(texts.implicitHeight, accessoryRow.implicitHeight)

    Column {
        id: texts
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - accessoryRow.width - 6
        spacing: 1
        Text {
            objectName: "rowTitle"
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.family: Theme.fonts.body.family
            font.pixelSize: Theme.fonts.body.pixelSize
            font.weight: Font.Medium
            color: Theme.colors.ink
        }
        Text {
            objectName: "rowDetail"
            width: parent.width
            text: root.detail
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font: Theme.fonts.meta
            color: Theme.colors.gray
        }
    }
    Row {
        id: accessoryRow
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5
    }
}
