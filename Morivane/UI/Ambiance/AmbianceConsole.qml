import QtQuick
import QtQml
import QtQuick.Controls
import Morivane.UI

// The first row of the ambiance page's panel: the transport and the track's
// progress, the source pills (scrolling sideways when they do not fit) and
// the sleep-timer button with its menu.
Row {
    id: root
    property AudioMixer mixer
    // the source pills of the page go in here
    default property alias sourcePills: pillsHolder.data
    readonly property SleepTimerLabel timerState: timerLabel

    spacing: 12
    height: Math.max(transportAndProgress.height, 24, pills.height)

    // transportAndProgress
    Row {
        id: transportAndProgress
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        TransportControls {
            objectName: "consoleTransport"
            anchors.verticalCenter: parent.verticalCenter
            mixer: root.mixer
            playSize: 34
        }
        MusicProgress {
            id: progress
            objectName: "consoleProgress"
            anchors.verticalCenter: parent.verticalCenter
            mixer: root.mixer
            width: 158
            seekable: true
            // nothing playing nor lined up
            opacity: progress.model.hasUpcoming ? 1 : 0.35
        }
    }

    // the source pills: all the width the other two leave
    Flickable {
        id: pills
        objectName: "sourcePillsScroller"
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, root.width - transportAndProgress.width - timerButton.width - 2 * root.spacing)
        height: pillsHolder.childrenRect.height
        contentWidth: pillsHolder.childrenRect.width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Item {
            id: pillsHolder
            objectName: "sourcePillsRow"
            width: childrenRect.width
            height: childrenRect.height
        }
    }

    // timerMenu
    SleepTimerLabel {
        id: timerLabel
        mixer: root.mixer
        clock: InterfaceClock
    }
    SleepTimerChoices {
        id: choices
        mixer: root.mixer
    }
    PressStyle {
        id: timerButton
        objectName: "timerButton"
        anchors.verticalCenter: parent.verticalCenter
        hoverEnabled: true
        leftPadding: 10
        rightPadding: 10
        implicitHeight: 24
        Accessible.name: timerLabel.counting ? (timerLabel.focus ? focusWord.text + " " : "") + timerLabel.countdown : timerLabel.label
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: timerLabel.tooltip
        readonly property color ink: timerLabel.isSet ? Theme.colors.accentInk : Theme.colors.ink
        background: Rectangle {
            radius: 6
            color: timerLabel.isSet ? Theme.colors.accentSoft : Theme.alpha(Theme.colors.primary, 0.09)
        }
        contentItem: Row {
            spacing: 5
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "ic-minuteur"
                side: 12
                color: timerButton.ink
            }
            Text {
                id: focusWord
                objectName: "timerFocusWord"
                anchors.verticalCenter: parent.verticalCenter
                visible: timerLabel.counting && timerLabel.focus
                text: qsTr("Focus")
                textFormat: Text.PlainText
                font.family: Theme.fonts.caption.family
                font.pixelSize: Theme.fonts.caption.pixelSize
                font.weight: Font.DemiBold
                color: timerButton.ink
            }
            Text {
                objectName: "timerText"
                anchors.verticalCenter: parent.verticalCenter
                text: timerLabel.counting ? timerLabel.countdown : timerLabel.label
                textFormat: Text.PlainText
                font: Theme.fonts.caption
                color: timerButton.ink
            }
        }
        onClicked: timerMenu.open()

        ThemeMenu {
            id: timerMenu
            objectName: "timerMenu"
            minimumWidth: 200
            y: timerButton.height + 4
            Instantiator {
                model: choices
                delegate: MenuItem {
                    id: entry
                    required property int index
                    required property var model
                    readonly property string kind: model.kind
                    readonly property bool marked: model.checked
                    objectName: "timer." + index
                    enabled: kind === "item"
                    height: kind === "divider" ? 9 : implicitHeight
                    text: model.title
                    onTriggered: choices.trigger(index)
                    contentItem: Item {
                        implicitWidth: entry.kind === "divider" ? 0 : row.implicitWidth
                        implicitHeight: entry.kind === "divider" ? 1 : row.implicitHeight
                        Rectangle {
                            visible: entry.kind === "divider"
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width
                            height: 1
                            color: Theme.alpha(Theme.colors.primary, 0.12)
                        }
                        Row {
                            id: row
                            visible: entry.kind !== "divider"
                            spacing: 6
                            Icon {
                                name: "checkmark"
                                side: 13
                                opacity: entry.marked ? 1 : 0
                                color: Theme.colors.ink
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            Text {
                                text: entry.text
                                textFormat: Text.PlainText
                                font: entry.kind === "section" ? Theme.fonts.caption : Theme.fonts.body
                                color: entry.kind === "section" ? Theme.colors.gray : Theme.colors.ink
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                    }
                }
                onObjectAdded: (index, object) => timerMenu.insertItem(index, object)
                onObjectRemoved: (index, object) => timerMenu.removeItem(object)
            }
        }
    }
}
