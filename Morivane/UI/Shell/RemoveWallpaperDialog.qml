import QtQuick
import QtQuick.Window
import Morivane.UI

// The modal question before Morivane's scene leaves the desktop. It shows
// whenever a page asks `RemoveWallpaper.confirm`; "Retirer le fond" is the
// first button, the default one, and says it destroys something.
Window {
    id: dialog
    objectName: "removeWallpaperDialog"
    modality: Qt.ApplicationModal
    flags: Qt.Dialog
    title: RemoveWallpaper.confirmTitle
    visible: RemoveWallpaper.asking
    width: 440
    height: content.implicitHeight + 48
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    color: Theme.colors.bg

    onClosing: RemoveWallpaper.cancel()

    Column {
        id: content
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 10

        Text {
            width: parent.width
            text: RemoveWallpaper.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.fonts.rowTitle
            color: Theme.colors.ink
        }
        Text {
            width: parent.width
            text: RemoveWallpaper.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.fonts.body
            color: Theme.colors.gray
        }
        Item { width: 1; height: 8 }
        Row {
            anchors.right: parent.right
            spacing: 8
            layoutDirection: Qt.RightToLeft

            // given second, shown last: the first button sits on the right
            PillStyle {
                objectName: "confirmRemove"
                kind: PillStyle.Quiet
                focus: true
                Accessible.name: RemoveWallpaper.confirmTitle
                Accessible.description: qsTr("Action destructrice")
                contentItem: Item {
                    implicitWidth: confirmLabel.implicitWidth
                    implicitHeight: confirmLabel.implicitHeight
                    Text {
                        id: confirmLabel
                        anchors.centerIn: parent
                        text: RemoveWallpaper.confirmTitle
                        textFormat: Text.PlainText
                        font: Theme.fonts.pillChosen
                        color: Theme.colors.danger
                    }
                }
                onClicked: RemoveWallpaper.accept()
            }
            PillStyle {
                objectName: "cancelRemove"
                kind: PillStyle.Quiet
                contentItem: PillLabel { title: RemoveWallpaper.cancelTitle }
                onClicked: RemoveWallpaper.cancel()
            }
        }
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        onActivated: RemoveWallpaper.accept()
    }
    Shortcut {
        sequence: "Escape"
        onActivated: RemoveWallpaper.cancel()
    }
}
