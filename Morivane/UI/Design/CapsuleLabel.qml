import QtQuick
import Morivane.UI

// The face of a small labelled button: plain, the main action (`primary`)
// or the choice in force (`selected`), on the page or over an image.
Item {
    id: root
    property string title
    property string symbol
    property bool primary: false
    property bool selected: false
    property bool onImage: false

    readonly property bool highlighted: primary || selected
    readonly property bool hovering: hover.hovered
    readonly property color neutral: onImage ? Qt.rgba(1, 1, 1, hovering ? 0.22 : 0.14)
                                             : Theme.alpha(Theme.colors.primary, hovering ? 0.14 : 0.08)
    readonly property color foreground: highlighted ? Theme.colors.onAccent
                                                    : onImage ? Theme.colors.overImage : Theme.colors.primary
    readonly property color fill: highlighted ? Theme.colors.accent : neutral
    property real brightness: highlighted && hovering ? 0.06 : 0

    implicitHeight: 24
    implicitWidth: row.implicitWidth + 24
    Behavior on brightness { ThemeAnimation { token: Theme.motion.hover } }

    Rectangle {
        id: face
        anchors.fill: parent
        radius: 6
        color: root.fill
        Behavior on color { ThemeAnimation { token: Theme.motion.hover } }

        Row {
            id: row
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.symbol !== ""
                name: root.symbol
                side: 11
                weight: Font.DemiBold
                color: root.foreground
            }
            Text {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                textFormat: Text.PlainText
                maximumLineCount: 1
                font: Theme.fonts.font(12, Font.DemiBold)
                color: root.foreground
            }
        }
    }
    Brightness { target: face; amount: root.brightness }
    HoverHandler { id: hover }
}
