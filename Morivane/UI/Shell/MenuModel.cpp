/*
 * Builds the menus from the present state of the services at each read, and runs the command
 * chosen by its id. build() makes typed entries, menus() turns them into maps, and shortcuts() and
 * item() read those maps, so a key, a click and the menu go by the same state. trigger() looks its
 * item up again before it acts. No menu is stored: changes in the services or hooks pass through
 * notify(), which tells the views to read again. An id is the one link between an entry and its
 * action, so both must change together.
 */
#include "UI/Shell/MenuModel.h"

#include "Foundation/AppLanguage.h"
#include "Services/System/UpdaterService.h"
#include "Model/Notice.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Sky/RotationService.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "UI/Design/KeyText.h"
#include "UI/Shell/SceneHost.h"
#include "UI/Shell/SupportMail.h"
#include "UI/Shell/WindowCoordinator.h"

#include <QDesktopServices>
#include <QSysInfo>
#include <QTimer>

// Filled by position, so the order of the fields matters: {id, title} alone gives an enabled,
// plain item without a shortcut, and a fourth value sets `enabled`.
struct MenuModel::Entry
{
    QString id;
    QString title;
    QString shortcut;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    QString kind = QStringLiteral("item");
};

namespace {


// One row of the page table. The title is only marked for translation there and goes through tr()
// when the menu is built, so it follows the language of that moment. A row with a null id stands
// for a separator.
struct PageItem
{
    const char *id;
    const char *title;
    const char *shortcut;
    const char *page;
};

// "Affichage": the pages by their keys
const PageItem kPages[] = {
    {"page.open", QT_TRANSLATE_NOOP("MenuModel", "Ouvrir la fenêtre"), "Ctrl+0", "home"},
    {"page.home", QT_TRANSLATE_NOOP("MenuModel", "Accueil"), "Ctrl+1", "home"},
    {"page.browse", QT_TRANSLATE_NOOP("MenuModel", "Toutes les scènes"), "Ctrl+2", "browse"},
    {"page.ambiance", QT_TRANSLATE_NOOP("MenuModel", "Ambiance"), "Ctrl+3", "ambiance"},
    {"page.mine", QT_TRANSLATE_NOOP("MenuModel", "Mes fonds"), "Ctrl+4", "mine"},
    {"page.schedule", QT_TRANSLATE_NOOP("MenuModel", "Ta journée"), "Ctrl+5", "schedule"},
    {"page.screens", QT_TRANSLATE_NOOP("MenuModel", "Mes écrans"), "Ctrl+6", "screens"},
    {"page.favorites", QT_TRANSLATE_NOOP("MenuModel", "Favoris"), "Ctrl+7", "favorites"},
    {"page.living", QT_TRANSLATE_NOOP("MenuModel", "Vivantes"), "Ctrl+8", "living"},
    {"page.animated", QT_TRANSLATE_NOOP("MenuModel", "Animées"), "Ctrl+9", "animated"},
    {nullptr, nullptr, nullptr, nullptr},
    {"page.search", QT_TRANSLATE_NOOP("MenuModel", "Rechercher"), "Ctrl+F", "search"},
};

// The id of a saved ambiance is this prefix and its UUID without braces; trigger() cuts the same
// prefix off to find the UUID again.
const QString kSavedPrefix = QStringLiteral("ambiance.saved:");

} // namespace

