import QtQuick
import Morivane.UI

// Where each page of the gallery and each layer of its chrome plugs into the
// root: one file per destination, the scene page, and the chrome's slots.
// A page built in its own folder (Morivane/UI/<Page>/) names its view's file
// here, e.g. `readonly property url home: Qt.resolvedUrl("../Home/HomeView.qml")`
// (or a small wrapper in this folder that passes it services), and adds itself
// to the page tour (tests/UI/PageTourOnScreenTest.cpp). The root builds a page
// when it is shown, handing it `gallery` (a `GalleryState`): the window opens
// without loading the pages it does not show.
// A page reads its services from `AppServices` and its navigation from `gallery`.
QtObject {
    id: pages
    required property GalleryState gallery

    // The pages, in the order of GalleryState.Destination.
    readonly property url home: Qt.resolvedUrl("../Home/HomeView.qml")
    readonly property url browse: Qt.resolvedUrl("../Browse/BrowseView.qml")
    readonly property url ambiance: Qt.resolvedUrl("GalleryAmbiancePage.qml")
    readonly property url mine: Qt.resolvedUrl("../Library/MyWallpapersView.qml")
    readonly property url settings: Qt.resolvedUrl("../Settings/SettingsView.qml")
    readonly property url screens: Qt.resolvedUrl("../Displays/ScreensView.qml")
    readonly property url schedule: Qt.resolvedUrl("GallerySchedulePage.qml")

    // The scene page shown over the page while `gallery.hasSelectedPiece`:
    // it reads `gallery.selectedPieceId` and `gallery.initialPieceMoment`,
    // calls `gallery.close()` and `gallery.selectFromScenePage(id)`.
    readonly property url scenePage: Qt.resolvedUrl("GalleryScenePage.qml")

    // The chrome's layers; null leaves the layer empty.
    readonly property Component backdrop: Component {
        SceneBackdrop {
            catalog: AppServices.catalog
            engine: AppServices.wallpaper
        }
    }
    readonly property Component brandBadge: Component {
        BrandBadge {
            wallpaper: AppServices.wallpaper
            mixer: AppServices.mixer
            pressAction: function() { pages.gallery.brandAction() }
        }
    }
    readonly property Component appearanceToggle: Component { CrepusculeToggle {} }
    readonly property Component notices: Component {
        NoticeToast {
            wallpaper: AppServices.wallpaper
            catalog: AppServices.catalog
            connectivity: AppServices.connectivity
        }
    }
    // The first-run onboarding's sheet; its dismissal sets
    // `AppServices.host.showOnboarding` to false.
    readonly property url onboarding: Qt.resolvedUrl("GalleryOnboardingSheet.qml")

    function page(kind) {
        return [home, browse, ambiance, mine, settings, screens, schedule][kind]
    }
}
