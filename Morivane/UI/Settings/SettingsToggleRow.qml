import QtQuick
import Morivane.UI

// A settings line whose control is a switch named after the line.
SettingsRow {
    id: root
    property bool checked
    property alias switchEnabled: toggle.enabled
    signal toggled(bool on)

    VisibleSwitch {
        id: toggle
        objectName: "rowSwitch"
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        checked: root.checked
        Accessible.name: root.label
        onClicked: root.toggled(checked)
        // the model has the last word: a refused change springs back
        onCheckedChanged: if (checked !== root.checked) Qt.callLater(() => { toggle.checked = root.checked })
    }
}
