import QtQuick
import Morivane.UI

// A text in the kicker style: small, semibold, spaced, upper case. The
// colour is the caller's.
Text {
    textFormat: Text.PlainText
    font.family: Theme.fonts.chip.family
    font.pixelSize: 11
    font.weight: Font.DemiBold
    font.letterSpacing: 0.6
    font.capitalization: Font.AllUppercase
}
