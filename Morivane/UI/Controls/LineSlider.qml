import QtQuick
import QtQuick.Templates as T
import Morivane.UI

// The application's slider for a level from 0 to 1: a thin track, the
// filled part and a small white thumb. A click or drag anywhere sets the
// level, the arrow keys step it by 0.05 once it has the focus, and the
// assistive actions do the same. `moved` tells each change it makes.
T.Control {
    id: root
    property real value: 0
    property bool onImage: false
    // the filled part's colour; unset: white on an image, else the accent
    property var tint: undefined
    property string label
    // read out in place of the percentage when set
    property var valueText: undefined
    signal moved(real value)
    // the range the assistive value interface reads
    readonly property real from: 0
    readonly property real to: 1
    readonly property real stepSize: SliderMath.step

    readonly property bool hovering: mouse.containsMouse
    readonly property bool dragging: mouse.pressed
    property bool keyboard: false
    readonly property bool active: hovering || dragging
    readonly property real travel: SliderMath.travel(width)
    readonly property real thumbX: SliderMath.thumbX(value, width)
    readonly property real fillWidth: SliderMath.fillWidth(value, width)
    readonly property bool ringShown: SliderMath.ringVisible(activeFocus, keyboard, visualFocus)
    readonly property color trackColor: onImage ? Qt.rgba(1, 1, 1, 0.24) : Theme.alpha(Theme.colors.primary, 0.22)
    readonly property color fillColor: tint !== undefined ? tint : (onImage ? Qt.rgba(1, 1, 1, 0.92) : Theme.colors.accent)
    // a press jumps the thumb with a short animation; a drag follows the pointer
    property bool jumping: false

    implicitWidth: 120
    implicitHeight: 16
    focusPolicy: Qt.StrongFocus
    hoverEnabled: false
    opacity: enabled ? 1 : 0.4

    function setLevel(level) {
        if (level === value)
            return
        value = level
        moved(level)
    }

    Accessible.role: Accessible.Slider
    Accessible.name: label
    Accessible.description: valueText !== undefined ? valueText : SliderMath.percentText(value)
    Accessible.onIncreaseAction: setLevel(SliderMath.accessibleStep(value, true))
    Accessible.onDecreaseAction: setLevel(SliderMath.accessibleStep(value, false))

    Keys.onPressed: (event) => {
        let raise
        switch (event.key) {
        case Qt.Key_Right: case Qt.Key_Up: raise = true; break
        case Qt.Key_Left: case Qt.Key_Down: raise = false; break
        default: return
        }
        keyboard = true
        setLevel(SliderMath.arrowStep(value, raise))
        event.accepted = true
    }

    contentItem: Item {
        property real thickness: SliderMath.thickness(root.active)
        Behavior on thickness { NumberAnimation { duration: Theme.reduceMotion ? 0 : 140; easing.type: Easing.OutCubic } }

        Rectangle {
            objectName: "track"
            width: parent.width
            height: parent.thickness
            radius: height / 2
            anchors.verticalCenter: parent.verticalCenter
            color: root.trackColor
        }
        Rectangle {
            objectName: "fill"
            width: root.fillWidth
            height: parent.thickness
            radius: height / 2
            anchors.verticalCenter: parent.verticalCenter
            color: root.fillColor
            Behavior on width { enabled: root.jumping; NumberAnimation { duration: Theme.reduceMotion ? 0 : 140; easing.type: Easing.OutCubic } }
        }
        Item {
            objectName: "thumb"
            x: root.thumbX
            width: 11
            height: 11
            anchors.verticalCenter: parent.verticalCenter
            scale: root.active ? 1.15 : 1
            Behavior on scale { NumberAnimation { duration: Theme.reduceMotion ? 0 : 140; easing.type: Easing.OutCubic } }
            Behavior on x { enabled: root.jumping; NumberAnimation { duration: Theme.reduceMotion ? 0 : 140; easing.type: Easing.OutCubic } }
            // the shadow: black at 28 %, one pixel down
            Rectangle {
                y: 1
                width: parent.width
                height: parent.height
                radius: width / 2
                color: Qt.rgba(0, 0, 0, 0.28)
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "white"
                border.width: 0.75
                border.color: Qt.rgba(0, 0, 0, root.onImage ? 0.10 : 0.16)
            }
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: root.enabled
        hoverEnabled: true
        preventStealing: true
        onPressed: (event) => {
            root.keyboard = false
            root.jumping = true
            root.setLevel(SliderMath.levelAt(event.x, root.width))
            if (root.focusPolicy & Qt.ClickFocus)
                root.forceActiveFocus(Qt.MouseFocusReason)
        }
        onPositionChanged: (event) => {
            if (!pressed)
                return
            root.jumping = false
            root.keyboard = false
            root.setLevel(SliderMath.levelAt(event.x, root.width))
        }
        onReleased: root.jumping = false
        onCanceled: root.jumping = false
    }

    // the focus ring, 3 pixels outside the control
    Rectangle {
        objectName: "ring"
        x: -3
        y: -3
        width: root.width + 6
        height: root.height + 6
        radius: height / 2
        color: "transparent"
        border.width: 2
        border.color: Theme.colors.accent
        opacity: root.ringShown ? 1 : 0
        enabled: false
    }
}
