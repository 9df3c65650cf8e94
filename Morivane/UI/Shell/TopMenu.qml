import QtQuick
import QtQuick.Controls.Basic
import Morivane.UI

// The gallery's top menu: the page tabs, the search, the settings and the
// application menu, on one glass bar. Its rules live in TopMenuModel.
Item {
    id: root
    required property GalleryState gallery
    readonly property Item menuAnchor: row
    readonly property TopMenuModel model: menuModel
    signal menuRequested()
    implicitWidth: row.implicitWidth + 8
    implicitHeight: 36
    width: implicitWidth
    height: implicitHeight

    TopMenuModel {
        id: menuModel
        gallery: root.gallery
        onMenuRequested: root.menuRequested()
        onFocusSearchField: Qt.callLater(() => { if (root.searchBox) root.searchBox.takeFocus() })
    }
    property Item searchBox: null

    LiquidPanel {
        anchors.fill: parent
        radius: 12
    }

    // the accent under the chosen item, sliding from one to the next
    Rectangle {
        id: accentFill
        objectName: "accentFill"
        property Item target: {
            menuModel.revision
            for (let i = 0; i < items.count; ++i) {
                const item = items.itemAt(i)
                if (item && item.entry.chosen)
                    return item
            }
            return null
        }
        visible: target !== null
        x: target ? row.x + target.x : 0
        y: row.y
        width: target ? target.width : 0
        height: 28
        radius: 8
        color: Theme.colors.accent
        Behavior on x {
            enabled: !Theme.reduceMotion
            SpringAnimation { spring: 6; damping: 0.88; epsilon: 0.25 }
        }
        Behavior on width {
            enabled: !Theme.reduceMotion
            SpringAnimation { spring: 6; damping: 0.88; epsilon: 0.25 }
        }
    }

    Row {
        id: row
        x: 4
        y: 4
        spacing: 2
        Repeater {
            id: items
            model: menuModel.ids
            delegate: Loader {
                id: slot
                required property string modelData
                readonly property var entry: { menuModel.revision; return menuModel.entry(modelData) }
                objectName: "topMenu." + modelData
                sourceComponent: entry.kind === "tab" ? tab
                               : entry.kind === "icon" ? icon
                               : entry.kind === "search" ? searchField
                               : divider
            }
        }
    }

    Component {
        id: tab
        PressStyle {
            id: button
            readonly property var entry: parent ? parent.entry : ({}) // qmllint disable type
            height: 28
            leftPadding: 8.5
            rightPadding: 8.5
            Accessible.name: entry.title
            Accessible.role: Accessible.PageTab
            Accessible.selected: entry.chosen
            contentItem: Text {
                text: button.entry.title
                textFormat: Text.PlainText
                font.family: Theme.fonts.body.family
                font.pixelSize: Theme.fonts.body.pixelSize
                font.weight: button.entry.chosen ? Font.DemiBold : Font.Medium
                color: button.entry.chosen ? Theme.colors.onAccent : Theme.colors.ink
                verticalAlignment: Text.AlignVCenter
            }
            background: HoverFill { on: button.entry.chosen; hovered: button.hovered }
            onClicked: menuModel.pick(entry.id)
        }
    }
    Component {
        id: icon
        PressStyle {
            id: button
            readonly property var entry: parent ? parent.entry : ({}) // qmllint disable type
            width: 28
            height: 28
            Accessible.name: entry.title
            Accessible.role: Accessible.Button
            Accessible.selected: entry.chosen
            ToolTip.text: entry.title
            ToolTip.visible: hovered
            ToolTip.delay: 700
            contentItem: Item {
                Icon {
                    anchors.centerIn: parent
                    name: button.entry.symbol
                    side: 14
                    color: button.entry.chosen ? Theme.colors.onAccent : Theme.colors.ink
                }
            }
            background: HoverFill { on: button.entry.chosen; hovered: button.hovered }
            onClicked: menuModel.pick(entry.id)
        }
    }
    Component {
        id: divider
        Item {
            width: 9
            height: 28
            Rectangle {
                anchors.centerIn: parent
                width: 1
                height: 16
                color: Theme.alpha(Theme.colors.primary, 0.14)
            }
        }
    }
    Component {
        id: searchField
        Rectangle {
            id: box
            objectName: "searchField"
            function takeFocus() { input.forceActiveFocus() }
            height: 28
            width: input.activeFocus || input.text !== "" ? 136 : 114
            radius: 8
            color: Theme.alpha(Theme.colors.primary, 0.1)
            Behavior on width { ThemeAnimation { token: Theme.motion.hover } }
            Component.onCompleted: {
                root.searchBox = box
                input.forceActiveFocus()
            }
            Component.onDestruction: if (root.searchBox === box) root.searchBox = null

            Icon {
                id: glass
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                name: "magnifyingglass"
                side: 12
                weight: Font.Medium
                color: Theme.colors.gray
            }
            TextInput {
                id: input
                objectName: "searchInput"
                anchors.left: glass.right
                anchors.leftMargin: 6
                anchors.right: clear.visible ? clear.left : parent.right
                anchors.rightMargin: clear.visible ? 4 : 8
                anchors.verticalCenter: parent.verticalCenter
                clip: true
                text: root.gallery.query
                font.family: Theme.fonts.body.family
                font.pixelSize: Theme.fonts.body.pixelSize
                color: Theme.colors.ink
                selectByMouse: true
                Accessible.name: qsTr("Rechercher")
                Accessible.role: Accessible.EditableText
                onTextEdited: menuModel.edit(text)
                Keys.onEscapePressed: menuModel.clearSearch()
                onActiveFocusChanged: if (!activeFocus) menuModel.searchFocusLost()

                Text {
                    visible: input.text === ""
                    text: qsTr("Rechercher")
                    textFormat: Text.PlainText
                    font: input.font
                    color: Theme.colors.gray
                    Accessible.ignored: true
                }
            }
            PressStyle {
                id: clear
                visible: input.text !== ""
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: qsTr("Effacer la recherche")
                Accessible.role: Accessible.Button
                contentItem: Icon { name: "xmark.circle.fill"; side: 13; color: Theme.colors.gray }
                onClicked: menuModel.clearSearch()
            }
        }
    }
}
