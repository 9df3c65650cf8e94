import QtQuick
import QtQuick.Controls
import Morivane.UI

// The caption's pill buttons: pose the scene shown, or, for the scene on
// the desktop, listen to its ambiance (or pause it) and open what plays.
Row {
    id: root
    property var piece
    signal pageRequested(string page)
    spacing: 8

    HomeActionsModel {
        id: actions
        piece: root.piece
        catalog: AppServices.catalog
        wallpaper: AppServices.wallpaper
        mixer: AppServices.mixer
    }

    PillStyle {
        objectName: "poseButton"
        visible: !actions.onDesktop
        kind: PillStyle.Action
        size: PillStyle.Regular
        enabled: actions.poseEnabled
        contentItem: PillLabel { title: qsTr("Mettre en fond d'écran") }
        ToolTip.text: actions.poseTooltip
        ToolTip.visible: hovered
        ToolTip.delay: 700
        onClicked: actions.pose()
    }
    PillStyle {
        id: soundPill
        objectName: "soundButton"
        visible: actions.onDesktop
        kind: actions.playable ? PillStyle.Action : PillStyle.Glass
        size: PillStyle.Regular
        enabled: actions.playable
        contentItem: Row {
            spacing: 6
            // the level bars while the ambiance plays, else the play mark
            AudioWaveform {
                anchors.verticalCenter: parent.verticalCenter
                visible: actions.playing
                isPlaying: actions.playing
                indicatorHeight: 12
                color: soundPill.foreground
            }
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                visible: !actions.playing
                name: "ic-lecture"
                side: 12
                color: soundPill.foreground
            }
            PillLabel {
                anchors.verticalCenter: parent.verticalCenter
                title: actions.soundTitle
                font: soundPill.font
                color: soundPill.foreground
            }
        }
        ToolTip.text: actions.soundTooltip
        ToolTip.visible: hovered
        ToolTip.delay: 700
        onClicked: actions.pressSound()
    }
    PillStyle {
        id: linkPill
        objectName: "ambianceLink"
        visible: actions.showsLink
        kind: PillStyle.Glass
        size: PillStyle.Regular
        contentItem: Row {
            spacing: 5
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, 180)
                text: actions.linkText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: linkPill.font
                color: linkPill.foreground
            }
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "ic-chevron-droit"
                side: 10
                color: linkPill.foreground
            }
        }
        ToolTip.text: qsTr("Régler la musique et les sons dans Ambiance")
        ToolTip.visible: hovered
        ToolTip.delay: 700
        onClicked: root.pageRequested("ambiance")
    }
}
