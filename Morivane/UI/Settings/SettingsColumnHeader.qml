import QtQuick
import Morivane.UI

// A column's title and its short figure on the right.
Item {
    id: root
    property string title
    property string meta
    property color metaColor: Theme.colors.gray
    width: parent ? parent.width : 0
    height: titleText.implicitHeight + 2

    Text {
        id: titleText
        objectName: "columnTitle"
        width: root.width - metaText.implicitWidth - 4
        text: root.title
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        font.family: Theme.fonts.body.family
        font.pixelSize: Theme.fonts.body.pixelSize
        font.weight: Font.Bold
        color: Theme.colors.ink
    }
    Text {
        id: metaText
        objectName: "columnMeta"
        anchors.right: parent.right
        anchors.baseline: titleText.baseline
        text: root.meta
        textFormat: Text.PlainText
        maximumLineCount: 1
        font.family: Theme.fonts.label.family
        font.pixelSize: Theme.fonts.label.pixelSize
        font.weight: Theme.fonts.label.weight
        color: root.metaColor
    }
}
