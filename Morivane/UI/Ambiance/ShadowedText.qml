import QtQuick
import Morivane.UI

// A line of text laid on the scene picture, with the dark halo that keeps
// it readable on any picture: a close shadow and a wide one, both without
// offset, drawn as faint copies of the text around it.
Item {
    id: root
    property string text
    property font font: Theme.fonts.body
    property color color: Theme.colors.overImage
    property bool wide: true
    property bool close: true

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    component Copy: Text {
        width: root.width
        text: root.text
        textFormat: Text.PlainText
        font: root.font
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    // the wide shadow: black at 50 %, radius 12
    Repeater {
        model: root.wide ? [[-3, 0], [3, 0], [0, -3], [0, 3], [-2, -2], [2, 2], [-2, 2], [2, -2]] : []
        Copy { x: modelData[0]; y: modelData[1]; color: Qt.rgba(0, 0, 0, 0.5 / 6) }
    }
    // the close shadow: black at 85 %, radius 3
    Repeater {
        model: root.close ? [[-1, 0], [1, 0], [0, -1], [0, 1]] : []
        Copy { x: modelData[0]; y: modelData[1]; color: Qt.rgba(0, 0, 0, 0.85 / 4) }
    }
    Copy {
        id: label
        color: root.color
    }
}
