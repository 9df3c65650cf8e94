import QtQuick
import Morivane.UI

// A section's one-line title, with a note beside it cut off at the end.
Item {
    id: root
    property string title
    property string note
    implicitWidth: titleText.implicitWidth + (note !== "" ? 8 + noteText.implicitWidth : 0)
    implicitHeight: Math.max(titleText.implicitHeight, noteText.y + noteText.implicitHeight)

    Accessible.role: Accessible.StaticText
    Accessible.name: note !== "" ? title + ", " + note : title

    Text {
        id: titleText
        // one line: cut at the end only when the title is given less room
        width: Math.min(implicitWidth, root.width)
        elide: Text.ElideRight
        text: root.title
        textFormat: Text.PlainText
        font: Theme.fonts.rowTitle
        color: Theme.colors.ink
        Accessible.ignored: true
    }
    Text {
        id: noteText
        objectName: "note"
        visible: root.note !== ""
        x: titleText.width + 8
        // on the title's first baseline
        y: titleText.baselineOffset - baselineOffset
        width: Math.max(0, root.width - x)
        text: root.note
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        font: Theme.fonts.meta
        color: Theme.colors.gray
        Accessible.ignored: true
    }
}
