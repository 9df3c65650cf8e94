import QtQuick
import Morivane.UI

// A page's header: the kicker, the title and, when given, a note.
Column {
    id: root
    property string kicker
    property string title
    property string note
    spacing: 4

    Accessible.role: Accessible.Heading
    Accessible.name: [kicker, title, note].filter(t => t !== "").join(", ")

    Kicker {
        text: root.kicker
        Accessible.ignored: true
    }
    Text {
        objectName: "title"
        text: root.title
        textFormat: Text.PlainText
        font.family: Theme.fonts.pageTitle.family
        font.pixelSize: Theme.fonts.pageTitle.pixelSize
        font.weight: Theme.fonts.pageTitle.weight
        font.letterSpacing: -1
        color: Theme.colors.ink
        Accessible.ignored: true
    }
    Text {
        objectName: "note"
        visible: root.note !== ""
        topPadding: 2
        width: Math.min(implicitWidth, root.width)
        wrapMode: Text.Wrap
        text: root.note
        textFormat: Text.PlainText
        font: Theme.fonts.body
        color: Theme.colors.gray
        Accessible.ignored: true
    }
}
