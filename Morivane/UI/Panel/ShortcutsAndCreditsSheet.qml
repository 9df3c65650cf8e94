import QtQuick
import QtQuick.Controls.Basic
import Morivane.UI

// The about sheet: the keyboard shortcuts, the credits with the registry of
// the sound recordings, and four buttons. 820 × 420, wider and taller only
// as much as the shortcuts need to show whole (a longer language, a larger
// font) and the window allows; what still does not fit scrolls in the
// shortcuts' box. Only Escape is bound. Shown through the gallery's sheet
// host; `dismiss` closes it.
FocusScope {
    id: sheet
    required property ShortcutsAndCreditsModel model
    signal dismiss()

    objectName: "shortcutsAndCreditsSheet"
    // the shortcuts' natural width, and the room the window leaves
    readonly property real shortcutsWidth: Math.max(325, Math.ceil(shortcuts.widest) + 2 * shortcuts.padding)
    readonly property real roomWidth: Window.width > 0 ? Window.width - 40 : Infinity
    readonly property real roomHeight: Window.height > 0 ? Window.height - 40 : Infinity
    width: Math.max(820, Math.min(820 + shortcutsWidth - 325, roomWidth))
    // the header, the divider and the gaps take 111 of the height
    height: Math.max(420, Math.min(shortcuts.implicitHeight + 111, roomHeight))
    focus: true
    Keys.onEscapePressed: sheet.dismiss()
    Component.onCompleted: forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Theme.colors.bg2
        border.width: 1
        border.color: Theme.colors.line
    }

    Column {
        anchors.fill: parent
        anchors.margins: 22
        spacing: 16

        // header
        Item {
            width: parent.width
            height: 34
            Image {
                id: lantern
                width: 34
                height: 34
                anchors.verticalCenter: parent.verticalCenter
                source: "qrc:/morivane/splash/SplashLanterne.svg"
                sourceSize: Qt.size(68, 68)
                smooth: true
                mipmap: true
            }
            Column {
                anchors.left: lantern.right
                anchors.leftMargin: 12
                anchors.right: close.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "sheetTitle"
                    width: parent.width
                    text: sheet.model.title
                    textFormat: Text.PlainText
                    font.family: Theme.fonts.body.family
                    font.pixelSize: 17
                    font.weight: Font.Bold
                    color: Theme.colors.ink
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    text: sheet.model.legalLine
                    font: Theme.fonts.meta
                    color: Theme.colors.gray
                    elide: Text.ElideRight
                }
            }
            PillStyle {
                id: close
                objectName: "sheetClose"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                kind: PillStyle.Quiet
                size: PillStyle.Small
                focusPolicy: Qt.NoFocus
                Accessible.name: qsTr("Fermer (Échap)")
                onClicked: sheet.dismiss()
                contentItem: PillLabel { title: qsTr("Fermer (Échap)"); size: PillStyle.Small }
            }
        }

        Rectangle { width: parent.width; height: 1; color: Theme.alpha(Theme.colors.primary, 0.10) }

        Row {
            width: parent.width
            height: parent.height - 34 - 1 - 2 * 16
            spacing: 16

            // the shortcuts: 325 wide, or as wide as its longest row needs
            // while the credits keep their 435; taller than the sheet, it scrolls
            Rectangle {
                id: shortcutsBox
                objectName: "shortcutsBox"
                width: Math.max(325, Math.min(sheet.shortcutsWidth, parent.width - 16 - 435))
                height: Math.min(shortcuts.implicitHeight, parent.height)
                radius: 12
                color: Theme.alpha(Theme.colors.primary, 0.06)
                Flickable {
                    objectName: "shortcutsScroll"
                    anchors.fill: parent
                    contentHeight: shortcuts.implicitHeight
                    clip: contentHeight > height
                    interactive: contentHeight > height
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollIndicator.vertical: ScrollIndicator {}
                    Column {
                        id: shortcuts
                        width: shortcutsBox.width
                        padding: 14
                        spacing: 8
                        readonly property real inner: width - 2 * padding
                        // the natural width of the widest row
                        readonly property real widest: {
                            let w = 0
                            for (let i = 0; i < children.length; ++i) {
                                if (children[i].naturalWidth !== undefined)
                                    w = Math.max(w, children[i].naturalWidth)
                            }
                            return w
                        }
                        HeadingRow {
                            readonly property real naturalWidth: headingWidth
                            width: shortcuts.inner
                            title: qsTr("Raccourcis clavier")
                            note: sheet.model.everywhere
                            headingName: "shortcutsHeading"
                            noteName: "shortcutsNote"
                        }
                        Repeater {
                            model: sheet.model.globalShortcuts
                            ShortcutLine { required property var modelData; label: modelData.label; keys: modelData.keys }
                        }
                        Item {
                            width: shortcuts.inner
                            height: 5
                            Rectangle { anchors.centerIn: parent; width: parent.width; height: 1; color: Theme.alpha(Theme.colors.primary, 0.08) }
                        }
                        Text {
                            text: qsTr("Dans la fenêtre Morivane")
                            font.family: Theme.fonts.body.family
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            color: Theme.colors.gray
                        }
                        Repeater {
                            model: sheet.model.windowShortcuts
                            ShortcutLine { required property var modelData; label: modelData.label; keys: modelData.keys }
                        }
                    }
                }
            }

            // the credits
            Rectangle {
                width: parent.width - shortcutsBox.width - 16
                height: parent.height
                radius: 12
                color: Theme.alpha(Theme.colors.primary, 0.06)
                Column {
                    id: credits
                    anchors.fill: parent
                    anchors.margins: 14
                    spacing: 10
                    HeadingRow {
                        width: parent.width
                        title: qsTr("Crédits & Licences")
                        note: sheet.model.countsLine
                        noteName: "countsLine"
                    }
                    Repeater {
                        model: sheet.model.creditBlocks
                        Rectangle {
                            id: creditBlock
                            required property var modelData
                            width: credits.width
                            height: block.implicitHeight + 16
                            radius: 8
                            color: Theme.alpha(Theme.colors.primary, 0.06)
                            Column {
                                id: block
                                x: 10
                                y: 8
                                width: parent.width - 20
                                spacing: 2
                                Text {
                                    width: parent.width
                                    text: creditBlock.modelData.title
                                    textFormat: Text.PlainText
                                    font.family: Theme.fonts.body.family
                                    font.pixelSize: 12
                                    font.weight: Font.DemiBold
                                    color: Theme.colors.ink
                                }
                                Text {
                                    width: parent.width
                                    text: creditBlock.modelData.body
                                    textFormat: Text.PlainText
                                    font.family: Theme.fonts.body.family
                                    font.pixelSize: 12
                                    color: Theme.colors.gray
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                    }
                }
                Column {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 14
                    spacing: 10
                    Rectangle { width: parent.width; height: 1; color: Theme.alpha(Theme.colors.primary, 0.08) }
                    Row {
                        id: buttons
                        width: parent.width
                        spacing: 6
                        readonly property real buttonWidth: (width - 3 * spacing) / 4
                        SheetButton {
                            objectName: "sheet.intro"
                            title: qsTr("Présentation")
                            onClicked: {
                                // the sheet goes first, then the presentation comes
                                const model = sheet.model
                                sheet.dismiss()
                                model.replayIntro()
                            }
                        }
                        SheetButton {
                            id: registryButton
                            objectName: "sheet.registry"
                            title: qsTr("Crédits CC BY")
                            onClicked: registry.open()
                        }
                        SheetButton {
                            objectName: "sheet.help"
                            title: qsTr("Aide en ligne")
                            onClicked: sheet.model.openHelp()
                        }
                        SheetButton {
                            objectName: "sheet.report"
                            title: qsTr("Signaler…")
                            onClicked: sheet.model.reportProblem()
                        }
                    }
                }
            }
        }
    }

    // the registry of the recordings, on the "Crédits CC BY" button
    Popup {
        id: registry
        objectName: "registryPopover"
        parent: registryButton
        x: (registryButton.width - width) / 2
        // under the button, or over it when the window has no room below
        property bool above: false
        y: above ? -implicitHeight - 6 : registryButton.height + 6
        onAboutToShow: {
            const window = registryButton.Window.window
            const below = registryButton.mapToItem(null, 0, registryButton.height).y
            above = window !== null && below + 6 + implicitHeight > window.height
        }
        width: 380
        padding: 16
        modal: false
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        background: Rectangle {
            radius: 10
            color: Theme.colors.bg2
            border.width: 1
            border.color: Theme.colors.line
        }
        contentItem: Column {
            spacing: 8
            Text {
                text: qsTr("Registre des enregistrements CC BY")
                font.family: Theme.fonts.body.family
                font.pixelSize: Theme.fonts.body.pixelSize
                font.weight: Font.DemiBold
                color: Theme.colors.ink
            }
            ScrollView {
                id: registryScroll
                objectName: "registryScroll"
                width: 380 - 32
                height: Math.min(entries.implicitHeight, 360)
                clip: true
                ScrollBar.vertical.policy: entries.implicitHeight > 360 ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
                Column {
                    id: entries
                    width: registryScroll.width
                    spacing: 8
                    Repeater {
                        model: sheet.model.registry
                        Column {
                            id: registryEntry
                            required property var modelData
                            width: entries.width
                            spacing: 2
                            Text {
                                width: parent.width
                                text: registryEntry.modelData.sound
                                textFormat: Text.PlainText
                                font.family: Theme.fonts.note.family
                                font.pixelSize: Theme.fonts.note.pixelSize
                                font.weight: Font.DemiBold
                                color: Theme.colors.ink
                            }
                            Text {
                                width: parent.width
                                text: registryEntry.modelData.text
                                textFormat: Text.PlainText
                                font: Theme.fonts.note
                                color: Theme.colors.accent
                                wrapMode: Text.Wrap
                                MouseArea {
                                    anchors.fill: parent
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: sheet.model.openCredit(registryEntry.modelData.url)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // A column's heading with its note on the same baseline at the right; a
    // note that would run into the heading (a longer language) goes under it.
    component HeadingRow: Item {
        id: headingRow
        property string title
        property string note
        property string headingName
        property string noteName
        // the heading with its note beside it
        readonly property real headingWidth: headingText.implicitWidth + 12 + noteText.implicitWidth
        readonly property bool beside: headingWidth <= width
        implicitHeight: beside ? headingText.implicitHeight : headingText.implicitHeight + 2 + noteText.implicitHeight
        height: implicitHeight
        Text {
            id: headingText
            objectName: headingRow.headingName
            text: headingRow.title
            textFormat: Text.PlainText
            font.family: Theme.fonts.body.family
            font.pixelSize: 15
            font.weight: Font.Bold
            color: Theme.colors.ink
        }
        Text {
            id: noteText
            objectName: headingRow.noteName
            x: headingRow.beside ? headingRow.width - width : 0
            y: headingRow.beside ? headingText.baselineOffset - baselineOffset : headingText.height + 2
            text: headingRow.note
            textFormat: Text.PlainText
            font: Theme.fonts.meta
            color: Theme.colors.gray
        }
    }

    component ShortcutLine: Item {
        id: shortcutLine
        property string label
        property var keys: []
        // the row with its label whole
        readonly property real naturalWidth: label.implicitWidth + 8 + caps.implicitWidth
        width: shortcuts.inner
        height: 26
        Text {
            id: label
            objectName: "shortcutLabel"
            anchors.left: parent.left
            anchors.right: caps.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: shortcutLine.label
            textFormat: Text.PlainText
            font.family: Theme.fonts.body.family
            font.pixelSize: 12
            font.weight: Font.Medium
            color: Theme.colors.ink
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Row {
            id: caps
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Repeater {
                model: shortcutLine.keys
                Row {
                    id: keyChoice
                    required property int index
                    required property string modelData
                    spacing: 4
                    Text {
                        visible: keyChoice.index > 0
                        anchors.verticalCenter: parent.verticalCenter
                        text: "/"
                        font: Theme.fonts.meta
                        color: Theme.colors.gray
                    }
                    KeyCap { text: keyChoice.modelData }
                }
            }
        }
    }

    component SheetButton: PillStyle {
        id: sheetButton
        property string title
        width: buttons.buttonWidth
        kind: PillStyle.Quiet
        size: PillStyle.Small
        focusPolicy: Qt.NoFocus
        Accessible.name: title
        contentItem: PillLabel { title: sheetButton.title; size: PillStyle.Small }
    }
}
