import QtQuick
import QtQuick.Controls
import Morivane.UI

// One of the ambiance page's modal dialogs: a title, an optional message,
// an optional name field, "Annuler" and the dialog's action (red when it
// destroys). The action runs `acted`, then the dialog closes.
Dialog {
    id: root
    property string message
    property bool hasField: false
    property alias name: field.text
    property string actionTitle
    property bool destructive: false
    signal acted()
    signal edited(string text)

    modal: true
    focus: true
    padding: 24
    topPadding: 22
    width: 380
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay

    onOpened: {
        if (hasField) {
            field.forceActiveFocus()
            field.selectAll()
        }
    }
    function act() {
        acted()
        close()
    }

    background: Rectangle {
        radius: 14
        color: Theme.colors.bgRaised
        border.width: 1
        border.color: Theme.colors.line
    }
    header: Item {}
    footer: Item {}

    contentItem: Column {
        spacing: 12
        Text {
            objectName: "dialogTitle"
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.fonts.rowTitle
            color: Theme.colors.ink
        }
        Text {
            objectName: "dialogMessage"
            visible: root.message !== ""
            width: parent.width
            text: root.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.fonts.body
            color: Theme.colors.gray
        }
        TextField {
            id: field
            objectName: "ambianceName"
            visible: root.hasField
            width: parent.width
            placeholderText: qsTr("Nom")
            font: Theme.fonts.body
            color: Theme.colors.ink
            placeholderTextColor: Theme.colors.gray
            selectByMouse: true
            background: Rectangle {
                implicitHeight: 30
                radius: 7
                color: Theme.alpha(Theme.colors.primary, 0.06)
                border.width: field.activeFocus ? 2 : 1
                border.color: field.activeFocus ? Theme.colors.accent : Theme.colors.line
            }
            onTextEdited: root.edited(text)
            onAccepted: root.act()
        }
        Item { width: 1; height: 4 }
        Row {
            anchors.right: parent.right
            spacing: 8
            PillStyle {
                objectName: "cancelButton"
                kind: PillStyle.Quiet
                focus: root.destructive
                contentItem: PillLabel { title: qsTr("Annuler") }
                onClicked: root.close()
            }
            PillStyle {
                id: action
                objectName: "actionButton"
                kind: root.destructive ? PillStyle.Quiet : PillStyle.Action
                Accessible.name: root.actionTitle
                Accessible.description: root.destructive ? qsTr("Action destructrice") : ""
                // in an item, so that the pill leaves the danger colour alone
                contentItem: Item {
                    implicitWidth: actionLabel.implicitWidth
                    implicitHeight: actionLabel.implicitHeight
                    Text {
                        id: actionLabel
                        anchors.centerIn: parent
                        text: root.actionTitle
                        textFormat: Text.PlainText
                        font: Theme.fonts.pillChosen
                        color: root.destructive ? Theme.colors.danger : action.foreground
                    }
                }
                onClicked: root.act()
            }
        }
    }
}
