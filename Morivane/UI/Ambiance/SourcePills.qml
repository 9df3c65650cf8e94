import QtQuick
import QtQuick.Controls
import Morivane.UI

// The source pills of the console bar: follow the scene, the draft, each
// saved ambiance (with its menu on a right click or a long press), then the
// save pill or, during a preview, the one that stops it, and the revert
// pill while the draft plays.
Row {
    id: root
    required property AmbianceModel page
    readonly property AmbianceSources sources: sourcesModel
    spacing: 6

    AmbianceSources {
        id: sourcesModel
        page: root.page
    }

    Repeater {
        model: sourcesModel.pills
        PillStyle {
            id: pill
            required property var modelData
            readonly property bool saved: modelData.saved
            objectName: "sourcePill"
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            kind: modelData.chosen ? PillStyle.Chosen : PillStyle.Quiet
            size: PillStyle.Small
            contentItem: PillLabel { title: pill.modelData.label }
            Accessible.name: modelData.label
            Accessible.role: Accessible.Button
            onClicked: sourcesModel.select(modelData.source)
            onPressAndHold: if (saved) menu.popup(pill, 0, pill.height)

            // a right click only ever opens the menu; the left button passes through
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.RightButton
                onClicked: (mouse) => { if (pill.saved) menu.popup(pill, mouse.x, mouse.y) }
            }
            ThemeMenu {
                id: menu
                objectName: "ambianceMenu"
                minimumWidth: 200
                ThemeMenuItem {
                    objectName: "renameItem"
                    text: qsTr("Renommer…")
                    onTriggered: sourcesModel.startRename(pill.modelData.source)
                }
                ThemeMenuItem {
                    objectName: "updateItem"
                    text: qsTr("Mettre à jour avec ce qui joue")
                    onTriggered: sourcesModel.update(pill.modelData.source)
                }
                ThemeMenuSeparator {}
                ThemeMenuItem {
                    objectName: "deleteItem"
                    text: qsTr("Supprimer")
                    destructive: true
                    Accessible.description: qsTr("Action destructrice")
                    onTriggered: sourcesModel.askDelete(pill.modelData.source)
                }
            }
        }
    }

    PillStyle {
        objectName: "stopPreviewPill"
        visible: sourcesModel.previewing
        anchors.verticalCenter: parent.verticalCenter
        kind: PillStyle.Quiet
        size: PillStyle.Small
        contentItem: PillLabel { title: qsTr("Arrêter l'aperçu") }
        onClicked: sourcesModel.endPreview()
    }
    PillStyle {
        objectName: "savePill"
        visible: !sourcesModel.previewing
        anchors.verticalCenter: parent.verticalCenter
        kind: sourcesModel.saveIsAction ? PillStyle.Action : PillStyle.Quiet
        size: PillStyle.Small
        enabled: sourcesModel.canSave
        contentItem: PillLabel { title: qsTr("+ Enregistrer") }
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("Enregistrer le mix actuel sous un nom")
        onClicked: sourcesModel.askSave()
    }
    PillStyle {
        objectName: "revertPill"
        visible: sourcesModel.showsRevert
        anchors.verticalCenter: parent.verticalCenter
        kind: PillStyle.Quiet
        size: PillStyle.Small
        contentItem: PillLabel { title: sourcesModel.revertTitle }
        onClicked: sourcesModel.revert()
    }
}
