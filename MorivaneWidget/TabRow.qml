import QtQuick

// Sounds, music and sleep timer at the foot of the play faces.
Row {
    id: tabs
    property real tabHeight: 28
    spacing: 6
    readonly property real tabWidth: (width - 2 * spacing) / 3

    WidgetButton {
        width: tabs.tabWidth
        height: tabs.tabHeight
        accessibleName: qsTr("Sons")
        accessibleValue: nowModel.activeText
        onClicked: nowModel.showFace("sounds")
        Tab {
            anchors.fill: parent
            on: false
            Row {
                anchors.centerIn: parent
                spacing: 5
                Symbol { anchors.verticalCenter: parent.verticalCenter; name: "waveform"; size: 15; color: parent.parent.contentColor }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Sons")
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: parent.parent.contentColor
                }
                Rectangle {
                    visible: nowModel.activeCount >= 1
                    anchors.verticalCenter: parent.verticalCenter
                    width: badge.implicitWidth + 8
                    height: 16
                    radius: 6
                    color: nowModel.amber
                    Text {
                        id: badge
                        anchors.centerIn: parent
                        text: nowModel.activeCount
                        font.pixelSize: 10
                        font.weight: Font.Bold
                        color: nowModel.onAmber
                    }
                }
            }
        }
    }
    WidgetButton {
        width: tabs.tabWidth
        height: tabs.tabHeight
        enabled: nowModel.musicTab !== "inert"
        opacity: enabled ? 1 : 0.4
        accessibleName: enabled ? qsTr("Musique") : qsTr("Pas de musique dans cette ambiance")
        accessibleValue: nowModel.musicTabValue
        onClicked: nowModel.toggleMusic()
        Tab {
            anchors.fill: parent
            on: nowModel.musicTab === "on"
            Row {
                anchors.centerIn: parent
                spacing: 5
                Symbol { anchors.verticalCenter: parent.verticalCenter; name: "music.note"; size: 15; color: parent.parent.contentColor }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Musique")
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: parent.parent.contentColor
                }
            }
        }
    }
    WidgetButton {
        width: tabs.tabWidth
        height: tabs.tabHeight
        accessibleName: qsTr("Minuteur de veille")
        accessibleValue: nowModel.timerTabValue
        onClicked: nowModel.showFace("timer")
        Tab {
            anchors.fill: parent
            on: nowModel.timerSet
            Row {
                anchors.centerIn: parent
                spacing: 5
                Symbol { anchors.verticalCenter: parent.verticalCenter; name: "moon.zzz"; size: 15; color: parent.parent.contentColor }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: nowModel.timerTabText
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: parent.parent.contentColor
                }
            }
        }
    }
}
