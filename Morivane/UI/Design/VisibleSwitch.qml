import QtQuick
import QtQuick.Templates as T
import Morivane.UI

// An on/off switch of our own: a coloured track with a sliding white knob.
// It shows no caption; callers put one beside it.
T.AbstractButton {
    id: control
    checkable: true
    padding: 0
    implicitWidth: 36
    implicitHeight: 20
    opacity: enabled ? 1 : 0.45

    readonly property color trackColor: checked ? Theme.colors.accent : Theme.alpha(Theme.colors.primary, 0.14)
    readonly property color borderColor: checked ? Theme.colors.accent : Theme.alpha(Theme.colors.ink, 0.46)
    readonly property real knobX: checked ? width - 2 - 16 : 2

    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.description: checked ? qsTr("activé") : qsTr("désactivé")

    contentItem: null
    background: Rectangle {
        radius: height / 2
        color: control.trackColor
        border.width: 1
        border.color: control.borderColor
        Behavior on color { ThemeAnimation { token: Theme.motion.toggle } }
        Behavior on border.color { ThemeAnimation { token: Theme.motion.toggle } }

        Item {
            id: knob
            objectName: "knob"
            width: 16
            height: 16
            y: 2
            x: control.knobX
            Behavior on x { ThemeAnimation { token: Theme.motion.toggle } }
            // a soft shadow one pixel down
            Rectangle {
                x: -0.5; y: 0.5; width: 17; height: 17; radius: 8.5
                color: Theme.alpha("black", 0.14)
            }
            Rectangle {
                y: 1; width: 16; height: 16; radius: 8
                color: Theme.alpha("black", 0.14)
            }
            Rectangle {
                anchors.fill: parent
                radius: 8
                color: "white"
            }
        }
    }
}
