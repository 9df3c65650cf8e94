import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Morivane.UI

// The first-run sheet: the artwork column on the left, the step's header,
// body and the footer with its dots and buttons on the right. 880 × 520
// whatever the step. Return is the primary button and Escape skips, on
// every step. `dismiss` asks the host to close it.
FocusScope {
    id: sheet
    required property OnboardingModel model
    signal dismiss()

    objectName: "onboardingSheet"
    width: 880
    height: 520
    focus: true
    Accessible.role: Accessible.Dialog
    Accessible.name: sheet.model.title

    Keys.onPressed: (event) => {
        if (event.modifiers & ~Qt.KeypadModifier)
            return
        event.accepted = sheet.model.pressKey(event.key)
    }
    Component.onCompleted: {
        // a wide scene fills the column's height: decoded at that size
        sheet.model.decodePixels = Math.ceil(sheet.height * 16 / 9 * Math.max(1, Screen.devicePixelRatio))
        sheet.model.appeared()
        forceActiveFocus()
    }
    Component.onDestruction: sheet.model.disappeared()

    Connections {
        target: sheet.model
        function onDismissRequested() { sheet.dismiss() }
    }

    Rectangle {
        id: face
        anchors.fill: parent
        radius: 14
        color: Theme.colors.bg2

        Row {
            anchors.fill: parent

            OnboardingArtwork {
                objectName: "artworkColumn"
                width: 352
                height: parent.height
                model: sheet.model
            }

            // the content column
            Item {
                width: 528
                height: parent.height

                ColumnLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 34
                    anchors.rightMargin: 34
                    anchors.topMargin: 28
                    anchors.bottomMargin: 28
                    spacing: 14

                    // the welcome has no body: its header stands in the middle
                    // of the column, not alone at the top of an empty page
                    Item {
                        objectName: "headerSpacer"
                        visible: !stepBody.visible
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                    }

                    // the header
                    ColumnLayout {
                        objectName: "stepHeader"
                        Layout.fillWidth: true
                        spacing: 6

                        Row {
                            visible: sheet.model.showsBrand
                            spacing: 10
                            Image {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 32
                                height: 32
                                source: "qrc:/morivane/splash/SplashLanterne.svg"
                                sourceSize: Qt.size(64, 64)
                                smooth: true
                                mipmap: true
                            }
                            KickerText {
                                objectName: "brandLine"
                                anchors.verticalCenter: parent.verticalCenter
                                text: sheet.model.kicker
                                color: Theme.colors.accent
                            }
                        }
                        KickerText {
                            objectName: "kicker"
                            visible: !sheet.model.showsBrand
                            Layout.fillWidth: true
                            text: sheet.model.kicker
                            color: Theme.colors.accent
                            elide: Text.ElideRight
                        }
                        Text {
                            objectName: "stepTitle"
                            Layout.fillWidth: true
                            text: sheet.model.title
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            font.family: Theme.fonts.title.family
                            font.pixelSize: Theme.fonts.title.pixelSize
                            font.weight: Theme.fonts.title.weight
                            font.letterSpacing: -0.4
                            color: Theme.colors.ink
                        }
                        Text {
                            objectName: "stepSubtitle"
                            Layout.fillWidth: true
                            text: sheet.model.subtitle
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            font: Theme.fonts.body
                            color: Theme.colors.gray
                        }
                    }

                    // the step's body
                    Loader {
                        id: stepBody
                        objectName: "stepBody"
                        visible: sourceComponent !== null
                        Layout.fillWidth: true
                        sourceComponent: [null, permissions, appearance, firstScene][sheet.model.step]
                    }

                    Item { Layout.fillWidth: true; Layout.fillHeight: true; Layout.minimumHeight: 0 }

                    // the footer
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8

                        Row {
                            objectName: "progressDots"
                            spacing: 7
                            Accessible.role: Accessible.Indicator
                            Accessible.name: sheet.model.progressLabel
                            Repeater {
                                model: sheet.model.steps
                                Rectangle {
                                    required property int index
                                    readonly property bool current: index === sheet.model.step
                                    width: current ? 22 : 6
                                    height: 6
                                    radius: 3
                                    color: current ? Theme.colors.accent : Theme.colors.lineStrong
                                    Behavior on width { ThemeAnimation { token: Theme.motion.tile } }
                                    Behavior on color { ColorAnimation { duration: Theme.reduceMotion ? 0 : Theme.motion.tile.duration } }
                                }
                            }
                        }
                        Item { Layout.fillWidth: true }
                        PillStyle {
                            objectName: "skipButton"
                            visible: sheet.model.showsSkip
                            kind: PillStyle.Quiet
                            size: PillStyle.Regular
                            focusPolicy: Qt.NoFocus
                            Accessible.name: qsTr("Passer")
                            contentItem: PillLabel { title: qsTr("Passer") }
                            onClicked: sheet.model.skip()
                        }
                        PillStyle {
                            objectName: "backButton"
                            visible: sheet.model.showsBack
                            kind: PillStyle.Quiet
                            size: PillStyle.Small
                            iconOnly: true
                            focusPolicy: Qt.NoFocus
                            Accessible.name: qsTr("Précédent")
                            contentItem: Item {
                                Icon { anchors.centerIn: parent; name: "ic-retour"; side: 12; color: Theme.colors.ink }
                            }
                            ToolTip.text: qsTr("Précédent")
                            ToolTip.visible: hovered
                            ToolTip.delay: 700
                            onClicked: sheet.model.back()
                        }
                        PillStyle {
                            objectName: "primaryButton"
                            kind: PillStyle.Action
                            size: PillStyle.Regular
                            focusPolicy: Qt.NoFocus
                            Accessible.name: sheet.model.primaryTitle
                            contentItem: PillLabel { title: sheet.model.primaryTitle }
                            onClicked: sheet.model.primary()
                        }
                    }
                }
            }
        }
        RoundedClip { radius: 14 }
    }
    Rectangle {
        anchors.fill: parent
        radius: 14
        color: "transparent"
        border.width: 1
        border.color: Theme.colors.line
    }

    Component {
        id: permissions
        OnboardingPermissions { model: sheet.model }
    }
    Component {
        id: appearance
        OnboardingAppearance { model: sheet.model }
    }
    Component {
        id: firstScene
        OnboardingFirstScene { model: sheet.model }
    }
}
