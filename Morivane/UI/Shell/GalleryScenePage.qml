import QtQuick
import Morivane.UI

// The scene page as the gallery root loads it over the page while
// `gallery.hasSelectedPiece`.
PieceView {
    id: page
    required property GalleryState gallery
    wallpaper: AppServices.wallpaper
    catalog: AppServices.catalog
    mixer: AppServices.mixer
    audioLibrary: AppServices.audioLibrary
    tryOn: AppServices.desktopPreview
    pieceID: gallery.selectedPieceId
    initialPosition: gallery.initialPieceMoment
    // the root owns full frame: its Escape leaves it, the page's closes
    externalContemplation: true
    contemplation: gallery.contemplation
    onContemplationRequested: (on) => { page.gallery.contemplation = on }
    sheetOpen: AppServices.host.gallerySheetOpen
    onCloseRequested: page.gallery.close()
    // straight to the page, without keeping it as the pending one
    onNavigateRequested: (name) => AppServices.navigator.navigateRequested(name)
}
