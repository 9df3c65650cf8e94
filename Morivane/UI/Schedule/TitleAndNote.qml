import QtQuick
import Morivane.UI

// A title and a short note at its right, on its baseline; where both do not
// fit on one line the note goes under the title, whole.
Item {
    id: root
    property string title
    property string note
    property font titleFont: Theme.fonts.font(Theme.fonts.body.pixelSize, Font.Bold)
    property font noteFont: Theme.fonts.label
    property color noteColor: Theme.colors.gray
    property bool showsNote: true
    property string noteName
    readonly property bool beside: !showsNote || titleText.implicitWidth + 8 + noteText.implicitWidth <= width
    implicitHeight: beside ? titleText.implicitHeight : titleText.implicitHeight + 1 + noteText.implicitHeight

    Text {
        id: titleText
        width: Math.min(implicitWidth, root.width)
        text: root.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: root.titleFont
        color: Theme.colors.ink
    }
    Text {
        id: noteText
        objectName: root.noteName
        visible: root.showsNote
        x: root.beside ? root.width - width : 0
        y: root.beside ? titleText.baselineOffset - baselineOffset : titleText.height + 1
        width: Math.min(implicitWidth, root.width)
        text: root.note
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: root.noteFont
        color: root.noteColor
    }
}
