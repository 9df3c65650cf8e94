import QtQuick
import QtQuick.Window
import QtQml.Models
import Morivane.UI

// The gallery window's content: its navigation state, the page (full
// window or in the glass card), the scene page over it, the chrome laid over
// everything, the sheets, and the window-wide keys.
Item {
    id: root
    required property Window window
    readonly property GalleryState gallery: galleryState
    readonly property bool reduceMotion: Theme.reduceMotion

    Environment.interfaceClaire: Theme.light
    Environment.interfaceLightness: Theme.colors.lightness
    Environment.contemplation: galleryState.contemplation
    Environment.onContemplationWanted: (on) => { galleryState.contemplation = on }
    // the glass over the pages frosts the scene behind them
    Environment.glassBackdrop: backdrop.item ? backdrop.item.fill : null // qmllint disable type

    GalleryState {
        id: galleryState
        catalog: AppServices.catalog
        myWallpapers: AppServices.myWallpapers
        wallpaper: AppServices.wallpaper
        mixer: AppServices.mixer
        navigation: AppServices.navigator
    }
    GalleryPages {
        id: pages
        gallery: galleryState
    }
    ChromeLayout {
        id: chromeLayout
        width: root.width
    }

    Connections {
        target: AppServices.host
        function onLinkArrived(link) { galleryState.open(link) }
    }

    Component.onCompleted: {
        galleryState.appear()
        const link = AppServices.host.takePendingLink()
        if (link !== "")
            galleryState.open(link)
        // the page shown first is built with the window, the others when shown
        pageLoader.show(galleryState.pageKind)
        unfocus.start()
    }
    // no control holds the keyboard when the window opens, unless a modal
    // sheet (the first-run one) opened with it
    Timer {
        id: unfocus
        interval: 200
        onTriggered: root.letGoOfKeyboard()
    }
    function letGoOfKeyboard() {
        if (!AppServices.host.gallerySheetOpen)
            root.forceActiveFocus()
    }

    // What lies under the page changes seldom (the backdrop's sky, the
    // scheme): drawn into one picture, a frame costs one pass for it
    // instead of one for each of its layers.
    Item {
        objectName: "underPage"
        anchors.fill: parent
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software

        // 1. the background, under everything
        Rectangle {
            anchors.fill: parent
            color: Theme.colors.bg
        }
        // 3. the scene behind the pages
        Loader {
            id: backdrop
            anchors.fill: parent
            sourceComponent: pages.backdrop
        }
        // 4. the glass card of the pages that are not full window
        LiquidPanel {
            objectName: "pageCard"
            visible: !pageRegion.full
            x: 8
            y: 52
            width: parent.width - 16
            height: parent.height - 60
            radius: 19
        }
    }
    // 4. the page region
    Item {
        id: pageRegion
        anchors.fill: parent
        readonly property bool full: galleryState.pageIsFullBleed

        Loader {
            id: pageLoader
            objectName: "page"
            x: pageRegion.full ? 0 : 8
            y: pageRegion.full ? 0 : 52
            width: pageRegion.full ? parent.width : parent.width - 16
            height: pageRegion.full ? parent.height : parent.height - 60
            clip: !pageRegion.full
            // the page is not built while the scene page covers it
            active: !galleryState.hasSelectedPiece
            // The page shown first is built over the window's first frames,
            // so that the window shows without waiting for it; it fades in
            // once built as any page does. Later pages are built at once.
            asynchronous: !firstBuilt
            property bool firstBuilt: false
            onLoaded: {
                root.fadeIn(pageLoader)
                if (firstBuilt)
                    return
                firstBuilt = true
                // what the page focused as it was built is let go as well,
                // straight away: later, it would take the keyboard from
                // where the user's first keys had put it
                unfocus.stop()
                Qt.callLater(root.letGoOfKeyboard)
            }
            property int kind: -1
            function show(kind) {
                if (kind === pageLoader.kind)
                    return
                pageLoader.kind = kind
                pageLoader.setSource(pages.page(kind), { gallery: galleryState })
            }
        }
        Loader {
            id: sceneLoader
            objectName: "scenePage"
            anchors.fill: parent
            active: galleryState.hasSelectedPiece
            onLoaded: root.fadeIn(sceneLoader)
            Component.onCompleted: setSource(pages.scenePage, { gallery: galleryState })
        }
    }
    Connections {
        target: galleryState
        function onDestinationChanged() { pageLoader.show(galleryState.pageKind) }
    }
    function fadeIn(target) {
        if (root.reduceMotion)
            return
        fade.target = target.item
        fade.duration = Theme.motion.page.duration
        fade.restart()
    }
    NumberAnimation {
        id: fade
        property: "opacity"
        from: 0
        to: 1
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Theme.motion.page.curve
    }

    // the strip that moves the window, and double-click maximises
    Item {
        objectName: "dragStrip"
        x: 0
        y: 0
        width: parent.width
        height: chromeLayout.stripHeight
        DragHandler {
            target: null
            onActiveChanged: if (active) root.window.startSystemMove()
        }
        TapHandler {
            onDoubleTapped: root.toggleMaximized()
        }
    }
    function toggleMaximized() {
        if (root.window.visibility === Window.Maximized)
            root.window.showNormal()
        else
            root.window.showMaximized()
    }

    // 2. the window buttons
    WindowButtons {
        chrome: chromeLayout
        window: root.window
        onMaximizeRequested: root.toggleMaximized()
    }

    // 5. the brand badge
    Loader {
        x: chromeLayout.badgeX
        y: chromeLayout.badgeY
        sourceComponent: pages.brandBadge
    }
    // 6. the top menu, centred in its band; it steps aside in full-frame mode
    Item {
        id: band
        x: chromeLayout.bandLeft
        y: chromeLayout.bandY - (galleryState.contemplation && !root.reduceMotion ? 10 : 0)
        width: root.width - chromeLayout.bandLeft - chromeLayout.bandRight
        height: topMenu.height
        opacity: galleryState.contemplation ? 0 : 1
        enabled: !galleryState.contemplation
        Behavior on y {
            enabled: !root.reduceMotion
            SpringAnimation { spring: 5; damping: 0.88 }
        }
        Behavior on opacity { NumberAnimation { duration: root.reduceMotion ? 0 : 280 } }

        TopMenu {
            id: topMenu
            anchors.horizontalCenter: parent.horizontalCenter
            gallery: galleryState
            onMenuRequested: root.openMenu(topMenu.menuAnchor)
        }
    }
    // 7. the light/dark toggle
    Loader {
        anchors.right: parent.right
        anchors.rightMargin: chromeLayout.toggleRight
        y: chromeLayout.toggleY
        opacity: galleryState.contemplation ? 0 : 1
        enabled: !galleryState.contemplation
        sourceComponent: pages.appearanceToggle
    }
    // 8. the notices, centred at the top
    Loader {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 60
        sourceComponent: pages.notices
    }

    // the edges that resize the window
    ResizeEdges {
        anchors.fill: parent
        window: root.window
        edge: chromeLayout.resizeEdge
    }

    // the modal sheets
    SheetHost {
        anchors.fill: parent
        name: "onboarding"
        source: pages.onboarding
        shown: AppServices.host.showOnboarding
        onDismissed: AppServices.host.showOnboarding = false
    }

    // the application menu and its keys, window-wide
    function openMenu(anchorItem) {
        const menu = menuComponent.createObject(root)
        menu.popupUnder(anchorItem) // qmllint disable type
    }
    Component {
        id: menuComponent
        ApplicationMenu {
            model: AppServices.menu
            onClosed: destroy()
        }
    }
    // Each key held by an item of the window: made anew whenever the menus
    // change (the mixer alone changes them while it plays), keys that an
    // instantiator made stopped answering, and every menu key with them.
    Repeater {
        model: AppServices.menu ? AppServices.menu.shortcuts : []
        delegate: Item {
            id: key
            required property var modelData
            Shortcut {
                sequence: key.modelData.shortcut
                enabled: key.modelData.enabled
                context: Qt.WindowShortcut
                onActivated: AppServices.menu.trigger(key.modelData.id)
            }
        }
    }
    Shortcut {
        sequence: "F10"
        context: Qt.WindowShortcut
        onActivated: root.openMenu(topMenu.menuAnchor)
    }
    Shortcut {
        sequence: "Escape"
        context: Qt.WindowShortcut
        enabled: galleryState.contemplation
        onActivated: galleryState.exitCommand()
    }
}
