import QtQuick
import QtQuick.Controls
import Morivane.UI

// The transport row for the one mixer: previous, play or pause, next. A
// disabled button still shows its tooltip: the hint under the play button
// says what to switch on.
Row {
    id: root
    property AudioMixer mixer
    property real playSize: 44
    property bool onImage: false
    readonly property TransportModel model: transport

    spacing: AudioControlSizes.spacing(playSize)

    TransportModel {
        id: transport
        mixer: root.mixer
    }

    component Tipped: Item {
        id: tipped
        property string tip
        default property alias button: holder.data
        implicitWidth: holder.childrenRect.width
        implicitHeight: holder.childrenRect.height
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        Item { id: holder; anchors.fill: parent }
        // the button may be disabled; this area is not
        HoverHandler { id: hover }
        ToolTip.visible: hover.hovered && tip !== ""
        ToolTip.text: tip
        ToolTip.delay: 600
    }

    Tipped {
        tip: previous.label
        SkipButton {
            id: previous
            objectName: "previousButton"
            symbol: "backward.fill"
            size: root.playSize
            onImage: root.onImage
            label: qsTr("Morceau précédent")
            enabled: transport.canGoBack
            onClicked: transport.previous()
        }
    }
    Tipped {
        tip: transport.playTooltip
        PlayButton {
            objectName: "playButton"
            playing: transport.playing
            size: root.playSize
            onImage: root.onImage
            starting: transport.starting
            enabled: transport.canPlay
            onClicked: transport.toggle()
        }
    }
    Tipped {
        tip: next.label
        SkipButton {
            id: next
            objectName: "nextButton"
            symbol: "forward.fill"
            size: root.playSize
            onImage: root.onImage
            label: qsTr("Morceau suivant")
            enabled: transport.canSkip
            onClicked: transport.next()
        }
    }
}
