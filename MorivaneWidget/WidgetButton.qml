import QtQuick

// A control of the widget: it takes the pointer (the rest of the window lets
// it through), runs `clicked`, and is named for accessibility.
MouseArea {
    id: button
    property bool takesPointer: enabled
    property string accessibleName
    property string accessibleValue
    property bool selected: false
    hoverEnabled: true
    cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.description: accessibleValue
    Accessible.selected: selected
    Accessible.onPressAction: button.clicked(null)
}
