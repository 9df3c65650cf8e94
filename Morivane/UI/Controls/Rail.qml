import QtQuick
import Morivane.UI

// A sideways strip of items that scrolls and pages with two arrows. The
// content fades out under an arrow while there is more to see that way,
// and an arrow shows only when it can move. Only the items in view, and a
// few beside them, are built, so a strip of thousands costs what its view
// shows; the items are alike in width. `delegate` draws one item of `items`
// (a list or a model).
Item {
    id: root
    property var items: []
    property real spacing: 12
    property real padding: 0
    property int step: 3
    property real ringRoom: 8
    property Component delegate

    readonly property real inset: padding + 4
    readonly property int count: list.count
    readonly property real railWidth: strip.width
    readonly property real contentWidth: count > 0 ? list.contentWidth + 2 * inset : 0
    readonly property real scrollMinX: -(list.contentX - list.originX)
    readonly property bool overflows: RailMath.overflows(contentWidth, railWidth)
    readonly property int visibleCount: RailMath.visibleCount(count, contentWidth, railWidth, padding, spacing)
    readonly property int index: leadingIndex()
    readonly property bool canScrollLeft: RailMath.canScrollLeft(overflows, index, scrollMinX)
    readonly property bool canScrollRight: RailMath.canScrollRight(overflows, railWidth, scrollMinX, contentWidth,
                                                                   index, count, visibleCount)
    readonly property bool moving: scroll.running
    // the strip moves, whatever moves it: the arrows, a drag or the wheel
    readonly property bool scrolling: scroll.running || list.moving || wheelTurning.running
    readonly property alias flickable: list

    implicitHeight: (list.currentItem ? list.currentItem.height : 0) + 2 * ringRoom

    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Bande de scènes")
    Accessible.description: qsTr("Flèches gauche et droite pour faire défiler")

    // the first item whose middle lies past the leading edge: one of the two
    // built where the edge falls
    function leadingIndex() {
        if (list.count === 0)
            return 0
        const edge = list.contentX
        let first = list.indexAt(edge, 1)
        if (first < 0)
            first = list.indexAt(edge + root.spacing + 1, 1)
        if (first < 0)
            return edge <= list.originX ? 0 : list.count - 1
        const lefts = [], widths = []
        for (let i = first; i < Math.min(list.count, first + 2); ++i) {
            const item = list.itemAtIndex(i)
            lefts.push(item ? item.x : 0)
            widths.push(item ? item.width : 0)
        }
        return first + RailMath.leadingIndex(lefts, widths, edge)
    }

    function move(delta) {
        const target = RailMath.moveTarget(index, delta, count, visibleCount)
        if (target < 0)
            return
        const item = list.itemAtIndex(target)
        // an item not built yet lies where its place in the row puts it
        const left = item ? item.x : list.originX + target * (list.contentWidth + root.spacing) / list.count
        const to = Math.max(list.originX, Math.min(left, list.originX + list.contentWidth - list.width))
        scroll.stop()
        if (Theme.reduceMotion) {
            list.contentX = to
            return
        }
        scroll.to = to
        scroll.start()
    }

    Item {
        id: strip
        // widened by 4 on each side, which the list's inset makes up for
        x: -4
        width: root.width + 8
        height: root.height

        Item {
            id: viewport
            anchors.fill: parent
            clip: true
            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software && (fades.leading > 0 || fades.trailing > 0)
            layer.effect: ShaderEffect {
                property real span: fades.width
                property real leading: fades.leading
                property real trailing: fades.trailing
                fragmentShader: "qrc:/morivane/shaders/edgeFade.frag.qsb"
            }

            ListView {
                id: list
                objectName: "railScroll"
                x: root.inset
                y: root.ringRoom
                width: strip.width - 2 * root.inset
                height: Math.max(0, strip.height - 2 * root.ringRoom)
                orientation: ListView.Horizontal
                spacing: root.spacing
                boundsBehavior: Flickable.StopAtBounds
                keyNavigationEnabled: false
                // the items under the insets at both ends are drawn too
                displayMarginBeginning: root.inset
                displayMarginEnd: root.inset
                model: root.items
                delegate: root.delegate

                // a wheel turned up or down scrolls sideways
                WheelHandler {
                    acceptedDevices: PointerDevice.Mouse
                    orientation: Qt.Vertical
                    property: "contentX"
                    target: list
                    rotationScale: -1
                    onWheel: wheelTurning.restart()
                }
                Timer {
                    id: wheelTurning
                    interval: 200
                }
            }
        }
        QtObject {
            id: fades
            objectName: "fades"
            readonly property real width: strip.width
            property real leading: root.canScrollLeft ? 1 : 0
            property real trailing: root.canScrollRight ? 1 : 0
        }

        PillStyle {
            objectName: "leadingArrow"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            kind: PillStyle.Glass
            size: PillStyle.Regular
            iconOnly: true
            enabled: root.canScrollLeft
            opacity: enabled ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { ThemeAnimation { token: Theme.motion.hover } }
            Accessible.name: qsTr("Voir ce qui précède")
            Accessible.ignored: !enabled
            contentItem: Icon { name: "ic-chevron-gauche"; side: 17 }
            onClicked: root.move(-root.step)
        }
        PillStyle {
            objectName: "trailingArrow"
            x: parent.width - width - 8
            anchors.verticalCenter: parent.verticalCenter
            kind: PillStyle.Glass
            size: PillStyle.Regular
            iconOnly: true
            enabled: root.canScrollRight
            opacity: enabled ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { ThemeAnimation { token: Theme.motion.hover } }
            Accessible.name: qsTr("Voir la suite")
            Accessible.ignored: !enabled
            contentItem: Icon { name: "ic-chevron-droit"; side: 17 }
            onClicked: root.move(root.step)
        }
    }

    NumberAnimation {
        id: scroll
        target: list
        property: "contentX"
        duration: Theme.motion.page.duration
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Theme.motion.page.curve
    }
}