// Keeps references to the services, the host and the coordinator, not copies: they must outlive
// the model.
MenuModel::MenuModel(Services services, SceneHost &host, WindowCoordinator &coordinator, Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_host(host)
    , m_coordinator(coordinator)
    , m_hooks(std::move(hooks))
{
    // Which signal came does not matter, since the next read rebuilds everything. State that
    // build() comes to depend on needs its signal connected here, or the menus shown go stale.
    const auto changed = [this] { notify(); };
    connect(&services.catalog, &Catalog::piecesChanged, this, changed);
    connect(&services.catalog, &Catalog::favoritesChanged, this, changed);
    connect(&services.wallpaper, &WallpaperService::currentPieceIDChanged, this, changed);
    connect(&services.wallpaper, &WallpaperService::currentPieceChanged, this, changed);
    connect(&services.wallpaper, &WallpaperService::applyingPieceIDChanged, this, changed);
    connect(&services.wallpaper, &WallpaperService::animateLoopsChanged, this, changed);
    connect(&services.wallpaper, &WallpaperService::bareDesktopChanged, this, changed);
    connect(&services.wallpaper, &WallpaperService::statesChanged, this, changed);
    connect(&services.rotation, &RotationService::poolChanged, this, changed);
    connect(&services.mixer, &AudioMixer::changed, this, changed);
    connect(&services.mixer, &AudioMixer::isPlayingChanged, this, changed);
}

// Replaces the whole set of hooks and announces it. A hook changed through hooks() announces
// nothing, so its effect shows at the next update or direct read.
void MenuModel::setHooks(Hooks hooks)
{
    m_hooks = std::move(hooks);
    notify();
}

// Many changes in one turn make one update.
void MenuModel::notify()
{
    // An update is already waiting and will read the latest state, so this change needs none of
    // its own.
    if (m_notifyQueued)
        return;
    m_notifyQueued = true;
    // A zero timer fires once control is back in the event loop: if a call emits both
    // piecesChanged and favoritesChanged, the views hear one menusChanged, after the call is over.
    // With `this` as context, nothing fires once the model is gone.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the signal, so that a change made by one of its receivers queues a new
        // update instead of being swallowed.
        m_notifyQueued = false;
        Q_EMIT menusChanged();
    });
}

