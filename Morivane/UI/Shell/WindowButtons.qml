import QtQuick
import QtQuick.Window
import Morivane.UI

// The window's own close, minimise and maximise buttons, where the desktop
// puts them (ChromeLayout): the standard red, amber and green discs, each
// with a dark rim, so that they read over a bright scene as over a dark
// one, whatever the scheme. The sign appears under the pointer.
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
                    objectName: "disc"
                    anchors.centerIn: parent
                    width: button.modelData.size
                    height: width
                    radius: width / 2
                    color: Theme.colorFromHex(button.modelData.button === "close" ? 0xFF5F57
                                              : button.modelData.button === "minimize" ? 0xFEBC2E : 0x28C840)
                    border.width: 1
                    border.color: Qt.rgba(0, 0, 0, 0.75)
                    Icon {
                        anchors.centerIn: parent
                        visible: button.hovered
                        side: 11
                        name: button.modelData.button === "close" ? "xmark"
                            : button.modelData.button === "minimize" ? "minus" : "plus"
                        color: Qt.rgba(0, 0, 0, 0.6)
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
