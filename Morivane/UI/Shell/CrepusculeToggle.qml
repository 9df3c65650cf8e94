import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Morivane.UI

// The light/dark switch: a tiny landscape in a glass capsule, day in the
// light interface, night in the dark one. A click writes the appearance
// setting; the sun, the colours, the moon and the stars then move.
PressStyle {
    id: control
    readonly property bool clair: Environment.interfaceClaire
    readonly property bool night: rules.night
    readonly property bool reduceMotion: Theme.reduceMotion
    readonly property alias rules: rulesModel
    // the next change of scheme came from this click: the sun and the
    // colours follow the click's curve; a change made elsewhere jumps
    property bool fromClick: false

    implicitWidth: 70
    implicitHeight: 34
    padding: 0

    Accessible.role: Accessible.CheckBox
    Accessible.name: rules.accessibleName
    Accessible.description: rules.accessibleValue
    Accessible.checkable: true
    Accessible.checked: night
    ToolTip.visible: hovered
    ToolTip.delay: 700
    ToolTip.text: rules.help
    hoverEnabled: true

    CrepusculeToggleModel {
        id: rulesModel
        appearance: Theme.appearance
        clair: control.clair
    }
    Timer {
        id: clickWindow
        interval: 750
        onTriggered: control.fromClick = false
    }
    component Oval: Shape {
        id: oval
        property color color
        ShapePath {
            strokeWidth: -1
            fillColor: oval.color
            startX: 0; startY: oval.height / 2
            PathArc { x: oval.width; y: oval.height / 2; radiusX: oval.width / 2; radiusY: oval.height / 2 }
            PathArc { x: 0; y: oval.height / 2; radiusX: oval.width / 2; radiusY: oval.height / 2 }
        }
    }


    onClicked: {
        fromClick = !reduceMotion
        clickWindow.restart()
        rules.click()
    }

    background: LiquidPanel {
        radius: 17
    }

    contentItem: Item {
        implicitWidth: 70
        implicitHeight: 34

        Item {
            id: frame
            width: 62
            height: 26
            anchors.centerIn: parent

            Item {
                id: landscape
                objectName: "landscape"
                width: 132
                height: 56
                anchors.centerIn: parent
                scale: 62 / 132
                Accessible.ignored: true
                layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
                layer.smooth: true
                layer.effect: ShaderEffect {
                    property size size: Qt.size(landscape.width, landscape.height)
                    fragmentShader: "qrc:/morivane/shaders/capsule.frag.qsb"
                }

                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0; color: control.night ? Theme.colorFromHex(0x14123A) : Theme.colorFromHex(0x7FB6E8); Behavior on color { ColorAnimation { duration: control.fromClick ? 700 : 0; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.5, 0, 0.3, 1, 1, 1] } } }
                        GradientStop { position: 1; color: control.night ? Theme.colorFromHex(0x3A2C64) : Theme.colorFromHex(0xCFE4F3); Behavior on color { ColorAnimation { duration: control.fromClick ? 700 : 0; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.5, 0, 0.3, 1, 1, 1] } } }
                    }
                }

                Repeater {
                    model: 6
                    Rectangle {
                        id: star
                        objectName: "star" + index
                        required property int index
                        readonly property point spot: control.rules.spots[index]
                        readonly property bool on: control.night
                        readonly property bool twinkle: !control.reduceMotion
                        property real value: 0.9
                        property real shown: on ? 1 : 0
                        Behavior on shown { NumberAnimation { duration: control.reduceMotion ? 0 : 400; easing.type: Easing.OutCubic } }
                        x: spot.x
                        y: spot.y
                        width: 2
                        height: 2
                        radius: 1
                        color: "white"
                        opacity: value * shown

                        onOnChanged: {
                            keyframes.stop()
                            if (twinkle && on) {
                                value = 0
                                keyframes.start()
                            } else {
                                value = 0.9
                            }
                        }
                        SequentialAnimation {
                            id: keyframes
                            PauseAnimation { duration: 1000 * control.rules.starDelay(star.index) }
                            NumberAnimation { target: star; property: "value"; to: 0.9; duration: 400; easing.type: Easing.InOutCubic }
                            NumberAnimation { target: star; property: "value"; to: 0.25; duration: 1000 * control.rules.starBeat(star.index); easing.type: Easing.InOutCubic }
                            NumberAnimation { target: star; property: "value"; to: 0.9; duration: 600; easing.type: Easing.InOutCubic }
                            NumberAnimation { target: star; property: "value"; to: 0.4; duration: 500; easing.type: Easing.InOutCubic }
                            NumberAnimation { target: star; property: "value"; to: 0.9; duration: 500; easing.type: Easing.InOutCubic }
                        }
                    }
                }

                // the sun, with its warm halo
                Item {
                    id: sun
                    objectName: "sun"
                    width: 24
                    height: 24
                    x: control.night ? 46 : 18
                    y: control.night ? 50 : 10
                    Behavior on x { NumberAnimation { duration: control.fromClick ? 700 : 0; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.5, 0, 0.3, 1, 1, 1] } }
                    Behavior on y { NumberAnimation { duration: control.fromClick ? 700 : 0; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.5, 0, 0.3, 1, 1, 1] } }
                    property color inner: control.night ? Theme.colorFromHex(0xFFB070) : Theme.colorFromHex(0xFFF6D8)
                    property color outer: control.night ? Theme.colorFromHex(0xFF6A3D) : Theme.colorFromHex(0xFFC35A)
                    Behavior on inner { ColorAnimation { duration: control.fromClick ? 700 : 0; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.5, 0, 0.3, 1, 1, 1] } }
                    Behavior on outer { ColorAnimation { duration: control.fromClick ? 700 : 0; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.5, 0, 0.3, 1, 1, 1] } }
                    Rectangle {
                        anchors.centerIn: parent
                        width: 40; height: 40; radius: 20
                        gradient: null
                        color: "transparent"
                        Shape {
                            anchors.fill: parent
                            ShapePath {
                                strokeWidth: -1
                                fillGradient: RadialGradient {
                                    centerX: 20; centerY: 20; centerRadius: 20; focalX: 20; focalY: 20
                                    GradientStop { position: 0.5; color: Theme.alpha(Theme.colorFromHex(0xFFBE5A), 0.6) }
                                    GradientStop { position: 1; color: Theme.alpha(Theme.colorFromHex(0xFFBE5A), 0) }
                                }
                                startX: 0; startY: 20
                                PathArc { x: 40; y: 20; radiusX: 20; radiusY: 20 }
                                PathArc { x: 0; y: 20; radiusX: 20; radiusY: 20 }
                            }
                        }
                    }
                    Shape {
                        anchors.fill: parent
                        ShapePath {
                            strokeWidth: -1
                            fillGradient: RadialGradient {
                                centerX: 12; centerY: 12; centerRadius: 12; focalX: 12; focalY: 12
                                GradientStop { position: 0; color: sun.inner }
                                GradientStop { position: 1; color: sun.outer }
                            }
                            startX: 0; startY: 12
                            PathArc { x: 24; y: 12; radiusX: 12; radiusY: 12 }
                            PathArc { x: 0; y: 12; radiusX: 12; radiusY: 12 }
                        }
                    }
                }

                // the moon rises on its own, a little after the sun sets
                Item {
                    id: moon
                    objectName: "moon"
                    width: 20
                    height: 20
                    x: 92
                    y: control.night ? 10 : 46
                    Behavior on y {
                        enabled: !control.reduceMotion
                        SequentialAnimation {
                            PauseAnimation { duration: 150 }
                            NumberAnimation { duration: 700; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.3, 0, 0.2, 1, 1, 1] }
                        }
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        width: 30; height: 30; radius: 15
                        color: Theme.alpha(Theme.colorFromHex(0xFFFFF0), 0.18)
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 10
                        color: Theme.colorFromHex(0xF3F0E6)
                    }
                }

                Oval {
                    x: -14; y: 32; width: 90; height: 34
                    color: control.night ? Theme.colorFromHex(0x241F42) : Theme.colorFromHex(0x5F8F5A)
                    Behavior on color { ColorAnimation { duration: control.fromClick ? 700 : 0; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.5, 0, 0.3, 1, 1, 1] } }
                }
                Oval {
                    x: 52; y: 36; width: 100; height: 34
                    color: control.night ? Theme.colorFromHex(0x1B1735) : Theme.colorFromHex(0x4C7A4A)
                    Behavior on color { ColorAnimation { duration: control.fromClick ? 700 : 0; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.5, 0, 0.3, 1, 1, 1] } }
                }
            }
        }
    }
}
