import QtQuick
import Morivane.UI

// A shelf chip of the browse page: its title and its count, on the accent
// when it is the page's filter.
PillStyle {
    id: root
    property string title
    property int count: 0
    property bool chosen: false
    kind: chosen ? PillStyle.Chosen : PillStyle.Quiet
    size: PillStyle.Small
    Accessible.name: title + " " + count
    Accessible.selected: chosen
    Accessible.role: Accessible.Button

    contentItem: Row {
        spacing: 5
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            textFormat: Text.PlainText
            font: root.font
            color: root.foreground
        }
        Text {
            objectName: "count"
            anchors.verticalCenter: parent.verticalCenter
            text: String(root.count)
            textFormat: Text.PlainText
            font: root.font
            color: root.chosen ? Theme.alpha(Theme.colors.onAccent, 0.75) : Theme.colors.gray
        }
    }
}
