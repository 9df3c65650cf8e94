import QtQuick
import Morivane.UI

// A check mark and a text saying that a setting follows its automatic value.
Row {
    id: root
    property string text: qsTr("Automatique")
    spacing: 4

    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Icon {
        anchors.verticalCenter: parent.verticalCenter
        name: "checkmark"
        side: 10
        weight: Font.DemiBold
        color: Theme.colors.ink
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textFormat: Text.PlainText
        font: Theme.fonts.meta
        color: Theme.colors.ink
        Accessible.ignored: true
    }
}
