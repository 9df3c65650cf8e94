import QtQuick
import Morivane.UI

// A symbol or icon by its name, drawn with the icon font. A name the table
// lacks shows as a framed question mark, so that it is seen and fixed.
Item {
    id: root
    property string name
    property real side: 13
    property color color: Theme.colors.ink
    property int weight: Font.Normal
    readonly property string ligature: SymbolIcons.ligature(name)
    readonly property bool known: ligature !== ""
    implicitWidth: side
    implicitHeight: side
    Accessible.ignored: true

    Text {
        anchors.centerIn: parent
        visible: root.known
        text: root.ligature
        textFormat: Text.PlainText
        font.family: "Material Icons"
        font.pixelSize: root.side
        font.weight: root.weight
        color: root.color
    }
    Rectangle {
        anchors.fill: parent
        visible: !root.known
        color: "transparent"
        border.width: 1
        border.color: root.color
        radius: 2
        Text {
            anchors.centerIn: parent
            text: "?"
            font.pixelSize: Math.max(6, root.side * 0.7)
            color: root.color
        }
    }
}
