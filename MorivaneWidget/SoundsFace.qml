import QtQuick

// The sounds of the ambiance as tiles that switch them on or off.
Item {
    id: face
    FaceHeader {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        title: qsTr("Sons")
        detail: nowModel.soundsDetail
    }
    Grid {
        id: grid
        anchors.top: header.bottom
        anchors.topMargin: 10
        // the columns share the whole width: a short list starts at the left
        anchors.left: parent.left
        columns: nowModel.tileColumns
        spacing: 6
        readonly property real tileWidth: (face.width - (columns - 1) * spacing) / columns
        Repeater {
            model: nowModel.soundTiles
            SoundTile {
                width: grid.tileWidth
                height: nowModel.tileHeight
                sound: modelData
            }
        }
    }
    Text {
        visible: nowModel.isLarge
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        text: qsTr("Touche un son pour l'ajouter ou le retirer. Le volume se règle dans l'app.")
        font.pixelSize: 11
        color: Qt.rgba(nowModel.ink.r, nowModel.ink.g, nowModel.ink.b, 0.75)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        maximumLineCount: 2
    }
}