// Gives four lists in the order pages, scene, sound, help; menus() pairs them with their titles by
// index.
QList<QList<MenuModel::Entry>> MenuModel::build() const
{
    auto &catalog = m_services.catalog;
    auto &engine = m_services.wallpaper;
    auto &mixer = m_services.mixer;
    const Entry separator{{}, {}, {}, true, false, false, QStringLiteral("separator")};
    // While a scene is being applied, "scene.next" and "scene.random" are both disabled, so
    // neither starts another change on top.
    const bool applying = engine.applyingPieceID().has_value();

    // "panel.open" is added in the pass for "page.open", so it lands between that item and
    // "page.home". It needs both hooks set and trayMissing() to answer true.
    QList<Entry> pages;
    for (const auto &page : kPages) {
        if (!page.id)
            pages.append(separator);
        else
            pages.append({QString::fromLatin1(page.id), tr(page.title), QString::fromLatin1(page.shortcut)});
        // the panel's only way in when no tray shows the icon
        if (page.id && qstrcmp(page.id, "page.open") == 0 && m_hooks.openPanel && m_hooks.trayMissing
            && m_hooks.trayMissing())
            pages.append({QStringLiteral("panel.open"), tr("Ouvrir le panneau")});
    }

    QList<Entry> scene;
    scene.append({QStringLiteral("scene.next"), tr("Fond suivant"), {},
                  !m_services.rotation.candidates().isEmpty() && !applying});
    scene.append({QStringLiteral("scene.random"), tr("Au hasard"), QStringLiteral("Ctrl+R"),
                  !catalog.pieces().isEmpty() && !applying});
    // A scene can be posted without the catalog knowing it; the item is then disabled, as
    // toggleFavorite() would have no piece to work on.
    const auto posted = engine.currentPieceID();
    scene.append({QStringLiteral("scene.favorite"), tr("Ajouter ou retirer des favoris"), QStringLiteral("Ctrl+D"),
                  posted && catalog.piece(*posted).has_value()});
    // The title names what a click will do, not the present state: with loops running it offers
    // the pause. A still scene, or none, disables the item.
    const auto current = engine.currentPiece();
    scene.append({QStringLiteral("scene.animation"),
                  engine.animateLoops() ? tr("Mettre l'animation en pause") : tr("Reprendre l'animation"), {},
                  current && current->isAnimated()});
    scene.append({QStringLiteral("scene.bareDesktop"),
                  engine.bareDesktop() ? tr("Rétablir les icônes du bureau")
                                       : tr("Mode Œuvre (masquer les icônes du bureau)"),
                  QStringLiteral("Ctrl+Alt+B")});
    // Removing needs both the hook, which does the work, and at least one state in the wallpaper
    // service.
    scene.append(separator);
    scene.append({QStringLiteral("scene.remove"), tr("Retirer le fond"), {},
                  bool(m_hooks.removeWallpaper) && !engine.states().isEmpty()});

    QList<Entry> sound;
    sound.append({QStringLiteral("ambiance.toggle"), mixer.isPlaying() ? tr("Mettre en pause") : tr("Écouter"),
                  QStringLiteral("Ctrl+Alt+S"), mixer.hasSomethingToPlay()});
    sound.append({QStringLiteral("ambiance.next"), tr("Morceau suivant"), QStringLiteral("Ctrl+Alt+Right"),
                  mixer.canSkipMusic()});
    sound.append({QStringLiteral("ambiance.previous"), tr("Morceau précédent"), QStringLiteral("Ctrl+Alt+Left"),
                  mixer.hasMusic()});
    sound.append(separator);
    // The rows below act as one choice: the row equal to the mixer's source is checked, and during
    // a preview none is.
    const auto source = mixer.source();
    const bool previewing = mixer.isPreviewing();
    sound.append({QStringLiteral("ambiance.scene"), tr("Ambiance de la scène"), {}, true, true,
                  !previewing && source == MixerSource::scene()});
    if (mixer.hasDraft())
        sound.append({QStringLiteral("ambiance.draft"), tr("Tes réglages"), {}, true, true,
                      !previewing && source == MixerSource::draft()});
    // The name is shown as it stands, without tr(), because it is data; the UUID in the id keeps
    // two ambiances of the same name apart.
    for (const Ambiance &ambiance : mixer.saved()) {
        sound.append({kSavedPrefix + ambiance.id.toString(QUuid::WithoutBraces), ambiance.name, {}, true, true,
                      !previewing && source == MixerSource::saved(ambiance.id)});
    }
    sound.append(separator);
    // Without the toggle hook the item is left out altogether; with it but without miniPlayerOpen,
    // the player counts as closed.
    if (m_hooks.toggleMiniPlayer) {
        const bool open = m_hooks.miniPlayerOpen && m_hooks.miniPlayerOpen();
        sound.append({QStringLiteral("ambiance.miniPlayer"), open ? tr("Fermer le mini-lecteur") : tr("Mini-lecteur"),
                      QStringLiteral("Ctrl+Alt+P")});
    }
    // `kind` is the last field, so the three flags before it have to be written out even at their
    // default values.
    sound.append({QStringLiteral("ambiance.sleepTimer"), tr("Minuteur de veille"), {}, true, false, false,
                  QStringLiteral("submenu")});

    QList<Entry> help;
    help.append({QStringLiteral("help.page"), tr("Aide Morivane")});
    help.append({QStringLiteral("help.mail"), tr("Signaler un problème…")});
    help.append(separator);
    help.append({QStringLiteral("help.onboarding"), tr("Revoir la présentation")});

    return {pages, scene, sound, help};
}

