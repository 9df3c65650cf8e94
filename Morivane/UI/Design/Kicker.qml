import QtQuick
import Morivane.UI

// The small spaced-out line above a page's title.
KickerText {
    font.letterSpacing: 1.4
    color: Theme.colors.gray
}
