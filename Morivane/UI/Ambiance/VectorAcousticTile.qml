import QtQuick
import QtQuick.Controls
import Morivane.UI

// One sound of the studio: its symbol, title and second line; when it plays,
// its level as a tinted bar and a percentage. A click toggles it; a drag
// sideways sets its level from the pointer, in steps of 5 %.
Item {
    id: root
    property string soundID
    property string title
    property string symbol
    property bool on: false
    property real volume: 0
    // "preparing", "unavailable" or "ready"
    property string soundState: "ready"
    property string subtitle
    signal toggle()
    signal volumeChange(real level)

    readonly property bool hovering: hover.hovered
    property bool isDragging: false
    readonly property real w: Math.max(width, 1)
    objectName: "acousticTile"
    height: 50
    opacity: soundState === "unavailable" ? 0.5 : 1

    Accessible.role: Accessible.Button
    Accessible.name: title
    // a button has no value of its own to read out: the description carries it
    Accessible.description: accessibleValue
    Accessible.selected: on
    Accessible.onPressAction: root.toggle()
    readonly property string accessibleValue: AcousticTileMath.accessibleValue(on, volume)
    readonly property string help: AcousticTileMath.help(on, title)

    Item {
        id: face
        anchors.fill: parent
        RoundedClip { radius: 10 }

        Rectangle {
            anchors.fill: parent
            color: root.on ? Theme.alpha(Theme.colors.accent, root.hovering ? 0.12 : 0.08)
                           : Theme.alpha(Theme.colors.primary, root.hovering ? 0.095 : 0.055)
        }
        Rectangle {
            objectName: "levelBar"
            visible: root.on
            width: AcousticTileMath.barWidth(root.volume, root.w)
            height: parent.height
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Theme.alpha(Theme.colors.accent, 0.28) }
                GradientStop { position: 1; color: Theme.alpha(Theme.colors.accent, 0.11) }
            }
        }
        Row {
            id: content
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 28
                radius: 7
                color: root.on ? Theme.colors.accent : Theme.alpha(Theme.colors.primary, 0.09)
                BusyIndicator {
                    objectName: "spinner"
                    anchors.centerIn: parent
                    visible: root.soundState === "preparing"
                    running: visible
                    width: 24
                    height: 24
                    scale: 0.6
                }
                Icon {
                    objectName: "symbol"
                    anchors.centerIn: parent
                    visible: root.soundState !== "preparing"
                    name: root.symbol
                    side: 15
                    weight: Font.DemiBold
                    color: root.on ? Theme.colors.onAccent : Theme.colors.ink
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: content.width - 28 - 2 * content.spacing - (percent.visible ? percent.width : 0)
                spacing: 1
                Text {
                    width: parent.width
                    text: root.title
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font: Theme.fonts.tileTitle
                    color: Theme.colors.ink
                }
                Text {
                    objectName: "subtitle"
                    width: parent.width
                    text: root.subtitle
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font: Theme.fonts.label
                    color: Theme.colors.gray
                }
            }
            Text {
                id: percent
                objectName: "percent"
                visible: root.on
                anchors.verticalCenter: parent.verticalCenter
                text: AcousticTileMath.percentText(root.volume)
                textFormat: Text.PlainText
                font: Theme.fonts.label
                color: Theme.colors.accentInk
            }
        }
    }
    // the accent edge of a tile that plays
    Rectangle {
        anchors.fill: parent
        visible: root.on
        radius: 10
        color: "transparent"
        border.width: 1.5
        border.color: Theme.colors.accent
    }

    // a click answers the tooltip's "Cliquer pour…": it goes until the
    // pointer comes back
    property bool clickedSinceHover: false
    HoverHandler {
        id: hover
        onHoveredChanged: if (!hovered) root.clickedSinceHover = false
    }
    ToolTip.visible: hovering && !isDragging && !clickedSinceHover
    ToolTip.delay: 700
    ToolTip.text: help

    MouseArea {
        id: pointer
        anchors.fill: parent
        preventStealing: true
        property real startX: 0
        onPressed: (mouse) => {
            startX = mouse.x
            root.isDragging = false
            root.clickedSinceHover = true
        }
        onPositionChanged: (mouse) => {
            if (!AcousticTileMath.drags(mouse.x - startX, root.isDragging))
                return
            root.isDragging = true
            root.volumeChange(AcousticTileMath.levelAt(mouse.x, root.w))
        }
        onReleased: (mouse) => {
            if (AcousticTileMath.clicks(mouse.x - startX, root.isDragging))
                root.toggle()
            root.isDragging = false
        }
        onCanceled: root.isDragging = false
    }
}
