import QtQuick
import QtQuick.Templates as T
import Morivane.UI

// The application's one button look: a small rounded button with a short
// text, an icon, or an icon alone (then a circle). Four kinds: the main
// action of a place, the chosen option of a set, a button on a picture and
// a secondary button. An action pill can show a progress bar inside itself.
T.AbstractButton {
    id: control

    enum Kind { Action, Chosen, Glass, Quiet }
    enum Size { Small, Regular }

    property int kind: PillStyle.Quiet
    property int size: PillStyle.Regular
    property bool iconOnly: false
    // a fraction from 0 to 1, or undefined for no bar
    property var progress: undefined

    readonly property real lightness: Environment.interfaceLightness
    readonly property bool small: size === PillStyle.Small
    readonly property real pillHeight: small ? 24 : 30
    readonly property real pillRadius: iconOnly ? pillHeight / 2 : (small ? 6 : 8)
    readonly property bool chosenFont: kind === PillStyle.Action || kind === PillStyle.Chosen
    readonly property bool hovering: hovered && enabled
    readonly property bool showsProgress: kind === PillStyle.Action && enabled && typeof progress === "number"
    readonly property real progressFraction: showsProgress ? Math.max(0, Math.min(1, progress)) : 0
    readonly property color foreground: {
        if (kind === PillStyle.Action)
            return enabled ? Theme.colors.onAccent : Theme.colors.gray
        if (kind === PillStyle.Chosen)
            return Theme.colors.onAccent
        return Theme.colors.ink
    }
    readonly property color fill: {
        switch (kind) {
        case PillStyle.Action:
            if (!enabled)
                return Theme.alpha(Theme.colors.primary, 0.09)
            if (showsProgress)
                return Theme.alpha(Theme.colors.accent, 0.45)
            return down ? Theme.colors.accentPress : Theme.colors.accent
        case PillStyle.Chosen:
            return down ? Theme.colors.accentPress : Theme.colors.accent
        case PillStyle.Glass:
            return hovering ? Theme.alpha(Theme.colors.primary, 0.12) : "transparent"
        default:
            return Theme.alpha(Theme.colors.primary, hovering ? 0.16 : 0.09)
        }
    }
    property real brightness: hovering && !showsProgress && (kind === PillStyle.Action || kind === PillStyle.Chosen) ? 0.05 : 0
    property real pressScale: down ? 0.96 : 1

    hoverEnabled: true
    implicitHeight: pillHeight
    implicitWidth: iconOnly ? pillHeight : implicitContentWidth + leftPadding + rightPadding
    topPadding: 0
    bottomPadding: 0
    leftPadding: iconOnly ? 0 : (small ? 10 : 12)
    rightPadding: leftPadding
    font: chosenFont ? (small ? Theme.fonts.font(11, Font.DemiBold) : Theme.fonts.pillChosen)
                     : (small ? Theme.fonts.font(11, Font.Medium) : Theme.fonts.pill)
    scale: pressScale
    opacity: enabled ? 1 : (kind === PillStyle.Action ? 0.65 : 0.4)

    Behavior on brightness { ThemeAnimation { token: Theme.motion.hover } }
    Behavior on pressScale { ThemeAnimation { token: Theme.motion.press } }

    // the content takes the pill's font and colour
    Binding { target: control.contentItem; property: "font"; value: control.font; when: control.contentItem !== null && control.contentItem.font !== undefined } // qmllint disable type
    Binding { target: control.contentItem; property: "color"; value: control.foreground; when: control.contentItem !== null && control.contentItem.color !== undefined } // qmllint disable type
    Binding { target: control.contentItem; property: "size"; value: control.size; when: control.contentItem !== null && control.contentItem.size !== undefined } // qmllint disable type

    background: Item {
        implicitHeight: control.pillHeight

        MorivaneGlass {
            anchors.fill: parent
            radius: control.pillRadius
            lightness: control.lightness
            active: control.kind === PillStyle.Glass
        }
        Rectangle {
            id: face
            objectName: "fill"
            anchors.fill: parent
            radius: control.pillRadius
            color: control.fill
            Behavior on color { ThemeAnimation { token: Theme.motion.hover } }

            // the bar: cut from a full-size pill so that its leading end
            // keeps the pill's rounding
            Item {
                objectName: "progressBar"
                visible: control.showsProgress
                width: parent.width * control.progressFraction
                height: parent.height
                clip: true
                Behavior on width { ThemeAnimation { token: Theme.motion.hover } }
                Rectangle {
                    width: face.width
                    height: face.height
                    radius: face.radius
                    color: Theme.colors.accent
                }
            }
        }
        Brightness { target: face; amount: control.brightness }
        GlassEdge {
            objectName: "outline"
            anchors.fill: parent
            visible: control.kind === PillStyle.Glass
            radius: control.pillRadius
            topColor: Theme.colors.mix(Qt.rgba(1, 1, 1, 0.34), Qt.rgba(1, 1, 1, 0.85), control.lightness)
            middleColor: Theme.colors.mix(Qt.rgba(1, 1, 1, 0.34 * 0.55 + 0.10 * 0.45), Qt.rgba(1, 1, 1, 0.85 * 0.55 + 0.35 * 0.45), control.lightness)
            bottomColor: Theme.colors.mix(Qt.rgba(1, 1, 1, 0.10), Qt.rgba(1, 1, 1, 0.35), control.lightness)
        }
    }
}
