import QtQuick
import QtQuick.Controls
import Morivane.UI

// A question before a destructive action: "Annuler" and Escape change
// nothing; the destructive button runs `accepted`.
Popup {
    id: root
    property string title
    property string message
    property string actionTitle
    signal accepted()
    modal: true
    focus: true
    padding: 24
    width: 420
    anchors.centerIn: Overlay.overlay
    closePolicy: Popup.CloseOnEscape

    background: Rectangle {
        radius: 14
        color: Theme.colors.bgRaised
        border.width: 1
        border.color: Theme.colors.line
    }

    contentItem: Column {
        spacing: 10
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
            width: parent.width
            text: root.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.fonts.body
            color: Theme.colors.gray
        }
        Item { width: 1; height: 6 }
        Row {
            anchors.right: parent.right
            spacing: 8
            PillStyle {
                objectName: "dialogCancel"
                kind: PillStyle.Quiet
                focus: true
                contentItem: PillLabel { title: qsTr("Annuler") }
                onClicked: root.close()
            }
            PillStyle {
                objectName: "dialogConfirm"
                kind: PillStyle.Quiet
                Accessible.name: root.actionTitle
                Accessible.description: qsTr("Action destructrice")
                contentItem: Item {
                    implicitWidth: actionLabel.implicitWidth
                    implicitHeight: actionLabel.implicitHeight
                    Text {
                        id: actionLabel
                        anchors.centerIn: parent
                        text: root.actionTitle
                        textFormat: Text.PlainText
                        font: Theme.fonts.pillChosen
                        color: Theme.colors.danger
                    }
                }
                onClicked: {
                    root.close()
                    root.accepted()
                }
            }
        }
    }
}
