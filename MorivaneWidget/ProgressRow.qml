import QtQuick

// Elapsed time, bar and length of the music track.
Item {
    id: progress
    implicitHeight: 14
    opacity: nowModel.progressOpacity
    readonly property color textColor: Qt.rgba(nowModel.ink.r, nowModel.ink.g, nowModel.ink.b, 0.8)

    Text {
        id: start
        width: 32
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: nowModel.progressStart
        font.pixelSize: 11
        font.weight: Font.Medium
        color: progress.textColor
        horizontalAlignment: Text.AlignLeft
    }
    Rectangle {
        anchors.left: start.right
        anchors.right: end.left
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        height: 4
        radius: 2
        color: Qt.rgba(nowModel.ink.r, nowModel.ink.g, nowModel.ink.b, 0.22)
        Rectangle {
            width: parent.width * nowModel.progressValue
            height: parent.height
            radius: 2
            color: nowModel.amber
        }
    }
    Text {
        id: end
        width: 32
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: nowModel.progressEnd
        font.pixelSize: 11
        font.weight: Font.Medium
        color: progress.textColor
        horizontalAlignment: Text.AlignRight
    }
}
