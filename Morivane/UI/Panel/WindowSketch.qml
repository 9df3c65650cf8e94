import QtQuick
import Morivane.UI

// A miniature of the gallery window in one colour scheme, filling whatever
// frame it is given; the shapes come from WindowSketchLayout.
Item {
    id: sketch
    property bool dark: false

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#2B3A67" }
            GradientStop { position: 0.5; color: "#C56B4A" }
            GradientStop { position: 1.0; color: "#E9B070" }
        }
    }
    WindowSketchLayout {
        id: layout
        frameWidth: sketch.width
        frameHeight: sketch.height
        dark: sketch.dark
        accent: Theme.colors.accent
    }
    Repeater {
        model: layout.shapes
        Rectangle {
            required property var modelData
            x: modelData.x
            y: modelData.y
            width: modelData.width
            height: modelData.height
            radius: modelData.radius
            color: modelData.color
            antialiasing: true
        }
    }
}
