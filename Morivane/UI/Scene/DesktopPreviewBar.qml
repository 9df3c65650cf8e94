import QtQuick
import QtQuick.Controls
import Morivane.UI

// The whole interface of a running try-on: which scene is tried, that the
// former desktop comes back by itself, the ambiance, the seconds left, and
// the two decisions. Always drawn dark.
Item {
    id: root
    property var preview: null
    readonly property var mixer: preview ? preview.mixer : null
    readonly property bool playing: mixer ? mixer.isPlaying : false
    readonly property color ink: Theme.colors.dark("ink")
    readonly property color gray: Theme.colors.dark("gray")
    readonly property color accent: Theme.colors.dark("accent")

    Environment.interfaceClaire: false
    implicitWidth: 600
    implicitHeight: 72

    LiquidPanel {
        anchors.fill: parent
        radius: 19
    }

    // the window never takes the focus: its keys are read where they land
    Shortcut {
        sequences: [StandardKey.Cancel]
        onActivated: root.preview.revertByUser()
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        onActivated: root.preview.keep()
    }

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        x: 16
        width: parent.width - 32
        spacing: 12

        SceneImage {
            objectName: "barThumbnail"
            anchors.verticalCenter: parent.verticalCenter
            width: 74
            height: 46
            source: root.preview ? root.preview.thumbnail : ""
            shimmer: false
            Accessible.ignored: true
            RoundedClip { radius: 8 }
        }
        Column {
            id: titles
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 74 - controls.width - 2 * row.spacing
            spacing: 2
            Text {
                objectName: "barTitle"
                width: parent.width
                text: root.preview ? root.preview.title : ""
                textFormat: Text.PlainText
                font: Qt.font({ family: Theme.fonts.body.family, pixelSize: Theme.fonts.body.pixelSize,
                                weight: Font.DemiBold })
                color: root.ink
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: qsTr("l'ancien fond revient tout seul")
                textFormat: Text.PlainText
                font: Theme.fonts.meta
                color: root.gray
                // never cut: a second line when the title block is narrow
                wrapMode: Text.Wrap
            }
        }
        Row {
            id: controls
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            AbstractButton {
                id: toggle
                objectName: "ambianceToggle"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.mixer !== null
                width: 34
                height: 34
                background: Rectangle {
                    radius: 17
                    color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, 0.1)
                }
                contentItem: Icon {
                    name: root.playing ? "speaker.wave.2.fill" : "speaker.slash.fill"
                    side: 13
                    weight: Font.DemiBold
                    color: root.playing ? root.accent : root.gray
                }
                readonly property string help: root.playing ? qsTr("Couper l'ambiance pendant l'aperçu")
                                                            : qsTr("Écouter l'ambiance de la scène")
                ToolTip.text: help
                ToolTip.visible: hovered
                ToolTip.delay: 700
                Accessible.name: help
                onClicked: root.preview.toggleAmbiance()
            }
            CountdownRing {
                objectName: "countdownRing"
                anchors.verticalCenter: parent.verticalCenter
                leftSeconds: root.preview ? root.preview.secondsLeft : 0
                total: root.preview ? root.preview.total : 60
                ink: root.ink
                accent: root.accent
            }
            PillStyle {
                objectName: "revertButton"
                anchors.verticalCenter: parent.verticalCenter
                kind: PillStyle.Glass
                size: PillStyle.Regular
                focusPolicy: Qt.NoFocus
                // the application's scheme may be light: the bar's text stays light
                contentItem: Item {
                    implicitWidth: revertLabel.implicitWidth
                    implicitHeight: revertLabel.implicitHeight
                    PillLabel {
                        id: revertLabel
                        anchors.centerIn: parent
                        title: qsTr("Revenir")
                        color: root.ink
                    }
                }
                onClicked: root.preview.revertByUser()
            }
            PillStyle {
                objectName: "keepButton"
                anchors.verticalCenter: parent.verticalCenter
                kind: PillStyle.Action
                size: PillStyle.Regular
                focusPolicy: Qt.NoFocus
                contentItem: PillLabel { title: qsTr("Garder ce fond") }
                onClicked: root.preview.keep()
            }
        }
    }
}
