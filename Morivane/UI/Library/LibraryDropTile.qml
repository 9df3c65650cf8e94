import QtQuick
import Morivane.UI

// The last cell of the library grid: a box that opens the
// import dialog, and turns to the accent while files are dragged over the
// window.
Column {
    id: root
    objectName: "dropTile"
    property bool dropping: false
    signal clicked()
    spacing: 7

    Item {
        id: box
        objectName: "dropBox"
        width: root.width
        height: Math.round(root.width / 1.6)
        readonly property color tint: root.dropping ? Theme.colors.accent : Theme.colors.ink

        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Importer des images ou des vidéos")
        Accessible.onPressAction: root.clicked()

        Rectangle {
            objectName: "dropFill"
            anchors.fill: parent
            radius: 12
            color: root.dropping ? Theme.colors.accentSoft : Theme.alpha(Theme.colors.primary, 0.06)
            border.width: root.dropping ? 2 : 1
            border.color: root.dropping ? Theme.colors.accent : Theme.colors.line
            Behavior on color { ColorAnimation { duration: Theme.reduceMotion ? 0 : Theme.motion.hover.duration } }
            Behavior on border.color { ColorAnimation { duration: Theme.reduceMotion ? 0 : Theme.motion.hover.duration } }
        }
        Column {
            anchors.centerIn: parent
            spacing: 8
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "ic-importer"
                side: 24
                color: box.tint
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Dépose ici")
                textFormat: Text.PlainText
                font: Theme.fonts.font(13, Font.DemiBold)
                color: box.tint
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("HEIC · PNG · JPEG · MP4 · MOV")
                textFormat: Text.PlainText
                font: Theme.fonts.meta
                color: Theme.colors.gray
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.clicked()
        }
    }
    Column {
        Accessible.ignored: true
        spacing: 1
        Text {
            text: qsTr("Images et vidéos")
            textFormat: Text.PlainText
            font: Theme.fonts.body
            color: Theme.colors.gray
        }
        Text {
            text: qsTr("au plus près de ton écran")
            textFormat: Text.PlainText
            font: Theme.fonts.meta
            color: Theme.colors.gray
        }
    }
}
