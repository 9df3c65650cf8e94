/*
 * Picks which of four states an empty home page shows, and supplies its texts and its random pose.
 * The static functions hold the rules on plain values, while the members of the same name gather
 * the inputs from the catalog and the wallpaper service. Nothing is cached: watch joins the
 * signals of both services into changed, and readers then ask again.
 */
#include "UI/Home/EmptyPageModel.h"

#include "Services/Catalog/Catalog.h"
#include "Services/Wallpaper/WallpaperService.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

EmptyPageModel::Kind EmptyPageModel::kind(bool isLoading, bool hasPieces, const std::optional<QString> &lastError,
                                          bool orphan, const std::optional<QString> &appliedFileName)
{
    // Loading is tested before the error, so a new attempt with an old error still set shows
    // loading. Once there are pieces, neither state applies and only orphan or welcome remain.
    if (isLoading && !hasPieces)
        return Kind::loading;
    if (lastError && !hasPieces)
        return Kind::unavailable;
    // The file name is required because the orphan title is built from it.
    if (orphan && appliedFileName)
        return Kind::orphan;
    return Kind::welcome;
}

std::optional<QString> EmptyPageModel::appliedFileName(const QHash<QString, ScreenState> &states)
{
    if (states.isEmpty())
        return std::nullopt;
    auto keys = states.keys();
    // QHash has no stable order; sorting the keys makes the same screen give the name each time.
    std::sort(keys.begin(), keys.end());
    // Only the last suffix goes: "lake.v2-5k.heic" gives "lake.v2-5k", then "lake.v2". A URL that
    // is not a local file gives an empty name, not nullopt.
    auto name = QFileInfo(states.value(keys.first()).url.toLocalFile()).completeBaseName();
    name.remove(QStringLiteral("-5k"));
    return name;
}

QString EmptyPageModel::orphanTitle(const QString &fileName)
{
    return QCoreApplication::translate("HomeEmpty", "Sur ton bureau : %1").arg(fileName);
}

Catalog *EmptyPageModel::catalog() const
{
    return m_catalog;
}

void EmptyPageModel::setCatalog(Catalog *catalog)
{
    if (m_catalog == catalog)
        return;
    m_catalog = catalog;
    Q_EMIT servicesChanged();
    watch();
}

WallpaperService *EmptyPageModel::wallpaper() const
{
    return m_wallpaper;
}

void EmptyPageModel::setWallpaper(WallpaperService *wallpaper)
{
    if (m_wallpaper == wallpaper)
        return;
    m_wallpaper = wallpaper;
    Q_EMIT servicesChanged();
    watch();
}

void EmptyPageModel::watch()
{
    // Both services are unhooked and hooked again whichever one changed, so no signal ends up
    // connected twice.
    for (const auto &c : std::as_const(m_watch))
        disconnect(c);
    m_watch.clear();
    if (m_catalog)
        m_watch << connect(m_catalog, &Catalog::piecesChanged, this, &EmptyPageModel::changed)
                << connect(m_catalog, &Catalog::isLoadingChanged, this, &EmptyPageModel::changed)
                << connect(m_catalog, &Catalog::lastErrorChanged, this, &EmptyPageModel::changed);
    if (m_wallpaper)
        m_watch << connect(m_wallpaper, &WallpaperService::summaryChanged, this, &EmptyPageModel::changed)
                << connect(m_wallpaper, &WallpaperService::statesChanged, this, &EmptyPageModel::changed)
                << connect(m_wallpaper, &WallpaperService::currentPieceIDChanged, this, &EmptyPageModel::changed);
    // Emitted even when a service was set to null, since that also changes the answers; the
    // setters rely on it.
    Q_EMIT changed();
}

EmptyPageModel::Kind EmptyPageModel::kind() const
{
    // Without a catalog nothing is known yet, so the page waits rather than welcomes.
    if (!m_catalog)
        return Kind::loading;
    const bool orphan = m_wallpaper && m_wallpaper->currentPieceIsOrphan();
    return kind(m_catalog->isLoading(), !m_catalog->pieces().isEmpty(), m_catalog->lastError(), orphan,
                m_wallpaper ? appliedFileName(m_wallpaper->states()) : std::nullopt);
}

QString EmptyPageModel::kindName() const
{
    switch (kind()) {
    case Kind::loading:
        return QStringLiteral("loading");
    case Kind::unavailable:
        return QStringLiteral("unavailable");
    case Kind::orphan:
        return QStringLiteral("orphan");
    case Kind::welcome:
        // Leaves the switch for the return below; with no default case, the compiler can warn
        // about an unhandled kind.
        break;
    }
    return QStringLiteral("welcome");
}

QString EmptyPageModel::error() const
{
    return m_catalog ? m_catalog->lastError().value_or(QString()) : QString();
}

QString EmptyPageModel::orphanTitle() const
{
    // Depends only on the applied states, not on kind being orphan.
    const auto name = m_wallpaper ? appliedFileName(m_wallpaper->states()) : std::nullopt;
    return name ? orphanTitle(*name) : QString();
}

bool EmptyPageModel::randomEnabled() const
{
    return m_catalog && !m_catalog->pieces().isEmpty();
}

void EmptyPageModel::random()
{
    // The condition is checked again here, so a call made while the action is disabled does
    // nothing.
    if (!m_wallpaper || !randomEnabled())
        return;
    // not awaited: the engine poses and reports it itself
    auto choosing = m_wallpaper->applyRandom();
    Q_UNUSED(choosing)
}
