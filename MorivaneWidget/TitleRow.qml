import QtQuick

// The scene's title, its moment line and the lantern, edged in dark so that
// they read over any picture.
Item {
    id: row
    property real size: 13
    property bool moment: true
    implicitHeight: Math.max(texts.implicitHeight, 15)

    Column {
        id: texts
        anchors.left: parent.left
        anchors.right: lantern.left
        anchors.rightMargin: 6
        spacing: 2
        Text {
            width: parent.width
            text: nowModel.pieceTitle
            textFormat: Text.PlainText
            font.pixelSize: row.size
            font.weight: Font.DemiBold
            color: nowModel.ink
            elide: Text.ElideRight
            maximumLineCount: 1
            style: Text.Outline
            styleColor: "#66000000"
        }
        Text {
            visible: row.moment
            width: parent.width
            text: nowModel.momentLine
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: Qt.rgba(nowModel.ink.r, nowModel.ink.g, nowModel.ink.b, 0.85)
            elide: Text.ElideRight
            maximumLineCount: 1
            style: Text.Outline
            styleColor: "#59000000"
        }
    }
    Lantern {
        id: lantern
        anchors.right: parent.right
        anchors.top: parent.top
        color: nowModel.amber
    }
}
