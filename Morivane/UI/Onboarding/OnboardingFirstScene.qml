import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morivane.UI

// The last step: three opening scenes to pick from, and a preview of the
// picked scene's ambiance.
Column {
    id: root
    required property OnboardingModel model
    spacing: 10

    Row {
        id: tiles
        width: root.width
        spacing: 10
        readonly property real tileWidth: (width - 20) / 3
        Repeater {
            model: root.model.openingTiles
            AbstractButton {
                id: tile
                required property var modelData
                readonly property bool selected: modelData.selected
                objectName: "opening-" + modelData.id
                width: tiles.tileWidth
                implicitHeight: tileColumn.implicitHeight
                focusPolicy: Qt.NoFocus
                Accessible.role: Accessible.RadioButton
                Accessible.name: modelData.caption
                Accessible.checkable: true
                Accessible.checked: selected
                onClicked: root.model.chooseOpening(modelData.id)
                background: null
                contentItem: null

                Column {
                    id: tileColumn
                    width: tile.width
                    spacing: 5
                    Item {
                        width: parent.width
                        height: 82
                        Item {
                            anchors.fill: parent
                            Image {
                                anchors.fill: parent
                                visible: tile.modelData.image.toString() !== ""
                                source: tile.modelData.image
                                fillMode: Image.PreserveAspectCrop
                                smooth: true
                            }
                            PieceArtwork {
                                anchors.fill: parent
                                visible: tile.modelData.image.toString() === ""
                                piece: tile.modelData.piece
                                catalog: root.model.catalog
                            }
                            Rectangle {
                                anchors.fill: parent
                                gradient: Gradient {
                                    GradientStop { position: 0.5; color: "transparent" }
                                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.78) }
                                }
                            }
                            Rectangle {
                                x: 6
                                y: parent.height - height - 6
                                width: Math.min(badgeText.implicitWidth + 12, parent.width - 12)
                                height: badgeText.implicitHeight + 4
                                radius: 4
                                color: Qt.rgba(0, 0, 0, 0.58)
                                Text {
                                    id: badgeText
                                    anchors.centerIn: parent
                                    // a tight badge gives up its padding before its words
                                    width: Math.min(implicitWidth, parent.width - 6)
                                    elide: Text.ElideRight
                                    text: tile.modelData.badge
                                    textFormat: Text.PlainText
                                    font.family: Theme.fonts.body.family
                                    font.pixelSize: 9
                                    font.weight: Font.Bold
                                    color: Theme.colors.overImage
                                }
                            }
                            RoundedClip { radius: 8 }
                        }
                        SelectionRing { on: tile.selected; radius: 8 }
                    }
                    Text {
                        objectName: "openingCaption"
                        width: parent.width
                        text: tile.modelData.caption
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        font.family: Theme.fonts.body.family
                        font.pixelSize: 11
                        font.weight: tile.selected ? Font.Bold : Font.Medium
                        color: tile.selected ? Theme.colors.ink : Theme.colors.gray
                    }
                }
            }
        }
    }

    Groupe {
        objectName: "previewRow"
        width: root.width
        height: previewRow.implicitHeight + 22
        RowLayout {
            id: previewRow
            anchors.fill: parent
            anchors.margins: 11
            spacing: 12
            PillStyle {
                objectName: "previewButton"
                kind: root.model.isPlaying ? PillStyle.Chosen : PillStyle.Quiet
                size: PillStyle.Regular
                enabled: root.model.previewEnabled
                focusPolicy: Qt.NoFocus
                Accessible.name: root.model.previewTitle
                contentItem: PillLabel { title: root.model.previewTitle; icon: root.model.previewIcon }
                onClicked: root.model.pressPreview()
            }
            AudioWaveform {
                objectName: "previewWaveform"
                visible: root.model.isPlaying
                isPlaying: true
                color: Theme.colors.accent
                indicatorHeight: 12
            }
            Item { Layout.fillWidth: true }
            Text {
                text: qsTr("Coupe seule pendant tes appels")
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Layout.maximumWidth: implicitWidth
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignRight
                font: Theme.fonts.meta
                color: Theme.colors.gray
            }
        }
    }
}