QVariantList MenuModel::menus() const
{
    // Must keep the order and the length of build()'s result: a fifth list there without a fifth
    // title here would read past the end of the array.
    static const char *const titles[] = {QT_TR_NOOP("Affichage"), QT_TR_NOOP("Scène"), QT_TR_NOOP("Ambiance"),
                                         QT_TR_NOOP("Aide")};
    const auto built = build();
    QVariantList list;
    for (qsizetype i = 0; i < built.size(); ++i) {
        QVariantList items;
        for (const Entry &e : built.at(i)) {
            items.append(QVariantMap{{QStringLiteral("id"), e.id},
                                     {QStringLiteral("title"), e.title},
                                     {QStringLiteral("shortcut"), e.shortcut},
                                     {QStringLiteral("keys"), KeyText::display(e.shortcut)},
                                     {QStringLiteral("enabled"), e.enabled},
                                     {QStringLiteral("checkable"), e.checkable},
                                     {QStringLiteral("checked"), e.checked},
                                     {QStringLiteral("kind"), e.kind}});
        }
        list.append(QVariantMap{{QStringLiteral("title"), tr(titles[i])}, {QStringLiteral("items"), items}});
    }
    // This entry and the next are commands at the top level. They carry "enabled" themselves
    // because trigger() reads a missing value as false and would refuse to run them.
    list.append(QVariantMap{{QStringLiteral("id"), QStringLiteral("settings")},
                            {QStringLiteral("title"), tr("Réglages…")},
                            {QStringLiteral("shortcut"), QStringLiteral("Ctrl+,")},
                            {QStringLiteral("keys"), KeyText::display(QStringLiteral("Ctrl+,"))},
                            {QStringLiteral("enabled"), true}});
    list.append(QVariantMap{{QStringLiteral("id"), QStringLiteral("quit")},
                            {QStringLiteral("title"), tr("Quitter Morivane")},
                            {QStringLiteral("shortcut"), QStringLiteral("Ctrl+Q")},
                            {QStringLiteral("keys"), KeyText::display(QStringLiteral("Ctrl+Q"))},
                            {QStringLiteral("enabled"), true}});
    return list;
}

// Derived from menus(), so a key is enabled or disabled along with its item, save for the one
// exception below.
QVariantList MenuModel::shortcuts() const
{
    QVariantList list;
    const auto add = [&](const QVariantMap &item) {
        if (item.value(QStringLiteral("shortcut")).toString().isEmpty())
            return;
        // A local copy: turning it off stops the window's key alone, and the menu item itself can
        // still be clicked.
        bool enabled = item.value(QStringLiteral("enabled")).toBool();
        // the global grab already does it, once
        if (item.value(QStringLiteral("id")) == QLatin1String("scene.bareDesktop") && m_hooks.bareDesktopGrabbed
            && m_hooks.bareDesktopGrabbed())
            enabled = false;
        list.append(QVariantMap{{QStringLiteral("id"), item.value(QStringLiteral("id"))},
                                {QStringLiteral("shortcut"), item.value(QStringLiteral("shortcut"))},
                                {QStringLiteral("enabled"), enabled}});
    };
    for (const QVariant &menu : menus()) {
        const QVariantMap map = menu.toMap();
        // A menu without "items" is itself a command, such as "settings", and is added directly.
        if (map.contains(QStringLiteral("items"))) {
            for (const QVariant &item : map.value(QStringLiteral("items")).toList())
                add(item.toMap());
        } else {
            add(map);
        }
    }
    return list;
}

// Rebuilds all the menus for each lookup, so the answer reflects the state at the time of the
// call. It tries a menu's own id first, then its items.
QVariantMap MenuModel::item(const QString &id) const
{
    for (const QVariant &menu : menus()) {
        const QVariantMap map = menu.toMap();
        if (map.value(QStringLiteral("id")) == id)
            return map;
        for (const QVariant &item : map.value(QStringLiteral("items")).toList()) {
            if (item.toMap().value(QStringLiteral("id")) == id)
                return item.toMap();
        }
    }
    return {};
}

QUrl MenuModel::helpUrl(bool french)
{
    return QUrl(french ? QStringLiteral("https://morivane.app/aide/") : QStringLiteral("https://morivane.app/aide/?lang=en"));
}

