import QtQuick

// The header of the sounds and timer faces: "Retour", the title, a detail.
Item {
    id: header
    property string title
    property string detail
    implicitHeight: 26

    WidgetButton {
        id: back
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: backRow.implicitWidth + 6 + 9
        height: 26
        accessibleName: qsTr("Retour")
        onClicked: nowModel.showFace("play")
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: Qt.rgba(nowModel.ink.r, nowModel.ink.g, nowModel.ink.b, back.pressed ? 0.24 : 0.14)
        }
        Row {
            id: backRow
            x: 6
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Symbol { anchors.verticalCenter: parent.verticalCenter; name: "chevron.left"; size: 14; weight: Font.Bold; color: nowModel.ink }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Retour")
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: nowModel.ink
            }
        }
    }
    Text {
        anchors.left: back.right
        anchors.leftMargin: 10
        anchors.right: detailText.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: header.title
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: nowModel.ink
        elide: Text.ElideRight
    }
    Text {
        id: detailText
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: header.detail !== ""
        text: header.detail
        font.pixelSize: 11
        color: Qt.rgba(nowModel.ink.r, nowModel.ink.g, nowModel.ink.b, 0.75)
    }
}
