import QtQuick
import Morivane.UI

// A previous or next button: a glyph in a round hit area whose disc shows
// only under the pointer. `size` is the play size of its row.
PressStyle {
    id: root
    property string symbol
    property real size: 44
    property bool onImage: false
    property string label
    readonly property int square: AudioControlSizes.skipSquare(size)
    readonly property bool hovering: hovered && enabled

    hoverEnabled: true
    opacity: enabled ? 1 : 0.35
    implicitWidth: square
    implicitHeight: square
    containmentMask: CircleMask {
        diameter: root.square
        width: root.width
        height: root.height
    }
    Accessible.role: Accessible.Button
    Accessible.name: label

    contentItem: Item {
        implicitWidth: root.square
        implicitHeight: root.square
        Rectangle {
            objectName: "hoverDisc"
            anchors.fill: parent
            radius: width / 2
            color: root.onImage ? Theme.alpha("white", 0.14) : Theme.alpha(Theme.colors.primary, 0.08)
            opacity: root.hovering ? 1 : 0
        }
        Icon {
            objectName: "glyph"
            anchors.centerIn: parent
            name: root.symbol
            side: AudioControlSizes.skipGlyph(root.size)
            weight: Font.DemiBold
            color: root.onImage ? "white" : Theme.colors.primary
        }
    }
}
