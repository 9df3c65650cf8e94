import QtQuick
import QtQuick.Shapes

// The lantern glyph of the title row, drawn at 14 × 15.
Shape {
    id: lantern
    property color color
    width: 14
    height: 15
    // drawn four times larger and scaled down for its smooth edges: a
    // multisampled layer warns where the driver lacks that sample count
    layer.enabled: true
    layer.textureSize: Qt.size(width * 4, height * 4)
    layer.mipmap: true
    layer.smooth: true
    Accessible.ignored: true

    // the ring it hangs by
    ShapePath {
        strokeColor: lantern.color
        strokeWidth: 1.2
        fillColor: "transparent"
        startX: 5; startY: 2.2
        PathArc { x: 9; y: 2.2; radiusX: 2; radiusY: 1.8 }
    }
    // the cap
    ShapePath {
        strokeColor: "transparent"
        fillColor: lantern.color
        startX: 3; startY: 4.6
        PathLine { x: 11; y: 4.6 }
        PathLine { x: 12.2; y: 3.4 }
        PathLine { x: 1.8; y: 3.4 }
        PathLine { x: 3; y: 4.6 }
    }
    // the glass, with its flame showing through
    ShapePath {
        strokeColor: lantern.color
        strokeWidth: 1.3
        fillColor: Qt.rgba(lantern.color.r, lantern.color.g, lantern.color.b, 0.28)
        startX: 3.4; startY: 5.2
        PathLine { x: 10.6; y: 5.2 }
        PathLine { x: 11.4; y: 12.2 }
        PathLine { x: 2.6; y: 12.2 }
        PathLine { x: 3.4; y: 5.2 }
    }
    ShapePath {
        strokeColor: "transparent"
        fillColor: lantern.color
        startX: 7; startY: 6.6
        PathQuad { x: 8.3; y: 9.6; controlX: 8.6; controlY: 8.2 }
        PathQuad { x: 5.7; y: 9.6; controlX: 7; controlY: 11 }
        PathQuad { x: 7; y: 6.6; controlX: 5.4; controlY: 8.2 }
    }
    // the base
    ShapePath {
        strokeColor: "transparent"
        fillColor: lantern.color
        startX: 1.8; startY: 12.6
        PathLine { x: 12.2; y: 12.6 }
        PathLine { x: 11.2; y: 14.6 }
        PathLine { x: 2.8; y: 14.6 }
        PathLine { x: 1.8; y: 12.6 }
    }
}
