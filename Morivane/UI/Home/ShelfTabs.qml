import QtQuick
import Morivane.UI

// The shelf's two-tab switch, living scenes or animated scenes; the accent
// highlight slides to the chosen tab (jumps with reduce motion).
Item {
    id: root
    property bool animated: false
    readonly property bool reduceMotion: Theme.reduceMotion
    signal chosen(bool animated)

    implicitWidth: tabs.width + 6
    implicitHeight: tabs.height + 6

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Theme.alpha(Theme.colors.primary, 0.1)
    }
    Rectangle {
        objectName: "shelfActiveTab"
        readonly property Item on: root.animated ? animatedTab : livingTab
        x: 3 + on.x
        y: 3
        width: on.width
        height: 24
        radius: 6
        color: Theme.colors.accent
        Behavior on x { enabled: !root.reduceMotion; SpringAnimation { spring: 6; damping: 0.88 } }
        Behavior on width { enabled: !root.reduceMotion; SpringAnimation { spring: 6; damping: 0.88 } }
    }
    Row {
        id: tabs
        x: 3
        y: 3
        spacing: 2
        Tab { id: livingTab; objectName: "livingTab"; title: qsTr("Scènes vivantes"); on: !root.animated; onPressed: root.chosen(false) }
        Tab { id: animatedTab; objectName: "animatedTab"; title: qsTr("Scènes animées"); on: root.animated; onPressed: root.chosen(true) }
    }

    component Tab: Item {
        id: tab
        property string title
        property bool on
        signal pressed()
        width: label.implicitWidth + 20
        height: 24
        Text {
            id: label
            anchors.centerIn: parent
            text: tab.title
            textFormat: Text.PlainText
            font: Theme.fonts.font(Theme.fonts.meta.pixelSize, Font.DemiBold)
            color: tab.on ? Theme.colors.onAccent : Theme.colors.ink
            scale: tapper.pressed ? 0.94 : 1
            opacity: tapper.pressed ? 0.85 : 1
            Behavior on scale { ThemeAnimation { token: Theme.motion.press } }
        }
        TapHandler { id: tapper; gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: tab.pressed() }
        Accessible.role: Accessible.PageTab
        Accessible.name: tab.title
        Accessible.selected: tab.on
        Accessible.onPressAction: tab.pressed()
    }
}
