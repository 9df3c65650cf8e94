import QtQuick
import QtQuick.Controls
import Morivane.UI

// What the explored state sounds like: the play or pause pill, the level
// bars while it plays, the music and the sounds, and "Régler".
Row {
    id: root
    property PieceSoundLine line
    signal navigateRequested(string page)
    spacing: 8

    PillStyle {
        id: play
        objectName: "soundPill"
        anchors.verticalCenter: parent.verticalCenter
        kind: root.line.active ? PillStyle.Chosen : PillStyle.Quiet
        size: PillStyle.Small
        iconOnly: true
        enabled: root.line.enabled
        contentItem: Icon {
            name: root.line.active ? "ic-pause" : "ic-lecture"
            side: 11
            color: play.foreground
        }
        ToolTip.text: root.line.help
        ToolTip.visible: hovered
        ToolTip.delay: 700
        Accessible.name: root.line.accessibleName
        onClicked: root.line.tap()
    }
    AudioWaveform {
        objectName: "soundWaveform"
        anchors.verticalCenter: parent.verticalCenter
        visible: root.line.active
        isPlaying: root.line.active
        indicatorHeight: 10
        color: Theme.colors.accent
    }
    Row {
        id: words
        anchors.verticalCenter: parent.verticalCenter
        Text {
            objectName: "soundMusic"
            text: root.line.musicText
            textFormat: Text.PlainText
            font: Qt.font({ family: Theme.fonts.meta.family, pixelSize: Theme.fonts.meta.pixelSize,
                            weight: Font.DemiBold })
            color: Theme.colors.ink
            maximumLineCount: 1
        }
        Text {
            text: " · "
            textFormat: Text.PlainText
            font: Theme.fonts.meta
            color: Theme.colors.gray
        }
        Text {
            objectName: "soundNames"
            text: root.line.soundsText
            textFormat: Text.PlainText
            font: Theme.fonts.meta
            color: Theme.colors.gray
            maximumLineCount: 1
        }
    }
    PillStyle {
        objectName: "tuneButton"
        anchors.verticalCenter: parent.verticalCenter
        kind: PillStyle.Quiet
        size: PillStyle.Small
        contentItem: PillLabel { title: qsTr("Régler"); size: PillStyle.Small }
        ToolTip.text: qsTr("Ouvrir la page Ambiance")
        ToolTip.visible: hovered
        ToolTip.delay: 700
        onClicked: root.navigateRequested("ambiance")
    }
}
