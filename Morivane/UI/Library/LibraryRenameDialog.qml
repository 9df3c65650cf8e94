import QtQuick
import QtQuick.Controls
import Morivane.UI

// "Renommer ce fond": the name field starts with the scene's title;
// "Renommer" stores it, "Annuler" and Escape change nothing.
Popup {
    id: root
    objectName: "renameDialog"
    property string pieceId
    property alias text: field.text
    signal accepted()
    modal: true
    focus: true
    padding: 24
    width: 380
    closePolicy: Popup.CloseOnEscape

    onOpened: {
        field.forceActiveFocus()
        field.selectAll()
    }
    function accept() {
        close()
        accepted()
    }

    background: Rectangle {
        radius: 14
        color: Theme.colors.bgRaised
        border.width: 1
        border.color: Theme.colors.line
    }

    contentItem: Column {
        spacing: 14
        Text {
            text: qsTr("Renommer ce fond")
            textFormat: Text.PlainText
            font: Theme.fonts.rowTitle
            color: Theme.colors.ink
        }
        TextField {
            id: field
            objectName: "renameField"
            width: parent.width
            placeholderText: qsTr("Nom")
            font: Theme.fonts.body
            color: Theme.colors.ink
            placeholderTextColor: Theme.colors.gray
            selectByMouse: true
            background: Rectangle {
                radius: 7
                color: Theme.alpha(Theme.colors.primary, 0.06)
                border.width: field.activeFocus ? 2 : 1
                border.color: field.activeFocus ? Theme.colors.accent : Theme.colors.line
            }
            onAccepted: root.accept()
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            PillStyle {
                objectName: "cancelRename"
                kind: PillStyle.Quiet
                contentItem: PillLabel { title: qsTr("Annuler") }
                onClicked: root.close()
            }
            PillStyle {
                objectName: "confirmRename"
                kind: PillStyle.Action
                contentItem: PillLabel { title: qsTr("Renommer") }
                onClicked: root.accept()
            }
        }
    }
}
