import QtQuick

// The round play or pause button.
WidgetButton {
    id: play
    property real diameter: 36
    width: diameter
    height: diameter
    accessibleName: nowModel.playLabel
    onClicked: nowModel.playPause()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: nowModel.amber
        scale: play.pressed ? 0.94 : 1
        Behavior on scale { NumberAnimation { duration: 90 } }
        Symbol {
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: nowModel.playSymbol === "play.fill" ? 0.033 * play.diameter : 0
            name: nowModel.playSymbol
            // the icon font draws its glyphs smaller than the text they stand in
            size: Math.round(0.45 * play.diameter) * 1.25
            weight: Font.Bold
            color: nowModel.onAmber
        }
    }
}
