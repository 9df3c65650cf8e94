import QtQuick
import Morivane.UI

// The darkening veil laid over images under captions.
Rectangle {
    gradient: Gradient {
        GradientStop { position: Theme.colors.veil[0].position; color: Theme.colors.veil[0].color }
        GradientStop { position: Theme.colors.veil[1].position; color: Theme.colors.veil[1].color }
        GradientStop { position: Theme.colors.veil[2].position; color: Theme.colors.veil[2].color }
    }
}
