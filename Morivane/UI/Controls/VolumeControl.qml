import QtQuick
import QtQuick.Controls
import Morivane.UI

// The row that governs one audio channel: a mute button, optionally the
// channel's name, its volume slider and optionally the volume in percent.
// It writes `on` and `value` and tells each change with `toggled` and
// `moved`.
Row {
    id: root
    property string symbol
    property string label
    property bool on: true
    property real value: 0
    // the slider's width; unset: all the width left in the row
    property var sliderWidth: undefined
    property bool onImage: false
    property bool labelled: false
    signal toggled(bool on)
    signal moved(real value)

    readonly property color textBase: onImage ? Theme.colors.overImage : Theme.colors.primary
    readonly property alias slider: slider
    readonly property alias muteButton: mute
    spacing: 8

    PressStyle {
        id: mute
        objectName: "mute"
        anchors.verticalCenter: parent.verticalCenter
        hoverEnabled: true
        ToolTip.text: SliderMath.muteText(root.on, root.label)
        ToolTip.visible: hovered
        ToolTip.delay: 700
        Accessible.name: SliderMath.muteText(root.on, root.label)
        onClicked: {
            root.on = !root.on
            root.toggled(root.on)
        }
        contentItem: Item {
            implicitWidth: 18
            implicitHeight: 18
            Icon {
                objectName: "muteIcon"
                anchors.centerIn: parent
                name: root.on ? root.symbol : "speaker.slash.fill"
                side: 12
                weight: Font.DemiBold
                color: root.on ? Theme.colors.accent : Theme.alpha(root.textBase, 0.45)
            }
        }
    }
    Text {
        objectName: "label"
        visible: root.labelled
        anchors.verticalCenter: parent.verticalCenter
        width: 52
        text: root.label
        textFormat: Text.PlainText
        font: Theme.fonts.font(12, Font.Medium)
        color: Theme.alpha(root.textBase, root.on ? 0.92 : 0.5)
        maximumLineCount: 1
        elide: Text.ElideRight
    }
    LineSlider {
        id: slider
        objectName: "slider"
        anchors.verticalCenter: parent.verticalCenter
        width: root.sliderWidth !== undefined ? root.sliderWidth
             : Math.max(0, root.width - mute.width - root.spacing
                        - (root.labelled ? 52 + 38 + 2 * root.spacing : 0))
        value: root.value
        onImage: root.onImage
        tint: Theme.colors.accent
        label: SliderMath.volumeText(root.label)
        enabled: root.on
        onMoved: (level) => {
            root.value = level
            root.moved(level)
        }
    }
    Text {
        objectName: "percent"
        visible: root.labelled
        anchors.verticalCenter: parent.verticalCenter
        width: 38
        horizontalAlignment: Text.AlignRight
        text: SliderMath.percentText(root.value)
        textFormat: Text.PlainText
        font: Theme.fonts.meta
        color: Theme.alpha(root.textBase, root.on ? 0.78 : 0.4)
        Accessible.ignored: true
    }
}
