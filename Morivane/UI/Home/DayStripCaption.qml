import QtQuick
import Morivane.UI

// The day strip's caption: the moment in force and when the next begins,
// small and muted, or the hovered moment in white. Its thin letters take
// an outline of their own under the strip's shadows, which alone leave them
// faint over snow or a white sky.
Text {
    property bool hovering: false
    textFormat: Text.PlainText
    font.family: Theme.fonts.meta.family
    font.pixelSize: Theme.fonts.meta.pixelSize
    font.weight: hovering ? Font.DemiBold : Theme.fonts.meta.weight
    color: hovering ? Theme.colors.overImage : Theme.colors.overImageMuted
    TextShadow { shadow: Theme.overImageShadow }
}
