/*
 * Turns the gallery's state into the list of top menu entries, and clicks and typing back into
 * changes of that state. ids sets the order, entry builds one item from the current state, and
 * bump raises the revision and emits itemsChanged so that the list is read again. Destination,
 * query and searching live in GalleryState; the model itself keeps whether the search field is
 * open and whether there are several displays. Without a gallery the menu still lists its entries,
 * with home chosen.
 */
#include "UI/Shell/TopMenuModel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariantMap>

namespace {

using Destination = GalleryState::Destination;

// spaces and tabs only: a line break counts as text
bool blank(const QString &text)
{
    // An empty string counts as blank too: the loop finds nothing to reject.
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    }
    return true;
}

QVariantMap item(const QString &kind, const QString &id, const QString &title, const QString &symbol, bool chosen,
                 const QString &shortcut = {})
{
    return {{QStringLiteral("kind"), kind},     {QStringLiteral("id"), id},
            {QStringLiteral("title"), title},   {QStringLiteral("symbol"), symbol},
            {QStringLiteral("chosen"), chosen}, {QStringLiteral("shortcut"), shortcut}};
}

} // namespace

TopMenuModel::TopMenuModel(QObject *parent)
    : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &TopMenuModel::countScreens);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &TopMenuModel::countScreens);
    // Set directly, without signals, as nothing can be connected to the model yet.
    m_multiScreen = QGuiApplication::screens().size() > 1;
}

void TopMenuModel::countScreens()
{
    if (m_screensFollowed)
        // a removed screen is still listed while its signal runs
        QMetaObject::invokeMethod(this, [this] {
            // Checked again: setScreenCount may have run while the call was queued.
            if (m_screensFollowed) {
                setMultiScreen(QGuiApplication::screens().size() > 1);
            }
        }, Qt::QueuedConnection);
}

void TopMenuModel::setScreenCount(int count)
{
    // A count given by hand wins: countScreens ignores the screen signals that follow.
    m_screensFollowed = false;
    setMultiScreen(count > 1);
}

void TopMenuModel::setMultiScreen(bool multi)
{
    if (multi == m_multiScreen)
        return;
    m_multiScreen = multi;
    // The list of ids changes too, as the screens entry comes or goes.
    Q_EMIT idsChanged();
    bump();
}

void TopMenuModel::bump()
{
    ++m_revision;
    Q_EMIT itemsChanged();
}

void TopMenuModel::setGallery(GalleryState *gallery)
{
    if (m_gallery == gallery)
        return;
    // Drops every connection from the old gallery to this model, the lambda below included, so the
    // old one can no longer alter the menu.
    if (m_gallery)
        disconnect(m_gallery, nullptr, this, nullptr);
    m_gallery = gallery;
    if (gallery) {
        connect(gallery, &GalleryState::destinationChanged, this, &TopMenuModel::bump);
        connect(gallery, &GalleryState::searchingChanged, this, &TopMenuModel::bump);
        connect(gallery, &GalleryState::focusSearchChanged, this, &TopMenuModel::focusRequestChanged);
        // a page emptied the text the open field shows: the search is over
        connect(gallery, &GalleryState::queryChanged, this, [this] {
            // Only the searching state ends; the field stays open for new text.
            if (m_searchOpen && m_gallery && blank(m_gallery->query()))
                m_gallery->setSearching(false);
        });
    }
    Q_EMIT galleryChanged();
    bump();
    // A focus request raised before the gallery was set has already sent its signal, so it is
    // looked up here.
    focusRequestChanged();
}

QStringList TopMenuModel::ids() const
{
    QStringList list{QStringLiteral("home"), QStringLiteral("browse"), QStringLiteral("ambiance"), QStringLiteral("mine"),
                     QStringLiteral("schedule")};
    if (m_multiScreen)
        list.append(QStringLiteral("screens"));
    list << QStringLiteral("divider") << QStringLiteral("search") << QStringLiteral("settings") << QStringLiteral("menu");
    return list;
}

