import QtQuick
import Morivane.UI

// The ambiance studio as the gallery root loads it.
AmbianceView {
    required property GalleryState gallery
    mixer: AppServices.mixer
    library: AppServices.audioLibrary
    wallpaper: AppServices.wallpaper
    catalog: AppServices.catalog
    navigation: AppServices.navigator
    fullBleed: gallery.pageIsFullBleed
}