void MenuModel::trigger(const QString &id)
{
    // Looked up afresh, so an item that was removed or disabled after the menu was drawn does
    // nothing. An unknown id gives an empty map and stops here too.
    const QVariantMap entry = item(id);
    if (entry.isEmpty() || !entry.value(QStringLiteral("enabled")).toBool())
        return;
    auto &engine = m_services.wallpaper;
    auto &mixer = m_services.mixer;
    const auto openUrl = [this](const QUrl &url) {
        if (m_hooks.openUrl)
            m_hooks.openUrl(url);
        else
            QDesktopServices::openUrl(url);
    };

    // Page ids come first and share one path: "page.open" and "page.home" both lead to "home".
    // They return at once, without the notify() at the end.
    for (const auto &page : kPages) {
        if (page.id && id == QLatin1String(page.id)) {
            m_coordinator.openGalleryWindow(QString::fromLatin1(page.page), true);
            return;
        }
    }
    if (id == QLatin1String("panel.open")) {
        if (m_hooks.openPanel)
            m_hooks.openPanel();
    } else if (id == QLatin1String("settings")) {
        m_coordinator.openGalleryWindow(QStringLiteral("settings"), true);
    } else if (id == QLatin1String("quit")) {
        m_host.requestQuit();
    } else if (id == QLatin1String("scene.next")) {
        m_services.rotation.rotate(tr("à la demande"), true);
    } else if (id == QLatin1String("scene.random")) {
        engine.applyRandom();
    } else if (id == QLatin1String("scene.favorite")) {
        toggleFavorite();
    } else if (id == QLatin1String("scene.animation")) {
        engine.setAnimateLoops(!engine.animateLoops());
    } else if (id == QLatin1String("scene.bareDesktop")) {
        engine.toggleBareDesktop();
    } else if (id == QLatin1String("scene.remove")) {
        if (m_hooks.removeWallpaper)
            m_hooks.removeWallpaper();
    } else if (id == QLatin1String("ambiance.toggle")) {
        mixer.toggle();
    } else if (id == QLatin1String("ambiance.next")) {
        mixer.skipMusic();
    } else if (id == QLatin1String("ambiance.previous")) {
        mixer.previousMusic();
    } else if (id == QLatin1String("ambiance.scene")) {
        mixer.select(MixerSource::scene());
    } else if (id == QLatin1String("ambiance.draft")) {
        mixer.select(MixerSource::draft());
    } else if (id.startsWith(kSavedPrefix)) {
        // For "ambiance.saved:" the prefix has 15 characters, so the UUID is read from index 15
        // on.
        mixer.select(MixerSource::saved(QUuid::fromString(QStringView(id).mid(kSavedPrefix.size()))));
    } else if (id == QLatin1String("ambiance.miniPlayer")) {
        if (m_hooks.toggleMiniPlayer)
            m_hooks.toggleMiniPlayer();
    } else if (id == QLatin1String("help.page")) {
        openUrl(helpUrl(AppLanguage::isFrench()));
    } else if (id == QLatin1String("help.mail")) {
        // The updater is the one service held by pointer, and may be null.
        const QString version = m_services.updater ? m_services.updater->version() : QStringLiteral("?");
        openUrl(SupportMail::url(version, QSysInfo::prettyProductName(), SupportMail::screenSizes()));
    } else if (id == QLatin1String("help.onboarding")) {
        // The window is opened first, without naming a page, and the introduction is switched on
        // after that.
        m_coordinator.openGalleryWindow(std::nullopt, true);
        m_host.setShowOnboarding(true);
    }
    // Asks for an update even if no service signalled: the hooks, such as miniPlayerOpen, have no
    // signal connected here.
    notify();
}

// Flips the favorite state of the posted scene and tells the user the outcome. With no posted
// scene, or one the catalog does not know, it returns without a notice.
void MenuModel::toggleFavorite()
{
    auto &catalog = m_services.catalog;
    const auto id = m_services.wallpaper.currentPieceID();
    if (!id)
        return;
    const auto piece = catalog.piece(*id);
    if (!piece)
        return;
    catalog.toggleFavorite(*piece);
    // Read back after the toggle, so the message tells the state the catalog really holds now.
    const bool added = catalog.favorites().contains(piece->id);
    m_services.wallpaper.post(Notice::Kind::info, added ? tr("« %1 » ajouté aux favoris.").arg(piece->title)
                                                        : tr("« %1 » retiré des favoris.").arg(piece->title));
}
