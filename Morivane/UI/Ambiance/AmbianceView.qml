import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import Morivane.UI

// The sound studio: the page of the gallery's "ambiance" destination, laid
// over the gallery's scene. Near the bottom the hero header says what
// plays; under it a glass panel holds the console bar, the source pills and
// the two studio columns. In full-frame mode only the scene shows and a
// click anywhere brings the page back. The page stores nothing.
Item {
    id: root
    // the services, handed in by the gallery
    property AudioMixer mixer
    property AudioLibrary library
    property WallpaperService wallpaper
    property Catalog catalog
    // opens pages by name: the scene line's "piece:<id>"
    property PageNavigation navigation
    readonly property AmbianceModel model: page
    readonly property bool fullFrame: Environment.contemplation
    // the whole window over the scene; otherwise the gallery's glass card,
    // which keeps the header's and the edges' room already
    property bool fullBleed: true

    // the studio's parts, for the tests and the tour
    readonly property AmbianceSources sources: pills.sources
    readonly property StudioColumns studio: studioColumns
    readonly property AmbianceDialogs dialogs: dialogHolder

    AmbianceModel {
        id: page
        mixer: root.mixer
        library: root.library
        wallpaper: root.wallpaper
        catalog: root.catalog
        navigation: root.navigation
    }

    // the back layer: any part of the page no control covers
    MouseArea {
        objectName: "background"
        anchors.fill: parent
        Accessible.role: Accessible.Button
        Accessible.name: page.backgroundHint(root.fullFrame)
        Accessible.description: page.backgroundHint(root.fullFrame)
        onClicked: {
            if (!page.endTextEditing(root.Window.window))
                root.Environment.requestContemplation(!root.fullFrame)
        }
    }

    // the front layer, gone in full frame: a fade, and a slide from the bottom
    // unless the desktop asks for less motion
    Item {
        id: front
        objectName: "front"
        anchors.fill: parent
        anchors.topMargin: root.fullBleed ? 52 : 0
        anchors.leftMargin: root.fullBleed ? 8 : 0
        anchors.rightMargin: root.fullBleed ? 8 : 0
        anchors.bottomMargin: root.fullBleed ? 8 : 0
        visible: opacity > 0
        opacity: root.fullFrame ? 0 : 1
        property real drop: root.fullFrame && !Theme.reduceMotion ? height : 0
        transform: Translate { y: front.drop }
        Behavior on opacity { ThemeAnimation { token: Theme.motion.spring(0.28) } }
        Behavior on drop { ThemeAnimation { token: Theme.motion.spring(0.28) } }

        ColumnLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            spacing: 12

            // heroHeader
            Column {
                id: hero
                objectName: "hero"
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                spacing: 4

                // the scene line: the posted scene opens its page
                PressStyle {
                    id: sceneLine
                    objectName: "sceneLine"
                    enabled: page.scenePieceID !== ""
                    hoverEnabled: enabled
                    Accessible.role: enabled ? Accessible.Button : Accessible.StaticText
                    Accessible.name: page.sceneLine
                    ToolTip.visible: hovered && page.sceneHelp !== ""
                    ToolTip.delay: 600
                    ToolTip.text: page.sceneHelp
                    onClicked: page.openScene()
                    contentItem: Row {
                        spacing: 5
                        TextShadow { shadow: Theme.overImageShadow; outer: Theme.overImageShadowWide }
                        KickerText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: page.sceneLine
                            maximumLineCount: 1
                            color: Theme.colors.overImageMuted
                        }
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: sceneLine.enabled
                            name: "ic-chevron-droit"
                            side: 9
                            color: Theme.colors.overImageMuted
                        }
                    }
                }

                // the title line
                Row {
                    spacing: 10
                    width: parent.width
                    Text {
                        id: title
                        objectName: "titleLine"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, parent.width - 20)
                        text: page.titleLine
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        TextShadow { shadow: Theme.overImageShadow; outer: Theme.overImageShadowWide }
                        font: Qt.font({ family: Theme.fonts.pageTitle.family, pixelSize: Theme.fonts.pageTitle.pixelSize,
                                        weight: Theme.fonts.pageTitle.weight, letterSpacing: -0.6 })
                        color: Theme.colors.overImage
                    }
                    AudioWaveform {
                        objectName: "heroWaveform"
                        anchors.verticalCenter: parent.verticalCenter
                        isPlaying: root.mixer ? root.mixer.isPlaying : false
                        color: Theme.colors.accent
                        indicatorHeight: 16
                    }
                }

                // heroSoundsSummary
                Text {
                    objectName: "summaryLine"
                    width: parent.width
                    text: page.summary
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font: Theme.fonts.body
                    color: Theme.colors.overImageMuted
                    TextShadow { shadow: Theme.overImageShadow; outer: Theme.overImageShadowWide }
                }
            }

            // bottomVerrePanel
            Cascade {
                id: panelCascade
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                index: 0
                distance: 12
                animation: Theme.motion.out(0.24)

                LiquidPanel {
                    objectName: "panel"
                    width: panelCascade.width
                    implicitHeight: body.implicitHeight + 32
                    radius: 19

                    Column {
                        id: body
                        x: 20; y: 16
                        width: parent.width - 40
                        spacing: 12

                        // a sound or a track in the catalogue: the studio
                        AmbianceConsole {
                            id: console_
                            objectName: "console"
                            visible: page.panel === "content"
                            width: parent.width
                            mixer: root.mixer
                            SourcePills {
                                id: pills
                                objectName: "sourcePills"
                                page: root.model
                            }
                        }
                        Rectangle {
                            visible: page.panel === "content"
                            width: parent.width
                            height: 1
                            color: Theme.alpha(Theme.colors.primary, 0.10)
                        }
                        // the music column beside the sounds column
                        StudioColumns {
                            id: studioColumns
                            objectName: "studioColumns"
                            visible: page.panel === "content"
                            width: parent.width
                            page: root.model
                        }

                        // either catalogue still loading
                        Item {
                            objectName: "loading"
                            visible: page.panel === "loading"
                            width: parent.width
                            height: 230
                            clip: true
                            Rectangle {
                                anchors.fill: parent
                                radius: 12
                                color: Theme.alpha(Theme.colors.primary, 0.04)
                            }
                            Shimmer { anchors.fill: parent }
                        }

                        // nothing to offer
                        EmptyState {
                            objectName: "empty"
                            visible: page.panel === "empty"
                            width: parent.width
                            icon: "ic-son"
                            title: qsTr("Pas de sons pour l'instant")
                            text: page.emptyText
                            PillStyle {
                                objectName: "retryButton"
                                kind: PillStyle.Action
                                size: PillStyle.Regular
                                contentItem: PillLabel { title: qsTr("Réessayer") }
                                onClicked: page.retry()
                            }
                        }
                    }
                }
            }
        }
    }

    AmbianceDialogs {
        id: dialogHolder
        objectName: "dialogs"
        anchors.fill: parent
        page: root.model
        sources: pills.sources
    }
}
