import QtQuick
import Morivane.UI

// One line of a settings column, 30 high: its label, an optional hint, and
// its control on the right.
Item {
    id: root
    property string label
    property string hint
    default property alias control: controlRow.data
    width: parent ? parent.width : 0
    height: 30

    Row {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - controlRow.width - 4
        spacing: 4
        clip: true
        Text {
            id: labelText
            objectName: "rowLabel"
            text: root.label
            textFormat: Text.PlainText
            maximumLineCount: 1
            font.family: Theme.fonts.body.family
            font.pixelSize: Theme.fonts.body.pixelSize
            font.weight: Font.Medium
            color: Theme.colors.ink
        }
        Text {
            objectName: "rowHint"
            visible: root.hint !== ""
            anchors.baseline: labelText.baseline
            text: root.hint
            textFormat: Text.PlainText
            maximumLineCount: 1
            font.family: Theme.fonts.label.family
            font.pixelSize: Theme.fonts.label.pixelSize
            color: Theme.colors.gray
        }
    }
    Row {
        id: controlRow
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
    }
}
