import QtQuick
import Morivane.UI

// The notices over every page, top to bottom: the engine's notice, the
// offline warning, the catalogue's wish for a newer Morivane and the
// download a scene change waits for. Always the dark glass. Clicks pass
// through to the page unless the engine's notice shows.
Item {
    id: root
    property QtObject wallpaper: null
    property QtObject catalog: null
    property QtObject connectivity: null
    readonly property alias rules: rulesModel
    readonly property color ink: Theme.colors.dark("ink")

    Environment.interfaceClaire: false
    implicitWidth: column.width
    implicitHeight: column.height

    NoticeStackModel {
        id: rulesModel
        wallpaper: root.wallpaper
        catalog: root.catalog
        connectivity: root.connectivity
    }

    // while the engine's notice shows, the stack keeps its clicks
    MouseArea {
        objectName: "clickGuard"
        x: column.x
        width: column.width
        height: column.height
        enabled: rulesModel.takesClicks
        visible: enabled
        acceptedButtons: Qt.AllButtons
    }

    component Toast: Item {
        id: toast
        property bool shown: false
        property string icon
        property string tint
        property string text
        property bool closable: false
        signal close()
        property real slide: shown ? 0 : -12
        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
        visible: shown || opacity > 0
        opacity: shown ? 1 : 0
        implicitWidth: body.implicitWidth + 16 + (closable ? 6 : 16)
        implicitHeight: body.implicitHeight + 16
        width: implicitWidth
        height: visible ? implicitHeight : 0
        Behavior on opacity { ThemeAnimation { token: Theme.motion.rise } }
        Behavior on slide { ThemeAnimation { token: Theme.motion.rise } }
        transform: Translate { y: toast.slide }

        Accessible.role: Accessible.StaticText
        Accessible.name: toast.text

        LiquidPanel {
            anchors.fill: parent
            radius: 19
        }
        Row {
            id: body
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: toast.icon
                side: 14
                color: Theme.colors.dark(toast.tint)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, 520)
                text: toast.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: Theme.fonts.body
                color: Theme.colors.dark("ink")
            }
            PillStyle {
                objectName: "closeNotice"
                visible: toast.closable
                anchors.verticalCenter: parent.verticalCenter
                kind: PillStyle.Quiet
                size: PillStyle.Small
                iconOnly: true
                Accessible.name: qsTr("Fermer le message")
                contentItem: Item {
                    implicitWidth: 11
                    implicitHeight: 11
                    Icon { anchors.centerIn: parent; name: "ic-fermer"; side: 11; color: Theme.colors.dark("ink") }
                }
                onClicked: toast.close()
            }
        }
    }

    Column {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8

        Toast {
            objectName: "noticeToast"
            shown: rulesModel.showsNotice
            icon: rulesModel.noticeIcon
            tint: rulesModel.noticeTint
            text: rulesModel.noticeText
            closable: true
            onClose: rulesModel.closeNotice()
        }
        Toast {
            objectName: "offlineToast"
            shown: rulesModel.showsOffline
            icon: "ic-info"
            tint: "gray"
            text: rulesModel.offlineText
        }
        Toast {
            objectName: "updateToast"
            shown: rulesModel.showsUpdate
            icon: "ic-telecharger"
            tint: "accent"
            text: rulesModel.updateText
        }
        Item {
            objectName: "downloadToast"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: rulesModel.showsDownload
            width: download.implicitWidth + 32
            height: visible ? download.implicitHeight + 24 : 0
            LiquidPanel {
                anchors.fill: parent
                radius: 12
            }
            Column {
                id: download
                x: 16
                y: 12
                spacing: 6
                Text {
                    text: rulesModel.downloadText
                    textFormat: Text.PlainText
                    font: Theme.fonts.meta
                    color: root.ink
                }
                Rectangle {
                    width: 220
                    height: 4
                    radius: 2
                    color: Theme.alpha(root.ink, 0.15)
                    Rectangle {
                        width: parent.width * Math.max(0, Math.min(1, rulesModel.downloadProgress))
                        height: parent.height
                        radius: 2
                        color: Theme.colors.dark("accent")
                    }
                }
            }
        }
    }
}
