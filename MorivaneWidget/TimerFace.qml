import QtQuick

// The seven sleep-timer choices.
Item {
    id: face
    TitleRow {
        id: title
        visible: nowModel.isLarge
        anchors.left: parent.left
        anchors.right: parent.right
        size: 15
        moment: true
    }
    FaceHeader {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        // the large face keeps its title at the top, the header above the choices
        y: nowModel.isLarge ? choices.y - 10 - height : 0
        title: qsTr("Focus & Minuteur")
    }
    Row {
        id: choices
        anchors.left: parent.left
        anchors.right: parent.right
        y: nowModel.isLarge ? (note.y - 10 - height) : face.height - height
        spacing: 6
        readonly property real choiceWidth: (width - 6 * spacing) / 7
        Repeater {
            model: nowModel.timerChoices
            WidgetButton {
                width: choices.choiceWidth
                height: nowModel.isLarge ? 44 : 38
                accessibleName: modelData.label
                selected: modelData.highlighted
                onClicked: nowModel.setTimer(modelData.minutes)
                Tab {
                    anchors.fill: parent
                    on: modelData.highlighted
                    Text {
                        anchors.fill: parent
                        anchors.leftMargin: 2
                        anchors.rightMargin: 2
                        text: modelData.label
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: parent.contentColor
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 11
                    }
                }
            }
        }
    }
    Text {
        id: note
        visible: nowModel.isLarge
        anchors.left: parent.left
        anchors.right: parent.right
        y: face.height - height
        textFormat: Text.StyledText
        text: plain(nowModel.timerNoteBefore) + (nowModel.timerNoteBold !== "" ? "<b>" + plain(nowModel.timerNoteBold) + "</b>" : "") + plain(nowModel.timerNoteAfter)
        font.pixelSize: 12
        color: Qt.rgba(nowModel.ink.r, nowModel.ink.g, nowModel.ink.b, 0.8)
        wrapMode: Text.WordWrap
        function plain(s) { return s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;") }
    }
}
