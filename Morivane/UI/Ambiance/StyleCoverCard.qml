import QtQuick
import QtQuick.Controls
import Morivane.UI

// A music family's card: the artwork of its scene under a dark gradient,
// its title and note; the current family wears the selection ring and a
// badge (a spinner while its first track opens, else the level bars).
AbstractButton {
    id: root
    property string style
    property string title
    property string note
    property bool current: false
    property string accessibleName
    property var cover
    property Catalog catalog
    property AudioMixer mixer
    objectName: "styleCard"
    height: 71
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.selected: current

    background: null
    contentItem: null

    Item {
        id: face
        anchors.fill: parent
        RoundedClip { radius: 11 }
        Rectangle { anchors.fill: parent; color: "black" }
        PieceArtwork {
            objectName: "styleCover"
            anchors.fill: parent
            piece: root.cover
            catalog: root.catalog
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0.25; color: "transparent" }
                GradientStop { position: 0.65; color: Qt.rgba(0, 0, 0, 0.55) }
                GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.86) }
            }
        }
        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            anchors.bottomMargin: 7
            spacing: 1
            Text {
                width: parent.width
                text: root.title
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font: Qt.font({ family: Theme.fonts.body.family, pixelSize: Theme.fonts.body.pixelSize, weight: Font.DemiBold })
                color: Theme.colors.overImage
                TextShadow { shadow: Theme.overImageShadow }
            }
            Text {
                objectName: "styleNote"
                width: parent.width
                text: root.note
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font: Theme.fonts.label
                color: Theme.colors.overImageMuted
                TextShadow { shadow: Theme.overImageShadow }
            }
        }
    }
    HoverBrighten { target: face }
    SelectionRing { on: root.current; radius: 11 }

    // the badge of the current card
    Rectangle {
        objectName: "styleBadge"
        visible: root.current
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 6
        width: 22
        height: 22
        radius: 11
        color: Qt.rgba(0, 0, 0, 0.65)
        readonly property bool starting: root.mixer ? root.mixer.musicStarting : false
        BusyIndicator {
            anchors.centerIn: parent
            visible: parent.starting
            running: visible
            width: 20
            height: 20
            scale: 0.6
        }
        AudioWaveform {
            anchors.centerIn: parent
            visible: !parent.starting
            isPlaying: root.mixer ? root.mixer.isPlaying : false
            color: Theme.colors.accent
            indicatorHeight: 10
        }
    }
}
