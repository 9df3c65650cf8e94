import QtQuick
import Morivane.UI

// The day's schedule as the gallery root loads it.
ScheduleView {
    catalog: AppServices.catalog
    wallpaper: AppServices.wallpaper
    rotationService: AppServices.rotation
    onNavigate: (name) => AppServices.navigator.go(name)
}
