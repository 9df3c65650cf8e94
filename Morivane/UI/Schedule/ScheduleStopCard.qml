import QtQuick
import QtQuick.Controls
import Morivane.UI

// One moment of the posted series: its still for the sky in force, its
// title and start time; the moment in force carries the "Actif" badge and
// the ring. A click opens the scene on that moment.
AbstractButton {
    id: root
    required property var stop
    property var catalog: null
    signal opened()
    readonly property bool current: stop.current
    implicitHeight: 80
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: stop.accessibleName
    ToolTip.text: stop.tip
    ToolTip.visible: hovered
    ToolTip.delay: 700
    onClicked: root.opened()

    contentItem: Item {}
    background: Item {
        Item {
            id: face
            anchors.fill: parent
            RoundedClip { radius: 8 }
            MomentThumb {
                anchors.fill: parent
                url: root.stop.url
                maxPixels: 640
                catalog: root.catalog
            }
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0.3; color: "transparent" }
                    GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.78) }
                }
            }
            Item {
                x: 9
                width: parent.width - 18
                height: titleText.implicitHeight
                y: parent.height - 7 - height
                TextShadow { shadow: Theme.overImageShadow }
                Text {
                    id: titleText
                    objectName: "stopTitle"
                    width: parent.width - timeText.implicitWidth - 4
                    text: root.stop.title
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: Math.round(Theme.fonts.tileTitle.pixelSize * 0.8)
                    elide: Text.ElideRight
                    font: Theme.fonts.tileTitle
                    color: Theme.colors.overImage
                }
                Text {
                    id: timeText
                    objectName: "stopTime"
                    anchors.right: parent.right
                    anchors.baseline: titleText.baseline
                    text: root.stop.time
                    textFormat: Text.PlainText
                    font: Theme.fonts.label
                    color: Theme.colors.overImageMuted
                }
            }
            Rectangle {
                objectName: "activeBadge"
                visible: root.current
                x: 6
                y: 6
                width: badgeText.implicitWidth + 12
                height: badgeText.implicitHeight + 4
                radius: 5
                color: Theme.colors.accent
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: qsTr("Actif")
                    textFormat: Text.PlainText
                    font: Theme.fonts.label
                    color: Theme.colors.onAccent
                }
            }
            HoverBrighten {}
        }
        SelectionRing {
            objectName: "ring"
            on: root.current
            radius: 8
        }
    }
}
