import QtQuick
import QtQuick.Templates as T
import Morivane.UI

// A button whose label shrinks to 94 % and dims to 85 % while held down.
// It adds no background, padding or colour.
T.AbstractButton {
    id: control
    padding: 0
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    property real labelScale: down ? 0.94 : 1
    property real labelOpacity: down ? 0.85 : 1
    Behavior on labelScale { ThemeAnimation { token: Theme.motion.press } }
    Behavior on labelOpacity { ThemeAnimation { token: Theme.motion.press } }

    Binding { target: control.contentItem; property: "scale"; value: control.labelScale; when: control.contentItem !== null }
    Binding { target: control.contentItem; property: "opacity"; value: control.labelOpacity; when: control.contentItem !== null }
}
