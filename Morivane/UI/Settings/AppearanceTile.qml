import QtQuick
import QtQuick.Controls
import Morivane.UI

// One choice of the interface's appearance: a window miniature and its name.
AbstractButton {
    id: root
    // any model with a writable "appearance": the settings page's or the onboarding's
    required property QtObject model
    property string tag
    property string label
    property Component preview: null
    readonly property bool selected: model.appearance === tag // qmllint disable type
    implicitHeight: column.implicitHeight
    Accessible.role: Accessible.RadioButton
    Accessible.name: label
    Accessible.checked: selected
    Accessible.checkable: true
    onClicked: model.appearance = tag

    contentItem: null
    Column {
        id: column
        width: root.width
        spacing: 4
        Item {
            id: frame
            width: parent.width
            height: 54
            Loader {
                anchors.fill: parent
                sourceComponent: root.preview
            }
            RoundedClip { radius: 8 }
        }
        Text {
            objectName: "tileLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.label
            textFormat: Text.PlainText
            maximumLineCount: 1
            font.family: Theme.fonts.meta.family
            font.pixelSize: Theme.fonts.meta.pixelSize
            font.weight: root.selected ? Font.DemiBold : Font.Medium
            color: root.selected ? Theme.colors.ink : Theme.colors.gray
        }
    }
    Rectangle {
        objectName: "tileBorder"
        width: root.width
        height: 54
        radius: 8
        color: "transparent"
        border.width: root.selected ? 2.2 : 1
        border.color: root.selected ? Theme.colors.accent : Theme.colors.lineStrong
    }
}
