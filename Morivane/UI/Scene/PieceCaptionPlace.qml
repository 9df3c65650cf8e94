import QtQuick
import Morivane.UI

// What the panel's caption place holds until the full caption comes: the
// scene's title, what is left to download, and "Retour".
Column {
    id: root
    property var explorer: null
    signal back()
    spacing: 10

    Text {
        objectName: "captionTitle"
        text: root.explorer ? root.explorer.title : ""
        textFormat: Text.PlainText
        font: Theme.fonts.pageTitle
        color: Theme.colors.ink
        elide: Text.ElideRight
        width: Math.min(implicitWidth, (root.explorer ? root.explorer.captionMaxWidth : 720))
    }
    Text {
        text: root.explorer ? root.explorer.factsMissing : ""
        visible: text !== ""
        textFormat: Text.PlainText
        font: Theme.fonts.meta
        color: Theme.colors.gray
    }
    PillStyle {
        objectName: "backPill"
        kind: PillStyle.Glass
        contentItem: PillLabel { title: qsTr("Retour") }
        onClicked: root.back()
    }
}
