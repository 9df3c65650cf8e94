import QtQuick
import Morivane.UI

// A setting's row: its title and one line of detail, its control on the
// right; where the texts and the control do not fit side by side (a narrow
// column), the control goes under the texts.
Item {
    id: root
    property string title
    property string detail
    default property alias accessory: accessoryRow.data
    readonly property bool stacked: Math.max(titleText.implicitWidth, detailText.implicitWidth) + 6 + accessoryRow.implicitWidth > width
    implicitHeight: stacked ? texts.implicitHeight + 6 + accessoryRow.implicitHeight
                            : Math.max(texts.implicitHeight, accessoryRow.implicitHeight)

    Column {
        id: texts
        y: root.stacked ? 0 : (root.height - height) / 2
        width: root.stacked ? root.width : root.width - accessoryRow.width - 6
        spacing: 1
        Text {
            id: titleText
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
            id: detailText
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
        x: root.width - width
        y: root.stacked ? texts.implicitHeight + 6 : (root.height - height) / 2
        spacing: 5
    }
}
