import QtQuick
import QtQuick.Controls
import Morivane.UI

// The question before an imported scene leaves the library: "Retirer"
// removes it, "Annuler" and Escape keep it.
Popup {
    id: root
    objectName: "removeDialog"
    property string pieceId
    signal accepted()
    modal: true
    focus: true
    padding: 24
    width: 400
    closePolicy: Popup.CloseOnEscape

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
        spacing: 10
        Text {
            width: parent.width
            text: qsTr("Retirer ce fond de Mes fonds ?")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.fonts.rowTitle
            color: Theme.colors.ink
        }
        Text {
            width: parent.width
            text: qsTr("La copie gardée par Morivane est effacée. Ton fichier d'origine n'est pas touché.")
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
                objectName: "cancelRemove"
                kind: PillStyle.Quiet
                focus: true
                contentItem: PillLabel { title: qsTr("Annuler") }
                onClicked: root.close()
            }
            PillStyle {
                objectName: "confirmRemove"
                kind: PillStyle.Quiet
                Accessible.name: qsTr("Retirer")
                Accessible.description: qsTr("Action destructrice")
                // in an item, so that the pill leaves the danger colour alone
                contentItem: Item {
                    implicitWidth: removeLabel.implicitWidth
                    implicitHeight: removeLabel.implicitHeight
                    Text {
                        id: removeLabel
                        anchors.centerIn: parent
                        text: qsTr("Retirer")
                        textFormat: Text.PlainText
                        font: Theme.fonts.pillChosen
                        color: Theme.colors.danger
                    }
                }
                onClicked: root.accept()
            }
        }
    }
}
