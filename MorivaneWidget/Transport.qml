import QtQuick

// Previous, play or pause, next.
Row {
    property real play: 36
    property real gap: 6
    spacing: gap
    SkipButton {
        anchors.verticalCenter: parent.verticalCenter
        symbol: "backward.fill"
        enabled: nowModel.canGoBack
        accessibleName: qsTr("Morceau précédent")
        onClicked: nowModel.previousTrack()
    }
    PlayButton {
        anchors.verticalCenter: parent.verticalCenter
        diameter: parent.play
    }
    SkipButton {
        anchors.verticalCenter: parent.verticalCenter
        symbol: "forward.fill"
        enabled: nowModel.canSkip
        accessibleName: qsTr("Morceau suivant")
        onClicked: nowModel.nextTrack()
    }
}
