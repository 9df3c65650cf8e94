import QtQuick
import Morivane.UI

// The first-run onboarding's sheet as the gallery root's sheet host loads it.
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
}
