import QtQuick
import Morivane.UI

// "Raccourcis & Crédits" as the settings page's sheet host loads it.
ShortcutsAndCreditsSheet {
    model: ShortcutsAndCreditsModel {
        catalog: AppServices.catalog
        library: AppServices.audioLibrary
        updater: AppServices.updater
        host: AppServices.host
    }
}
