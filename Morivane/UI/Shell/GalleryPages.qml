import QtQuick
import Morivane.UI

// Where each page of the gallery and each layer of its chrome plugs into the
// root: one component per destination, the scene page, and the chrome's
// slots. A page built in its own folder (Morivane/UI/<Page>/) replaces its
// placeholder line here, e.g. `readonly property Component home: Component { HomeView { gallery: pages.gallery } }`,
// and adds itself to the page tour (tests/UI/PageTourOnScreenTest.cpp).
// A page reads its services from `AppServices` and its navigation from `gallery`.
QtObject {
    id: pages
    required property GalleryState gallery

    // The pages, in the order of GalleryState.Destination.
    readonly property Component home: Component { HomeView { gallery: pages.gallery } }
    readonly property Component browse: Component { BrowseView { gallery: pages.gallery } }
    readonly property Component ambiance: Component {
        AmbianceView {
            mixer: AppServices.mixer
            library: AppServices.audioLibrary
            wallpaper: AppServices.wallpaper
            catalog: AppServices.catalog
            navigation: AppServices.navigator
            fullBleed: pages.gallery.pageIsFullBleed
        }
    }
    readonly property Component mine: Component { MyWallpapersView { gallery: pages.gallery } }
    readonly property Component settings: Component { SettingsView { gallery: pages.gallery } }
    readonly property Component screens: Component { ScreensView { gallery: pages.gallery } }
    readonly property Component schedule: Component {
        ScheduleView {
            gallery: pages.gallery
            catalog: AppServices.catalog
            wallpaper: AppServices.wallpaper
            rotationService: AppServices.rotation
            onNavigate: (name) => AppServices.navigator.go(name)
        }
    }

    // The scene page shown over the page while `gallery.hasSelectedPiece`:
    // it reads `gallery.selectedPieceId` and `gallery.initialPieceMoment`,
    // calls `gallery.close()` and `gallery.selectFromScenePage(id)`.
    readonly property Component scenePage: Component {
        PieceView {
            wallpaper: AppServices.wallpaper
            catalog: AppServices.catalog
            mixer: AppServices.mixer
            audioLibrary: AppServices.audioLibrary
            tryOn: AppServices.desktopPreview
            pieceID: pages.gallery.selectedPieceId
            initialPosition: pages.gallery.initialPieceMoment
            // the root owns full frame: its Escape leaves it, the page's closes
            externalContemplation: true
            contemplation: pages.gallery.contemplation
            onContemplationRequested: (on) => { pages.gallery.contemplation = on }
            sheetOpen: AppServices.host.gallerySheetOpen
            onCloseRequested: pages.gallery.close()
            // straight to the page, without keeping it as the pending one
            onNavigateRequested: (name) => AppServices.navigator.navigateRequested(name)
        }
    }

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
    // The first-run onboarding's sheet; it closes itself by setting
    // `AppServices.host.showOnboarding` to false.
    readonly property Component onboarding: Component {
        OnboardingView {
            model: OnboardingModel {
                catalog: AppServices.catalog
                wallpaper: AppServices.wallpaper
                startup: AppServices.startup
                notifications: AppServices.notifications
                mixer: AppServices.mixer
                appearanceService: Theme.appearance
                clock: InterfaceClock
            }
            onDismiss: AppServices.host.showOnboarding = false
        }
    }

    function page(kind) {
        return [home, browse, ambiance, mine, settings, screens, schedule][kind]
    }
}
