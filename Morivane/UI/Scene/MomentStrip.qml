import QtQuick
import Morivane.UI

// What the panel's card place holds until the full variant card comes: the
// moments of the explored series, the explored one framed; a click explores
// that moment.
Row {
    id: root
    property var explorer: null
    property var catalog: null
    spacing: 8

    Repeater {
        model: root.explorer ? root.explorer.momentChoices : []
        delegate: Column {
            id: cell
            required property var modelData
            spacing: 4
            MomentThumb {
                width: 76
                height: 46
                url: cell.modelData.url
                catalog: root.catalog
                Rectangle {
                    anchors.fill: parent
                    color: "transparent"
                    radius: 3
                    border.width: cell.modelData.chosen ? 2 : 0
                    border.color: Theme.colors.ink
                }
                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: root.explorer.choosePosition(cell.modelData.name)
                    onContainsMouseChanged: root.explorer.hoveredPosition = containsMouse ? cell.modelData.name : ""
                }
            }
            Text {
                text: cell.modelData.title
                textFormat: Text.PlainText
                font: Theme.fonts.meta
                color: Theme.colors.gray
                width: 76
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
            }
        }
    }
}
