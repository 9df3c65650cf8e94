import QtQuick
import QtQuick.Controls

// The widget: the scene's thumbnail under its veil, and the face the model
// chooses. Everything it shows comes from `nowModel`; the window
// (`widgetWindow`) moves it and takes it off the desktop.
Item {
    id: root
    width: 364
    height: 170
    readonly property real corner: 20 // the window's own, WidgetWindow::cornerRadius

    Item {
        id: face
        anchors.fill: parent
        layer.enabled: true
        layer.effect: ShaderEffect {
            property real radius: root.corner
            property size size: Qt.size(root.width, root.height)
            fragmentShader: "qrc:/morivane/widget/shaders/roundedCorners.frag.qsb"
        }

        Rectangle {
            anchors.fill: parent
            color: nowModel.base
        }
        Image {
            anchors.fill: parent
            visible: nowModel.hasThumb
            source: nowModel.hasThumb ? "image://widget/thumb/" + nowModel.thumbGeneration : ""
            fillMode: Image.PreserveAspectCrop
            smooth: true
            cache: false
        }
        Rectangle {
            anchors.fill: parent
            visible: nowModel.veilOpacity > 0
            color: Qt.rgba(0, 0, 0, nowModel.veilOpacity)
        }
        Canvas {
            id: veil
            anchors.fill: parent
            visible: nowModel.veilStops.length > 0
            property var stops: nowModel.veilStops
            onStopsChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d");
                ctx.reset();
                if (stops.length === 0)
                    return;
                const gradient = ctx.createLinearGradient(0, 0, 0, height);
                for (const s of stops)
                    gradient.addColorStop(s.position, Qt.rgba(0, 0, 0, s.opacity));
                ctx.fillStyle = gradient;
                ctx.fillRect(0, 0, width, height);
            }
        }

        // the small widget opens the application where it is tapped outside its button
        MouseArea {
            anchors.fill: parent
            enabled: nowModel.family === "small"
            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: nowModel.openApplication()
        }

        // the top row: dragged, it moves the widget; its menu takes it off the desktop
        MouseArea {
            id: topRow
            property bool takesPointer: true
            property point pressedAt
            property bool dragged: false
            x: 0
            y: 0
            width: parent.width
            height: nowModel.inset + 28
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            cursorShape: pressed ? Qt.ClosedHandCursor : Qt.ArrowCursor
            onPressed: (mouse) => {
                if (mouse.button === Qt.RightButton) {
                    menu.popup();
                    return;
                }
                const global = mapToGlobal(mouse.x, mouse.y);
                pressedAt = global;
                dragged = false;
                widgetWindow.beginMove(Qt.point(Math.round(global.x), Math.round(global.y)));
            }
            onPositionChanged: (mouse) => {
                if (!(mouse.buttons & Qt.LeftButton))
                    return;
                const global = mapToGlobal(mouse.x, mouse.y);
                if (Math.abs(global.x - pressedAt.x) + Math.abs(global.y - pressedAt.y) > 3)
                    dragged = true;
                if (dragged)
                    widgetWindow.moveTo(Qt.point(Math.round(global.x), Math.round(global.y)));
            }
            onReleased: (mouse) => {
                if (mouse.button !== Qt.LeftButton)
                    return;
                widgetWindow.endMove();
                if (!dragged && nowModel.family === "small")
                    nowModel.openApplication();
            }
        }

        Item {
            id: content
            anchors.fill: parent
            anchors.margins: nowModel.inset

            Column {
                visible: nowModel.face === "empty"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                spacing: 4
                Text {
                    text: "Morivane"
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: nowModel.ink
                }
                Text {
                    width: parent.width
                    text: qsTr("Ouvre Morivane pour poser une scène.")
                    font.pixelSize: 12
                    color: Qt.rgba(nowModel.ink.r, nowModel.ink.g, nowModel.ink.b, 0.6)
                    wrapMode: Text.WordWrap
                }
            }

            Loader {
                anchors.fill: parent
                active: nowModel.face !== "empty"
                sourceComponent: nowModel.face === "sounds" ? soundsFace
                               : nowModel.face === "timer" ? timerFace
                               : nowModel.family === "small" ? smallFace
                               : nowModel.family === "medium" ? mediumFace : largeFace
            }
        }
    }

    Component {
        id: smallFace
        Item {
            TitleRow { anchors.left: parent.left; anchors.right: parent.right; size: 13; moment: true }
            Item {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 36
                Text {
                    anchors.left: parent.left
                    anchors.right: button.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: nowModel.musicLine
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: nowModel.ink
                    elide: Text.ElideRight
                }
                PlayButton { id: button; anchors.right: parent.right; diameter: 36 }
            }
        }
    }
    Component {
        id: mediumFace
        Item {
            TitleRow { anchors.left: parent.left; anchors.right: parent.right; size: 13; moment: false }
            Item {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: tabs.top
                anchors.bottomMargin: 10
                height: 40
                Column {
                    anchors.left: parent.left
                    anchors.right: transport.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        width: parent.width
                        text: nowModel.musicLine
                        textFormat: Text.PlainText
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: nowModel.ink
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        text: nowModel.soundsLine
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: Qt.rgba(nowModel.ink.r, nowModel.ink.g, nowModel.ink.b, 0.75)
                        elide: Text.ElideRight
                    }
                }
                Transport { id: transport; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; play: 36; gap: 6 }
            }
            TabRow { id: tabs; anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom; tabHeight: 28 }
        }
    }
    Component {
        id: largeFace
        Item {
            TitleRow { anchors.left: parent.left; anchors.right: parent.right; size: 15; moment: true }
            Column {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                spacing: 0
                Text {
                    width: parent.width
                    text: nowModel.musicLine
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: nowModel.ink
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignHCenter
                }
                Item { width: 1; height: 2 }
                Text {
                    width: parent.width
                    text: nowModel.soundsLine
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Qt.rgba(nowModel.ink.r, nowModel.ink.g, nowModel.ink.b, 0.75)
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignHCenter
                }
                Item { width: 1; height: 10 }
                ProgressRow { width: parent.width }
                Item { width: 1; height: 8 }
                Transport { anchors.horizontalCenter: parent.horizontalCenter; play: 44; gap: 22 }
                Item { width: 1; height: 14 }
                TabRow { width: parent.width; tabHeight: 32 }
            }
        }
    }
    Component { id: soundsFace; SoundsFace {} }
    Component { id: timerFace; TimerFace {} }

    Menu {
        id: menu
        MenuItem {
            text: qsTr("Retirer le widget")
            onTriggered: widgetWindow.removeFromDesktop()
        }
    }
}
