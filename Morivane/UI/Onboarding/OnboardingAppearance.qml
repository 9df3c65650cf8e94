import QtQuick
import QtQuick.Layouts
import Morivane.UI

// The appearance, screen saver and login step: three tiles, the saver row
// and the login switch (remembered here, applied when the sheet finishes).
Column {
    id: root
    required property OnboardingModel model
    spacing: 10
    function label(index) { return root.model.appearanceTiles[index].label }

    Groupe {
        width: root.width
        height: tiles.implicitHeight + 20
        Row {
            id: tiles
            x: 10
            y: 10
            width: parent.width - 20
            spacing: 10
            readonly property real tileWidth: (width - 20) / 3
            AppearanceTile { width: tiles.tileWidth; model: root.model; tag: "system"; label: root.label(0); preview: splitSketch; objectName: "tile-system" }
            AppearanceTile { width: tiles.tileWidth; model: root.model; tag: "dark"; label: root.label(1); preview: darkSketch; objectName: "tile-dark" }
            AppearanceTile { width: tiles.tileWidth; model: root.model; tag: "light"; label: root.label(2); preview: lightSketch; objectName: "tile-light" }
        }
    }

    Groupe {
        objectName: "saverRow"
        width: root.width
        height: saverRow.implicitHeight + 18
        RowLayout {
            id: saverRow
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.topMargin: 9
            anchors.bottomMargin: 9
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Économiseur d'écran & Écran verrouillé (morivane-saver)")
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: Theme.fonts.font(13, Font.DemiBold)
                    color: Theme.colors.ink
                }
                Text {
                    objectName: "saverDetail"
                    Layout.fillWidth: true
                    text: root.model.saverDetail
                    textFormat: Text.PlainText
                    // two lines where one would cut the sentence
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font: Theme.fonts.meta
                    color: Theme.colors.gray
                }
            }
            PillStyle {
                objectName: "saverButton"
                kind: root.model.saverInstalled ? PillStyle.Chosen : PillStyle.Action
                size: PillStyle.Small
                focusPolicy: Qt.NoFocus
                Accessible.name: root.model.saverButtonTitle
                contentItem: PillLabel { title: root.model.saverButtonTitle; size: PillStyle.Small }
                onClicked: root.model.installSaver()
            }
        }
    }

    Groupe {
        objectName: "loginRow"
        width: root.width
        height: loginRow.implicitHeight + 18
        RowLayout {
            id: loginRow
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.topMargin: 9
            anchors.bottomMargin: 9
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Ouvrir Morivane à l'ouverture de session")
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: Theme.fonts.font(13, Font.DemiBold)
                    color: Theme.colors.ink
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Discrètement dans la zone de notification, avec reprise du dernier fond.")
                    textFormat: Text.PlainText
                    // two lines where one would cut the sentence
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font: Theme.fonts.meta
                    color: Theme.colors.gray
                }
            }
            VisibleSwitch {
                objectName: "loginSwitch"
                focusPolicy: Qt.NoFocus
                Accessible.name: qsTr("Ouvrir Morivane à l'ouverture de session")
                checked: root.model.launchAtLogin
                onToggled: root.model.launchAtLogin = checked
            }
        }
    }

    Component { id: lightSketch; WindowSketch { dark: false } }
    Component { id: darkSketch; WindowSketch { dark: true } }
    Component { id: splitSketch; SplitWindowSketch {} }
}
