import QtQuick
import Morivane.UI

// One key combination drawn as a key cap; as wide as its text, one line
// plus 4 high.
Rectangle {
    id: cap
    property string text
    property color textColor: Theme.colors.ink

    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 4
    radius: 6
    color: Theme.colors.bgRaised
    border.width: 1
    border.color: Theme.colors.line
    antialiasing: true
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Text {
        id: label
        anchors.centerIn: parent
        text: cap.text
        textFormat: Text.PlainText
        font.family: Theme.fonts.body.family
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: cap.textColor
    }
}
