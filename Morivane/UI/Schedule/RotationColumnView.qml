import QtQuick
import QtQuick.Controls
import Morivane.UI

// When the desktop's scene changes by itself, how often, from which pool,
// and the two immediate actions.
ScheduleColumnCard {
    id: root
    objectName: "rotationColumnCard"
    required property RotationColumn column

    TitleAndNote {
        width: parent.width
        title: qsTr("2 · Rotation d'œuvres")
        note: root.column.status
        noteName: "rotationStatus"
    }

    Column {
        width: parent.width
        spacing: 6
        TitleAndNote {
            width: parent.width
            title: qsTr("Changer d'œuvre")
            note: qsTr("Poser une autre scène automatiquement")
            titleFont: Theme.fonts.font(Theme.fonts.body.pixelSize, Font.Medium)
            noteFont: Theme.fonts.meta
        }
        Flow {
            width: parent.width
            spacing: 5
            Repeater {
                model: root.column.modes
                delegate: PillStyle {
                    id: modePill
                    required property var modelData
                    objectName: "mode-" + modelData.mode
                    kind: modelData.chosen ? PillStyle.Chosen : PillStyle.Quiet
                    size: PillStyle.Small
                    Accessible.name: modelData.accessibleName
                    onClicked: root.column.chooseMode(modelData.mode)
                    contentItem: PillLabel { title: modePill.modelData.label }
                }
            }
        }
    }
    ColumnDivider {}

    CompactInfoRow {
        objectName: "cadenceRow"
        visible: root.column.isInterval
        width: parent.width
        title: qsTr("Cadence")
        detail: qsTr("Intervalle entre deux scènes")
        Repeater {
            model: root.column.intervals
            delegate: PillStyle {
                id: intervalPill
                required property var modelData
                objectName: "interval-" + modelData.hours
                kind: modelData.chosen ? PillStyle.Chosen : PillStyle.Quiet
                size: PillStyle.Small
                Accessible.name: modelData.label
                onClicked: root.column.chooseInterval(modelData.hours)
                contentItem: PillLabel { title: intervalPill.modelData.label }
            }
        }
    }
    ColumnDivider { visible: root.column.isInterval }

    Item {
        objectName: "keepRow"
        visible: root.column.isOff
        width: parent.width
        implicitHeight: Math.max(28, keepText.implicitHeight, random.implicitHeight)
        Text {
            id: keepText
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - random.width - 16
            text: qsTr("L'œuvre actuelle reste sur ton bureau et vit au rythme du soleil.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: Theme.fonts.meta
            color: Theme.colors.gray
        }
        PillStyle {
            id: random
            objectName: "randomPose"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            kind: PillStyle.Quiet
            size: PillStyle.Small
            enabled: root.column.canPoseRandom
            Accessible.name: qsTr("Au hasard")
            onClicked: root.column.poseRandom()
            contentItem: PillLabel { title: qsTr("Au hasard") }
        }
    }

    CompactInfoRow {
        objectName: "poolRow"
        visible: !root.column.isOff
        width: parent.width
        title: qsTr("Puiser dans")
        detail: root.column.poolNote
        AbstractButton {
            id: poolButton
            objectName: "poolMenu"
            anchors.verticalCenter: parent.verticalCenter
            implicitHeight: 24
            implicitWidth: poolLabel.implicitWidth + 20
            hoverEnabled: true
            Accessible.role: Accessible.ButtonMenu
            Accessible.name: root.column.poolTitle
            onClicked: poolMenu.popup(poolButton, 0, poolButton.height + 4)
            background: Rectangle {
                radius: 6
                color: Theme.alpha(Theme.colors.primary, poolButton.hovered ? 0.14 : 0.09)
            }
            contentItem: Item {
                Row {
                    id: poolLabel
                    anchors.centerIn: parent
                    spacing: 4
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.column.poolTitle
                        textFormat: Text.PlainText
                        font.family: Theme.fonts.meta.family
                        font.pixelSize: Theme.fonts.meta.pixelSize
                        font.weight: Font.DemiBold
                        color: Theme.colors.ink
                    }
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "ic-chevron"
                        side: 11
                        color: Theme.colors.ink
                    }
                }
            }
            PoolMenu {
                id: poolMenu
                column: root.column
            }
        }
        PillStyle {
            objectName: "nextScene"
            anchors.verticalCenter: parent.verticalCenter
            kind: PillStyle.Quiet
            size: PillStyle.Small
            enabled: root.column.canRotate
            Accessible.name: qsTr("Suivante")
            onClicked: root.column.rotateNow()
            contentItem: PillLabel { title: qsTr("Suivante") }
        }
    }
}
