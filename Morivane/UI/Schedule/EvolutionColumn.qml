import QtQuick
import Morivane.UI

// How the posted scene follows the real sky: the location it needs, the
// day's sun and the sky in force with a way back from a forced sky, and the
// sound that follows the moment.
ScheduleColumnCard {
    id: root
    objectName: "evolutionColumn"
    required property ScheduleModel model
    signal navigate(string name)

    TitleAndNote {
        width: parent.width
        title: qsTr("1 · Évolution naturelle de l'œuvre")
        note: root.model.evolutionStatus
        noteName: "evolutionStatus"
        showsNote: root.model.hasCoordinate
        noteColor: root.model.isSkyForced ? Theme.colors.accentInk : Theme.colors.live
    }

    // no place known
    Item {
        objectName: "locationRow"
        visible: !root.model.hasCoordinate
        width: parent.width
        height: visible ? implicitHeight : 0
        implicitHeight: Math.max(askTexts.implicitHeight, allow.implicitHeight)
        Column {
            id: askTexts
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - allow.width - 18
            spacing: 2
            Text {
                width: parent.width
                text: qsTr("Soleil et météo locale")
                textFormat: Text.PlainText
                font.family: Theme.fonts.body.family
                font.pixelSize: Theme.fonts.body.pixelSize
                font.weight: Font.Medium
                color: Theme.colors.ink
            }
            Text {
                width: parent.width
                text: qsTr("Autorise la localisation pour caler l'aube, le crépuscule et la pluie sur ta ville.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.fonts.meta
                color: Theme.colors.gray
            }
        }
        PillStyle {
            id: allow
            objectName: "allowLocation"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            kind: PillStyle.Action
            size: PillStyle.Small
            Accessible.name: qsTr("Autoriser")
            onClicked: root.model.requestLocation()
            contentItem: PillLabel { title: qsTr("Autoriser") }
        }
    }

    // a place known
    CompactInfoRow {
        objectName: "localSunRow"
        visible: root.model.hasCoordinate
        width: parent.width
        title: qsTr("Soleil local")
        detail: root.model.placeLine
        PillStyle {
            objectName: "realSky"
            visible: root.model.isSkyForced
            kind: PillStyle.Action
            size: PillStyle.Small
            Accessible.name: qsTr("Ciel réel")
            onClicked: root.model.useRealSky()
            contentItem: PillLabel { title: qsTr("Ciel réel") }
        }
        AutoMark {
            visible: !root.model.isSkyForced
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    ColumnDivider { visible: root.model.hasCoordinate }
    CompactInfoRow {
        objectName: "weatherSeasonRow"
        visible: root.model.hasCoordinate
        width: parent.width
        title: qsTr("Météo & saison")
        detail: root.model.weatherSeasonLine
        AutoMark { anchors.verticalCenter: parent.verticalCenter }
    }

    ColumnDivider {}
    CompactInfoRow {
        objectName: "ambianceRow"
        width: parent.width
        title: qsTr("Ambiance sonore")
        detail: qsTr("S'adapte au moment du jour et au ciel")
        PillStyle {
            objectName: "ambianceLink"
            kind: PillStyle.Quiet
            size: PillStyle.Small
            Accessible.name: qsTr("Ambiance ›")
            onClicked: root.navigate("ambiance")
            contentItem: PillLabel { title: qsTr("Ambiance ›") }
        }
    }
}
