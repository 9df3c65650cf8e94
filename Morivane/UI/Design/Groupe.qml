import QtQuick
import Morivane.UI

// The small grouping background of settings-like lists.
Rectangle {
    radius: 12
    color: Theme.alpha(Theme.colors.primary, 0.06)
}
