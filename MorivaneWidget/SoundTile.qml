import QtQuick

// One sound of the sounds face: its symbol, a check when it plays, its name.
WidgetButton {
    id: tile
    property var sound
    readonly property bool on: sound.on
    accessibleName: sound.title
    accessibleValue: on ? qsTr("en marche") : qsTr("éteint")
    onClicked: nowModel.toggleSound(sound.id)

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: tile.on ? Qt.rgba(nowModel.amber.r, nowModel.amber.g, nowModel.amber.b, 0.22) : Qt.rgba(1, 1, 1, tile.pressed ? 0.14 : 0.08)
        border.width: tile.on ? 1.6 : 0.6
        border.color: tile.on ? nowModel.amber : Qt.rgba(nowModel.ink.r, nowModel.ink.g, nowModel.ink.b, 0.18)
    }
    Rectangle {
        id: iconSquare
        x: 6
        y: 6
        width: 20
        height: 20
        radius: 6
        color: tile.on ? nowModel.amber : Qt.rgba(nowModel.ink.r, nowModel.ink.g, nowModel.ink.b, 0.14)
        Text {
            anchors.centerIn: parent
            text: tile.sound.icon
            font.family: "Material Icons"
            font.pixelSize: 13
            color: tile.on ? nowModel.onAmber : Qt.rgba(nowModel.ink.r, nowModel.ink.g, nowModel.ink.b, 0.9)
        }
    }
    Rectangle {
        visible: tile.on
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: iconSquare.verticalCenter
        width: 15
        height: 15
        radius: 7.5
        color: nowModel.amber
        Symbol {
            anchors.centerIn: parent
            name: "checkmark"
            size: 11
            weight: Font.Black
            color: nowModel.onAmber
        }
    }
    Text {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 6
        text: tile.sound.title
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: tile.on ? Font.Bold : Font.DemiBold
        color: nowModel.ink
        elide: Text.ElideRight
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 8
    }
}
