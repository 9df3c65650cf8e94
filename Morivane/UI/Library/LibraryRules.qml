import QtQuick
import Morivane.UI

// The rows under the library grid: the instant of each video its still
// (and lock-screen picture) is taken from, and the folder of the copies.
Column {
    id: root
    property LibraryModel library
    padding: 8
    height: implicitHeight

    GlassRow {
        objectName: "stillRow"
        visible: root.library.hasVideo
        width: root.width - 16
        title: qsTr("Image de l'écran verrouillé, pour tes vidéos")
        note: qsTr("Le système n'anime pas l'écran verrouillé : il montre l'image prise à cet instant de la vidéo")
        Row {
            spacing: 8
            LineSlider {
                id: slider
                objectName: "stillSlider"
                anchors.verticalCenter: parent.verticalCenter
                width: 116
                value: root.library.sliderFraction
                tint: Theme.alpha(Theme.colors.primary, 0.85)
                label: qsTr("Instant de la vignette")
                valueText: root.library.thumbSecond.toFixed(1) + " s"
                onMoved: (fraction) => {
                    root.library.sliderFraction = fraction
                    // the slider set its value itself: follow the stored instant again
                    value = Qt.binding(() => root.library.sliderFraction)
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                horizontalAlignment: Text.AlignRight
                Accessible.ignored: true
                text: root.library.thumbSecondText
                textFormat: Text.PlainText
                font: Theme.fonts.caption
                color: Theme.colors.ink
            }
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Repeater {
                    model: root.library.presets
                    PillStyle {
                        id: pill
                        required property var modelData
                        objectName: "preset" + modelData.seconds
                        size: PillStyle.Small
                        kind: modelData.chosen ? PillStyle.Chosen : PillStyle.Quiet
                        contentItem: PillLabel { title: pill.modelData.title; size: PillStyle.Small }
                        onClicked: root.library.setThumbSecond(modelData.seconds)
                    }
                }
            }
        }
    }
    GlassRow {
        objectName: "folderRow"
        width: root.width - 16
        title: qsTr("Ouvrir le dossier")
        note: qsTr("les copies sont rangées dans le dossier de Morivane")
        PillStyle {
            objectName: "openFolder"
            size: PillStyle.Small
            kind: PillStyle.Quiet
            contentItem: PillLabel { title: qsTr("Ouvrir"); size: PillStyle.Small }
            onClicked: root.library.openFolder()
        }
    }
}
