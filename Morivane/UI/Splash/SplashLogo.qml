import QtQuick
import QtQuick.Shapes
import Morivane.UI

// The lantern of the splash; its lamp lights with `lamp` (0 to 1).
Item {
    id: root
    property real lamp: 0
    Accessible.ignored: true

    ShadowedImage {
        anchors.fill: parent
        source: "qrc:/morivane/splash/SplashLanterne.svg"
        brightness: -0.07 * (1 - root.lamp)
        shadows: root.lamp > 0 ? [{ color: Qt.rgba(1, 0.7, 0.35, 0.5 * root.lamp), radius: 22 * root.lamp, y: 0 }] : []
    }
    Image {
        anchors.fill: parent
        source: "qrc:/morivane/splash/SplashLanterneHalo.svg"
        sourceSize: Qt.size(width, height)
        smooth: true
        opacity: root.lamp
    }
    Shape {
        anchors.fill: parent
        opacity: 0.8 * root.lamp
        visible: root.lamp > 0
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: root.width / 2; centerY: root.height / 2; centerRadius: 46
                focalX: centerX; focalY: centerY
                GradientStop { position: 0; color: Qt.rgba(1, 0.98, 0.9, 1) }
                GradientStop { position: 0.45; color: Qt.rgba(1, 0.88, 0.62, 0.55) }
                GradientStop { position: 1; color: Qt.rgba(1, 0.88, 0.62, 0) }
            }
            startX: root.width / 2 - 46; startY: root.height / 2
            PathArc { x: root.width / 2 + 46; y: root.height / 2; radiusX: 46; radiusY: 46 }
            PathArc { x: root.width / 2 - 46; y: root.height / 2; radiusX: 46; radiusY: 46 }
        }
    }
}
