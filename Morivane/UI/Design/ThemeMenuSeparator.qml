import QtQuick
import QtQuick.Controls.Basic
import Morivane.UI

// The hairline between two groups of rows of a `ThemeMenu`.
MenuSeparator {
    contentItem: Rectangle {
        implicitHeight: 1
        color: Theme.colors.line
    }
}
