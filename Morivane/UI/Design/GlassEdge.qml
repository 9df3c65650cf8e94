import QtQuick
import Morivane.UI

// A one-pixel line inside the border of a rounded rectangle, painted with a
// vertical gradient of three stops. Takes no mouse input. Where shaders do
// not run, a plain line in the middle stop's colour.
Item {
    id: root
    property real radius: 0
    property color topColor
    property color middleColor
    property color bottomColor
    property real middleAt: 0.45
    enabled: false

    // Only the bands along the border are shaded (the line and its rounded
    // corners lie inside them): a panel's whole surface would cost a
    // software renderer a full pass every frame for a one-pixel line.
    readonly property real band: Math.min(Math.ceil(Math.min(radius, Math.min(width, height) / 2)) + 2,
                                          Math.min(width, height) / 2)
    component EdgeBand: ShaderEffect {
        property size size: Qt.size(root.width, root.height)
        property real radius: root.radius
        property real lineWidth: 1
        property real middleAt: root.middleAt
        property color edgeTop: root.topColor
        property color edgeMiddle: root.middleColor
        property color edgeBottom: root.bottomColor
        // this band's part of the whole rectangle, in fractions of it
        property rect area: Qt.rect(x / Math.max(1, root.width), y / Math.max(1, root.height),
                                    width / Math.max(1, root.width), height / Math.max(1, root.height))
        visible: GraphicsInfo.api !== GraphicsInfo.Software && width > 0 && height > 0
        fragmentShader: "qrc:/morivane/shaders/glassEdge.frag.qsb"
    }
    EdgeBand { width: root.width; height: root.band }
    EdgeBand { y: root.height - root.band; width: root.width; height: root.band }
    EdgeBand { y: root.band; width: root.band; height: root.height - 2 * root.band }
    EdgeBand { x: root.width - root.band; y: root.band; width: root.band; height: root.height - 2 * root.band }
    Rectangle {
        anchors.fill: parent
        visible: GraphicsInfo.api === GraphicsInfo.Software
        radius: root.radius
        color: "transparent"
        border.width: 1
        border.color: root.middleColor
    }
}
