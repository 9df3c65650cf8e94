import QtQuick
import Morivane.UI

// A pill's usual content: an optional icon and a title. Its font and colour
// come from the pill around it.
Row {
    id: root
    property string title
    property string icon
    property int size: PillStyle.Regular
    property font font: Theme.fonts.pill
    property color color: Theme.colors.ink
    spacing: 6

    Icon {
        anchors.verticalCenter: parent.verticalCenter
        visible: root.icon !== ""
        name: root.icon
        side: root.size === PillStyle.Small ? 11 : 13
        color: root.color
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        textFormat: Text.PlainText
        maximumLineCount: 1
        font: root.font
        color: root.color
    }
}
