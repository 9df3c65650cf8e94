import QtQuick
import Morivane.UI

// The "follow the system" miniature: the light window on the left half, the
// dark one on the right.
Item {
    id: split
    WindowSketch { anchors.fill: parent; dark: false }
    Item {
        x: split.width / 2
        width: split.width - x
        height: split.height
        clip: true
        WindowSketch { x: -parent.x; width: split.width; height: split.height; dark: true }
    }
}