QVariantMap TopMenuModel::entry(const QString &id) const
{
    const auto destination = m_gallery ? m_gallery->destination() : Destination::home;
    const bool searching = m_gallery && m_gallery->searching();
    const auto tab = [&](const QString &title, Destination d) {
        return item(QStringLiteral("tab"), id, title, {}, destination == d);
    };
    if (id == QLatin1String("home"))
        return tab(tr("Accueil"), Destination::home);
    // A search also moves to browse, so this tab counts as chosen only when none is running.
    if (id == QLatin1String("browse"))
        return item(QStringLiteral("tab"), id, tr("Scènes"), {}, destination == Destination::browse && !searching);
    if (id == QLatin1String("ambiance"))
        return tab(tr("Ambiance"), Destination::ambiance);
    if (id == QLatin1String("mine"))
        return tab(tr("Mes fonds"), Destination::mine);
    if (id == QLatin1String("schedule"))
        return tab(tr("Ta journée"), Destination::schedule);
    if (id == QLatin1String("screens"))
        return tab(tr("Mes écrans"), Destination::screens);
    if (id == QLatin1String("divider"))
        return item(QStringLiteral("divider"), id, {}, {}, false);
    // The same id changes kind, from an icon to a field, once the search opens.
    if (id == QLatin1String("search"))
        return item(m_searchOpen ? QStringLiteral("search") : QStringLiteral("icon"), id, tr("Rechercher (Ctrl+F)"),
                    QStringLiteral("magnifyingglass"), false, QStringLiteral("Ctrl+F"));
    if (id == QLatin1String("settings"))
        return item(QStringLiteral("icon"), id, tr("Réglages"), QStringLiteral("gearshape"),
                    destination == Destination::settings);
    if (id == QLatin1String("menu"))
        return item(QStringLiteral("icon"), id, tr("Menu"), QStringLiteral("line.3.horizontal"), false,
                    QStringLiteral("F10"));
    return {};
}

QVariantList TopMenuModel::items() const
{
    QVariantList list;
    for (const QString &id : ids())
        list.append(entry(id));
    return list;
}

void TopMenuModel::pick(const QString &id)
{
    if (id == QLatin1String("search")) {
        openSearch();
        return;
    }
    if (id == QLatin1String("menu")) {
        Q_EMIT menuRequested();
        return;
    }
    // Search and menu above work without a gallery; the tabs need one.
    if (!m_gallery)
        return;
    m_gallery->topMenuPicked();
    if (id == QLatin1String("browse")) {
        // Picking browse ends a running search and empties its text; the branch below sets the
        // destination alone.
        m_gallery->setSearching(false);
        m_gallery->setQuery(QString());
        m_gallery->setDestination(Destination::browse);
    } else if (const auto destination = GalleryState::destinationNamed(id)) {
        m_gallery->setDestination(*destination);
    }
}

void TopMenuModel::setSearchOpen(bool open)
{
    if (m_searchOpen == open)
        return;
    m_searchOpen = open;
    Q_EMIT searchOpenChanged();
    bump();
}

void TopMenuModel::openSearch()
{
    setSearchOpen(true);
    // Emitted even when the field was already open, so asking again can bring the focus back to
    // it.
    Q_EMIT focusSearchField();
}

void TopMenuModel::focusRequestChanged()
{
    // This guard also ends the echo: if resetting the flag below emits focusSearchChanged, the
    // method runs again and finds nothing asked.
    if (!m_gallery || !m_gallery->focusSearch())
        return;
    openSearch();
    m_gallery->setFocusSearch(false);
}

void TopMenuModel::edit(const QString &text)
{
    if (!m_gallery)
        return;
    m_gallery->setQuery(text);
    // The query takes the text as typed, but spaces alone start no search: "sea" goes to browse
    // and searches, while "  " ends the search and leaves the destination as it is.
    if (!blank(text)) {
        m_gallery->topMenuPicked();
        m_gallery->setDestination(Destination::browse);
        m_gallery->setSearching(true);
    } else {
        m_gallery->setSearching(false);
    }
}

void TopMenuModel::clearSearch()
{
    if (m_gallery) {
        m_gallery->setQuery(QString());
        m_gallery->setSearching(false);
    }
    setSearchOpen(false);
}

void TopMenuModel::searchFocusLost()
{
    // Tests for empty, not blank: a query of one space keeps the field open, as any other text
    // does.
    if (!m_gallery || m_gallery->query().isEmpty())
        setSearchOpen(false);
}
