import QtQuick

// A previous or next button: the symbol in a 30 × 30 square that takes taps.
WidgetButton {
    id: skip
    property string symbol
    width: 30
    height: 30
    opacity: enabled ? 1 : 0.35
    Symbol {
        anchors.centerIn: parent
        name: skip.symbol
        size: 18
        weight: Font.DemiBold
        color: nowModel.ink
        opacity: skip.pressed ? 0.6 : 1
    }
}
