import QtQuick
import Morivane.UI

// A sideways strip of items that scrolls and pages with two arrows. The
// content fades out under an arrow while there is more to see that way,
// and an arrow shows only when it can move. Every item is built at once.
// `delegate` draws one item of `items` (a list or a model).
Item {
    id: root
    property var items: []
    property real spacing: 12
    property real padding: 0
    property int step: 3
    property real ringRoom: 8
    property Component delegate

    readonly property real inset: padding + 4
    readonly property int count: repeater.count
    readonly property real railWidth: flick.width
    readonly property real contentWidth: count > 0 ? row.width + 2 * inset : 0
    readonly property real scrollMinX: -flick.contentX
    readonly property bool overflows: RailMath.overflows(contentWidth, railWidth)
    readonly property int visibleCount: RailMath.visibleCount(count, contentWidth, railWidth, padding, spacing)
    readonly property int index: leadingIndex()
    readonly property bool canScrollLeft: RailMath.canScrollLeft(overflows, index, scrollMinX)
    readonly property bool canScrollRight: RailMath.canScrollRight(overflows, railWidth, scrollMinX, contentWidth,
                                                                   index, count, visibleCount)
    readonly property bool moving: scroll.running
    readonly property alias flickable: flick

    implicitHeight: row.height + 2 * ringRoom

    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Bande de scènes")
    Accessible.description: qsTr("Flèches gauche et droite pour faire défiler")

    function leadingIndex() {
        const lefts = [], widths = []
        for (let i = 0; i < repeater.count; ++i) {
            const item = repeater.itemAt(i)
            lefts.push(item ? item.x + inset : 0)
            widths.push(item ? item.width : 0)
        }
        return RailMath.leadingIndex(lefts, widths, flick.contentX + inset)
    }

    function move(delta) {
        const target = RailMath.moveTarget(index, delta, count, visibleCount)
        if (target < 0)
            return
        const item = repeater.itemAt(target)
        if (!item)
            return
        const to = Math.max(0, Math.min(item.x, flick.contentWidth - flick.width))
        scroll.stop()
        if (Theme.reduceMotion) {
            flick.contentX = to
            return
        }
        scroll.to = to
        scroll.start()
    }

    Item {
        id: strip
        // widened by 4 on each side, which the row's inset makes up for
        x: -4
        width: root.width + 8
        height: root.height

        Flickable {
            id: flick
            objectName: "railScroll"
            anchors.fill: parent
            contentWidth: root.contentWidth
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software && (fades.leading > 0 || fades.trailing > 0)
            layer.effect: ShaderEffect {
                property real span: fades.width
                property real leading: fades.leading
                property real trailing: fades.trailing
                fragmentShader: "qrc:/morivane/shaders/edgeFade.frag.qsb"
            }

            Row {
                id: row
                x: root.inset
                y: root.ringRoom
                spacing: root.spacing
                Repeater {
                    id: repeater
                    model: root.items
                    delegate: root.delegate
                }
            }

            // a wheel turned up or down scrolls sideways
            WheelHandler {
                acceptedDevices: PointerDevice.Mouse
                orientation: Qt.Vertical
                property: "contentX"
                target: flick
                rotationScale: -1
            }
        }
        QtObject {
            id: fades
            objectName: "fades"
            readonly property real width: flick.width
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
        target: flick
        property: "contentX"
        duration: Theme.motion.page.duration
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Theme.motion.page.curve
    }
}
