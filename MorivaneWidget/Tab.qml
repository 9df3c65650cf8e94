import QtQuick

// One tab of the tab row, or a timer choice: amber when highlighted, a dark
// glass otherwise.
Rectangle {
    id: tab
    property bool on: false
    radius: 8
    color: on ? nowModel.amber : Qt.rgba(0, 0, 0, 0.36)
    border.width: 0.5
    border.color: on ? "transparent" : Qt.rgba(nowModel.ink.r, nowModel.ink.g, nowModel.ink.b, 0.22)
    readonly property color contentColor: on ? nowModel.onAmber : nowModel.ink
}
