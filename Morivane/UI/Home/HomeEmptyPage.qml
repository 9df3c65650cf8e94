import QtQuick
import Morivane.UI

// The home page without a scene: the skeleton while the first catalogue is
// read, the unavailable view when it could not be, the card of a wallpaper
// from another catalogue, or the welcome card.
Item {
    id: root
    signal pageRequested(string page)
    objectName: "homeEmpty"

    EmptyPageModel {
        id: empty
        catalog: AppServices.catalog
        wallpaper: AppServices.wallpaper
    }
    readonly property string kind: empty.kind

    // the skeleton of the page to come
    Column {
        objectName: "homeSkeleton"
        visible: root.visible && empty.kind === "loading"
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: qsTr("Lecture du catalogue…")

        Item { width: 1; height: Math.max(0, parent.height - 11 - 28 - cards.height - 12 * 3) }
        Rectangle { width: 220; height: 11; radius: 6; color: Theme.alpha(Theme.colors.primary, 0.08) }
        Rectangle { width: 320; height: 28; radius: 6; color: Theme.alpha(Theme.colors.primary, 0.10) }
        Row {
            id: cards
            readonly property real cardWidth: (parent.width - 4 * 12) / 5
            topPadding: 12
            spacing: 12
            Repeater {
                model: 5
                Rectangle {
                    width: cards.cardWidth
                    height: cards.cardWidth / 1.6
                    radius: 12
                    color: Theme.alpha(Theme.colors.primary, 0.07)
                    clip: true
                    Shimmer { anchors.fill: parent }
                }
            }
        }
    }

    CatalogUnavailableView {
        objectName: "homeUnavailable"
        anchors.centerIn: parent
        visible: root.visible && empty.kind === "unavailable"
        error: empty.error
        catalog: AppServices.catalog
    }

    EmptyState {
        objectName: "homeOrphan"
        anchors.centerIn: parent
        visible: root.visible && empty.kind === "orphan"
        icon: "ic-info"
        title: empty.orphanTitle
        text: qsTr("Ce fond vient d'un autre catalogue : il reste posé, mais sa fiche n'est pas ici. Choisis une scène pour le remplacer.")
        Row {
            spacing: 8
            PillStyle {
                objectName: "orphanRandom"
                kind: PillStyle.Action
                enabled: empty.randomEnabled
                contentItem: PillLabel { title: qsTr("Au hasard") }
                onClicked: empty.random()
            }
            PillStyle {
                objectName: "orphanRemove"
                kind: PillStyle.Quiet
                contentItem: PillLabel { title: qsTr("Retirer le fond") }
                onClicked: RemoveWallpaper.confirm(AppServices.wallpaper)
            }
        }
    }

    EmptyState {
        objectName: "homeWelcome"
        anchors.centerIn: parent
        visible: root.visible && empty.kind === "welcome"
        icon: "ic-accueil"
        title: qsTr("Aucun fond posé pour l'instant")
        text: qsTr("Ouvre Toutes les scènes, choisis-en une, appuie sur Poser. Elle ira sur le bureau et sur l'écran de verrouillage.")
        Row {
            spacing: 8
            PillStyle {
                objectName: "welcomeBrowse"
                kind: PillStyle.Action
                contentItem: PillLabel { title: qsTr("Toutes les scènes") }
                onClicked: root.pageRequested("browse")
            }
            PillStyle {
                objectName: "welcomeRandom"
                kind: PillStyle.Quiet
                enabled: empty.randomEnabled
                contentItem: PillLabel { title: qsTr("Au hasard") }
                onClicked: empty.random()
            }
        }
    }
}
