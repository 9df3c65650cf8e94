import QtQuick
import QtQuick.Controls
import Morivane.UI

// The scene card: explore the scene's seasons, moments and weathers apart
// from the real sky, read what the preview shows, pin the explored state on
// the desktop or go back to the real sky.
Item {
    id: root
    property var explorer: null
    property var catalog: null
    readonly property bool isLiving: root.explorer ? root.explorer.isLiving : false
    readonly property bool hasSeries: root.explorer ? root.explorer.hasSeries : false

    implicitWidth: Math.max(header.implicitWidth, moments.visible ? moments.implicitWidth : 0,
                            weathers.visible ? weathers.implicitWidth : 0, noteRow.implicitWidth, 360) + 32
    implicitHeight: rows.implicitHeight + 32

    Groupe {
        anchors.fill: parent
    }

    Column {
        id: rows
        x: 16
        y: 16
        width: root.width - 32
        spacing: 12

        // header: what the card explores, the seasons, the real sky
        Item {
            id: header
            width: rows.width
            height: 24
            implicitWidth: kicker.implicitWidth + (spinner.visible ? spinner.width + 6 : 0) + 8
                           + seasons.implicitWidth + 6 + sky.implicitWidth
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Kicker {
                    id: kicker
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.isLiving ? qsTr("Explorer ses états") : qsTr("Sa journée")
                }
                BusyIndicator {
                    id: spinner
                    objectName: "downloadSpinner"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.explorer ? root.explorer.isDownloadingPreview : false
                    running: visible
                    width: 16
                    height: 16
                    scale: 0.75
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Row {
                    id: seasons
                    spacing: 6
                    anchors.verticalCenter: parent.verticalCenter
                    Repeater {
                        model: root.explorer ? root.explorer.seasonPills : []
                        delegate: PillStyle {
                            id: seasonPill
                            required property var modelData
                            kind: modelData.chosen ? PillStyle.Chosen : PillStyle.Quiet
                            size: PillStyle.Small
                            // the season the scene shows today in semibold
                            contentItem: Item {
                                implicitWidth: seasonTitle.implicitWidth
                                implicitHeight: seasonTitle.implicitHeight
                                Text {
                                    id: seasonTitle
                                    anchors.centerIn: parent
                                    text: seasonPill.modelData.title
                                    textFormat: Text.PlainText
                                    font: Qt.font({ family: seasonPill.font.family, pixelSize: seasonPill.font.pixelSize,
                                                    weight: seasonPill.modelData.shown ? Font.DemiBold : Font.Normal })
                                    color: seasonPill.foreground
                                }
                            }
                            Accessible.selected: modelData.chosen
                            onClicked: root.explorer.chooseSeasonWord(modelData.season)
                        }
                    }
                }
                Item {
                    id: sky
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: reset.visible ? reset.implicitWidth : liveMark.implicitWidth
                    implicitHeight: 24
                    width: implicitWidth
                    height: implicitHeight
                    PillStyle {
                        id: reset
                        objectName: "realSkyReset"
                        visible: root.explorer ? root.explorer.showsRealSkyReset : false
                        anchors.verticalCenter: parent.verticalCenter
                        kind: PillStyle.Action
                        size: PillStyle.Small
                        contentItem: Row {
                            spacing: 4
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "arrow.counterclockwise"
                                side: 10
                                weight: Font.Bold
                                color: reset.foreground
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr("Ciel réel")
                                textFormat: Text.PlainText
                                font: reset.font
                                color: reset.foreground
                            }
                        }
                        ToolTip.text: qsTr("Revenir immédiatement au soleil et à la météo réelle")
                        ToolTip.visible: hovered
                        ToolTip.delay: 700
                        onClicked: root.explorer.resetToRealSky()
                    }
                    Row {
                        id: liveMark
                        objectName: "liveMark"
                        visible: !reset.visible
                        anchors.verticalCenter: parent.verticalCenter
                        leftPadding: 8
                        rightPadding: 8
                        spacing: 5
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 6.5
                            height: 6.5
                            radius: 3.25
                            color: Theme.colors.live
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Ciel réel")
                            textFormat: Text.PlainText
                            font: Theme.fonts.label
                            color: Theme.colors.live
                        }
                    }
                }
            }
        }

        // the moments of the series
        Row {
            id: moments
            objectName: "momentsRow"
            visible: root.hasSeries
            spacing: 6
            Repeater {
                model: root.explorer ? root.explorer.momentChoices : []
                delegate: Item {
                    id: cell
                    required property var modelData
                    width: 80
                    height: 46 + 5 + 15
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.accessibleName
                    Accessible.selected: modelData.selected
                    MomentThumb {
                        x: 2
                        width: 76
                        height: 46
                        url: cell.modelData.url
                        catalog: root.catalog
                        RoundedClip { anchors.fill: parent; radius: 8 }
                    }
                    Rectangle {
                        x: 2
                        width: 76
                        height: 46
                        radius: 8
                        color: "transparent"
                        border.width: 2
                        border.color: cell.modelData.selected ? Theme.colors.accent : Theme.colors.ink
                        opacity: cell.modelData.selected || (root.explorer && root.explorer.hoveredPosition === cell.modelData.name) ? 1 : 0
                    }
                    Text {
                        objectName: "momentTitle"
                        y: 51
                        width: 80
                        height: 15
                        text: cell.modelData.title
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        font: Qt.font({ family: Theme.fonts.meta.family, pixelSize: Theme.fonts.meta.pixelSize,
                                        weight: cell.modelData.selected || cell.modelData.now ? Font.DemiBold : Font.Normal,
                                        letterSpacing: -0.2 })
                        color: cell.modelData.selected ? Theme.colors.ink : Theme.colors.gray
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: Math.round(font.pixelSize * 0.75)
                        elide: Text.ElideRight
                    }
                    HoverBrighten {}
                    MouseArea {
                        id: area
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: root.explorer.choosePosition(cell.modelData.name)
                        onContainsMouseChanged: {
                            if (containsMouse)
                                root.explorer.hoveredPosition = cell.modelData.name
                            else if (root.explorer.hoveredPosition === cell.modelData.name)
                                root.explorer.hoveredPosition = ""
                        }
                    }
                }
            }
        }

        // the weathers
        Row {
            id: weathers
            objectName: "weatherRow"
            visible: root.isLiving
            spacing: 6
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Météo")
                textFormat: Text.PlainText
                font: Theme.fonts.meta
                color: Theme.colors.gray
                rightPadding: 4
            }
            Repeater {
                model: root.explorer ? root.explorer.weatherPills : []
                delegate: PillStyle {
                    id: weatherPill
                    required property var modelData
                    anchors.verticalCenter: parent.verticalCenter
                    kind: modelData.chosen ? PillStyle.Chosen : PillStyle.Quiet
                    size: PillStyle.Small
                    contentItem: Row {
                        spacing: 4
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: weatherPill.modelData.symbol
                            side: 11
                            weight: Font.Medium
                            color: weatherPill.foreground
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: weatherPill.modelData.title
                            textFormat: Text.PlainText
                            font: weatherPill.font
                            color: weatherPill.foreground
                        }
                    }
                    Accessible.selected: modelData.chosen
                    onHoveredChanged: root.explorer.hoverWeather(modelData.weather, hovered)
                    onClicked: root.explorer.chooseWeatherWord(modelData.weather)
                }
            }
        }

        // what the preview shows, and the pin
        Item {
            id: noteRow
            width: rows.width
            height: Math.max(note.implicitHeight, pin.visible ? pin.implicitHeight : 0)
            // the card is as wide as the note on one line, beside the pin
            implicitWidth: note.implicitWidth + (pin.visible ? 6 + pin.implicitWidth : 0)
            Text {
                id: note
                objectName: "stateNote"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - (pin.visible ? pin.width + 6 : 0)
                text: root.explorer ? root.explorer.stateNote : ""
                textFormat: Text.PlainText
                font: Theme.fonts.meta
                color: Theme.colors.gray
                // cut only when the card is given less than its width
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            PillStyle {
                id: pin
                objectName: "pinButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: root.explorer ? root.explorer.pinMode !== "none" : false
                kind: root.explorer && root.explorer.pinMode === "pinned" ? PillStyle.Chosen : PillStyle.Quiet
                size: PillStyle.Small
                contentItem: PillLabel { title: root.explorer ? root.explorer.pinTitle : ""; size: PillStyle.Small }
                ToolTip.text: qsTr("Verrouiller volontairement cet état précis sur ton bureau au lieu du suivi solaire automatique")
                ToolTip.visible: hovered && root.explorer.pinMode === "pin"
                ToolTip.delay: 700
                onClicked: {
                    if (root.explorer.pinMode === "pinned")
                        root.explorer.resetToRealSky()
                    else
                        root.explorer.pin()
                }
            }
        }
    }
}
