import QtQuick
import QtQuick.Window

// The window's edges and corners, `edge` pixels deep, that resize it
// through the window manager.
Item {
    id: root
    required property Window window
    property real edge: 6
    readonly property bool maximized: window.visibility === Window.Maximized

    component Edge: MouseArea {
        property int edges
        enabled: !root.maximized
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        onPressed: root.window.startSystemResize(edges)
    }

    Edge { x: root.edge; y: 0; width: root.width - 2 * root.edge; height: root.edge; edges: Qt.TopEdge; cursorShape: Qt.SizeVerCursor }
    Edge { x: root.edge; y: root.height - root.edge; width: root.width - 2 * root.edge; height: root.edge; edges: Qt.BottomEdge; cursorShape: Qt.SizeVerCursor }
    Edge { x: 0; y: root.edge; width: root.edge; height: root.height - 2 * root.edge; edges: Qt.LeftEdge; cursorShape: Qt.SizeHorCursor }
    Edge { x: root.width - root.edge; y: root.edge; width: root.edge; height: root.height - 2 * root.edge; edges: Qt.RightEdge; cursorShape: Qt.SizeHorCursor }
    Edge { x: 0; y: 0; width: root.edge; height: root.edge; edges: Qt.TopEdge | Qt.LeftEdge; cursorShape: Qt.SizeFDiagCursor }
    Edge { x: root.width - root.edge; y: 0; width: root.edge; height: root.edge; edges: Qt.TopEdge | Qt.RightEdge; cursorShape: Qt.SizeBDiagCursor }
    Edge { x: 0; y: root.height - root.edge; width: root.edge; height: root.edge; edges: Qt.BottomEdge | Qt.LeftEdge; cursorShape: Qt.SizeBDiagCursor }
    Edge { x: root.width - root.edge; y: root.height - root.edge; width: root.edge; height: root.edge; edges: Qt.BottomEdge | Qt.RightEdge; cursorShape: Qt.SizeFDiagCursor }
}
