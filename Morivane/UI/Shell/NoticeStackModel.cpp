/*
 * Gathers what the wallpaper, catalog and connectivity services have to tell into one list of
 * toasts. The three services are set from outside, in whatever order, and each may be absent: its
 * toasts are then simply not shown. Each setter calls relink(), which ties the service signals to
 * the single signal `changed`. Nothing is copied from the services; the getters ask them at each
 * read, and toasts() puts the getters together.
 */
#include "UI/Shell/NoticeStackModel.h"

#include "Services/System/Connectivity.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/Downloader.h"
#include "Services/Wallpaper/WallpaperService.h"

NoticeStackModel::NoticeStackModel(QObject *parent)
    : QObject(parent)
{
}

QObject *NoticeStackModel::wallpaperObject() const
{
    return m_wallpaper;
}

// An object of another type casts to null, which unlinks the service just as passing null does.
void NoticeStackModel::setWallpaperObject(QObject *wallpaper)
{
    auto *typed = qobject_cast<WallpaperService *>(wallpaper);
    // Setting the same service again stops here, so the links are not remade and no signal goes
    // out.
    if (typed == m_wallpaper)
        return;
    m_wallpaper = typed;
    relink();
}

QObject *NoticeStackModel::catalogObject() const
{
    return m_catalog;
}

void NoticeStackModel::setCatalogObject(QObject *catalog)
{
    auto *typed = qobject_cast<Catalog *>(catalog);
    if (typed == m_catalog)
        return;
    m_catalog = typed;
    relink();
}

QObject *NoticeStackModel::connectivityObject() const
{
    return m_connectivity;
}

void NoticeStackModel::setConnectivityObject(QObject *connectivity)
{
    auto *typed = qobject_cast<Connectivity *>(connectivity);
    if (typed == m_connectivity)
        return;
    m_connectivity = typed;
    relink();
}

// Drops all links and makes them anew for the services now set. Without the first step, a replaced
// service would go on emitting `changed`, and one that stayed would do so twice.
void NoticeStackModel::relink()
{
    for (const auto &link : std::as_const(m_links))
        disconnect(link);
    m_links.clear();
    if (m_wallpaper) {
        m_links.append(connect(m_wallpaper, &WallpaperService::noticeChanged, this, &NoticeStackModel::changed));
        m_links.append(connect(m_wallpaper, &WallpaperService::applyingPieceIDChanged, this, &NoticeStackModel::changed));
    }
    if (m_catalog) {
        m_links.append(connect(m_catalog, &Catalog::requiredAppVersionChanged, this, &NoticeStackModel::changed));
        // The downloader belongs to the catalog, so its links are remade whenever the catalog
        // changes.
        m_links.append(connect(&m_catalog->downloader(), &Downloader::progressChanged, this, &NoticeStackModel::changed));
        m_links.append(connect(&m_catalog->downloader(), &Downloader::labelChanged, this, &NoticeStackModel::changed));
    }
    if (m_connectivity)
        m_links.append(connect(m_connectivity, &Connectivity::isOnlineChanged, this, &NoticeStackModel::changed));
    // Sent even when a service was taken away, so that its toasts disappear.
    Q_EMIT servicesChanged();
    Q_EMIT changed();
}

bool NoticeStackModel::showsNotice() const
{
    return m_wallpaper && m_wallpaper->notice().has_value();
}

QString NoticeStackModel::noticeText() const
{
    // showsNotice() goes first because it checks both the service and the optional that is read
    // here.
    return showsNotice() ? m_wallpaper->notice()->text : QString();
}

QString NoticeStackModel::noticeIcon() const
{
    if (!showsNotice())
        return {};
    return m_wallpaper->notice()->isError() ? QStringLiteral("ic-alerte") : QStringLiteral("ic-valide");
}

QString NoticeStackModel::noticeTint() const
{
    if (!showsNotice())
        return {};
    return m_wallpaper->notice()->isError() ? QStringLiteral("danger") : QStringLiteral("live");
}

bool NoticeStackModel::showsOffline() const
{
    return m_connectivity && !m_connectivity->isOnline();
}

QString NoticeStackModel::offlineText()
{
    return tr("Hors ligne : les scènes déjà téléchargées restent disponibles.");
}

bool NoticeStackModel::showsUpdate() const
{
    return m_catalog && m_catalog->requiredAppVersion().has_value();
}

QString NoticeStackModel::updateText() const
{
    if (!showsUpdate())
        return {};
    return tr("Ce catalogue demande Morivane %1 : mets l'app à jour pour voir les nouvelles scènes.")
        .arg(*m_catalog->requiredAppVersion());
}

bool NoticeStackModel::showsDownload() const
{
    // a download no scene change waits for is not told
    return m_catalog && m_wallpaper && m_catalog->downloader().progress().has_value() && m_wallpaper->isApplying();
}

QString NoticeStackModel::downloadText() const
{
    if (!showsDownload())
        return {};
    // A download may have no label yet; the text then has an empty name.
    return tr("Téléchargement de %1…").arg(m_catalog->downloader().label().value_or(QString()));
}

double NoticeStackModel::downloadProgress() const
{
    // Reads 0 whenever the download is not shown, even if one is running for no scene change.
    return showsDownload() ? *m_catalog->downloader().progress() : 0;
}

QVariantList NoticeStackModel::toasts() const
{
    auto toast = [](const char *kind, const QString &icon, const QString &tint, const QString &text, bool close) {
        return QVariantMap{{QStringLiteral("kind"), QString::fromLatin1(kind)},
                           {QStringLiteral("icon"), icon},
                           {QStringLiteral("tint"), tint},
                           {QStringLiteral("text"), text},
                           {QStringLiteral("close"), close}};
    };
    // The order of these tests is the order of the toasts: notice, offline, update, download.
    // Several can show together, and only the notice can be closed, as the others last as long as
    // their condition does.
    QVariantList list;
    if (showsNotice())
        list.append(toast("notice", noticeIcon(), noticeTint(), noticeText(), true));
    if (showsOffline())
        list.append(toast("offline", QStringLiteral("ic-info"), QStringLiteral("gray"), offlineText(), false));
    if (showsUpdate())
        list.append(toast("update", QStringLiteral("ic-telecharger"), QStringLiteral("accent"), updateText(), false));
    if (showsDownload())
        list.append(toast("download", {}, {}, downloadText(), false));
    return list;
}

void NoticeStackModel::closeNotice()
{
    if (m_wallpaper)
        m_wallpaper->clearNotice();
}
