import QtQuick
import QtQuick.Controls
import Morivane.UI

// The save, rename and delete dialogs of the ambiance page, opened and
// closed by the page state; closing one by any way clears its state.
Item {
    id: root
    required property AmbianceModel page
    required property AmbianceSources sources
    readonly property AmbianceDialog saveDialog: save
    readonly property AmbianceDialog renameDialog: rename
    readonly property AmbianceDialog deleteDialog: remove

    function follow(dialog, wanted) {
        if (wanted && !dialog.visible)
            dialog.open()
        else if (!wanted && dialog.visible)
            dialog.close()
    }
    Connections {
        target: root.page
        function onAskNameChanged() { root.follow(save, root.page.askName) }
        function onRenamingChanged() { root.follow(rename, root.page.renaming !== undefined) }
        function onConfirmDeleteChanged() { root.follow(remove, root.page.confirmDelete !== undefined) }
    }

    AmbianceDialog {
        id: save
        objectName: "saveDialog"
        parent: root
        title: qsTr("Enregistrer l'ambiance")
        message: root.sources.saveMessage
        hasField: true
        name: root.page.saveName
        actionTitle: qsTr("Enregistrer")
        onEdited: (text) => root.page.saveName = text
        onActed: root.sources.save()
        onClosed: root.page.askName = false
    }
    AmbianceDialog {
        id: rename
        objectName: "renameDialog"
        parent: root
        title: qsTr("Renommer l'ambiance")
        hasField: true
        name: root.page.saveName
        actionTitle: qsTr("Renommer")
        onEdited: (text) => root.page.saveName = text
        onActed: root.sources.rename()
        onClosed: root.page.renaming = undefined
    }
    AmbianceDialog {
        id: remove
        objectName: "deleteDialog"
        parent: root
        title: qsTr("Supprimer cette ambiance ?")
        message: qsTr("Les sons et les morceaux restent, seul cet assemblage disparaît.")
        actionTitle: qsTr("Supprimer l'ambiance")
        destructive: true
        onActed: root.sources.deleteConfirmed()
        onClosed: root.page.confirmDelete = undefined
    }
}
