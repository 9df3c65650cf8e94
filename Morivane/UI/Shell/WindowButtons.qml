import QtQuick
import QtQuick.Window
import Morivane.UI

// The window's own close, minimise and maximise buttons, where the desktop
// puts them (ChromeLayout). Shown as quiet discs; the sign appears under
// the pointer.
Item {
    id: root
    required property ChromeLayout chrome
    required property Window window
    signal maximizeRequested()
    anchors.fill: parent

    Repeater {
        model: root.chrome.buttons
        delegate: PressStyle {
            id: button
            required property var modelData
            objectName: "windowButton." + modelData.button
            x: modelData.x - 3
            y: modelData.y - 3
            width: modelData.size + 6
            height: modelData.size + 6
            Accessible.role: Accessible.Button
            Accessible.name: modelData.button === "close" ? qsTr("Fermer")
                           : modelData.button === "minimize" ? qsTr("Réduire")
                           : qsTr("Agrandir")
            contentItem: Item {
                Rectangle {
                    anchors.centerIn: parent
                    width: button.modelData.size
                    height: width
                    radius: width / 2
                    color: button.hovered && button.modelData.button === "close"
                           ? Theme.colors.danger : Theme.alpha(Theme.colors.ink, button.hovered ? 0.32 : 0.2)
                    Icon {
                        anchors.centerIn: parent
                        visible: button.hovered
                        side: 11
                        name: button.modelData.button === "close" ? "xmark"
                            : button.modelData.button === "minimize" ? "minus" : "plus"
                        color: button.modelData.button === "close" ? Theme.colors.overImage : Theme.colors.ink
                    }
                }
            }
            onClicked: {
                if (modelData.button === "close")
                    root.window.close()
                else if (modelData.button === "minimize")
                    root.window.showMinimized()
                else
                    root.maximizeRequested()
            }
        }
    }
}
