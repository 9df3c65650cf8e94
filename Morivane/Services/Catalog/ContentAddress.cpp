/*
 * Chooses the base address of the content server from three sources in order of priority. The
 * session address is one value for the whole process, checked when it is set; the stored setting
 * is checked at each read.
 */
#include "Services/Catalog/ContentAddress.h"

#include "Foundation/Defaults.h"
#include "Foundation/Log.h"

#include <QUrl>

namespace ContentAddress {

namespace {
QString g_sessionBase;

bool isServerAddress(const QUrl &url)
{
    const auto scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}
} // namespace

QString defaultBase()
{
    return QStringLiteral("https://contenu.morivane.app/v2");
}

QString settingKey()
{
    return QStringLiteral("catalogBaseURL");
}

QString base(const Defaults &defaults)
{
    if (!g_sessionBase.isEmpty())
        return g_sessionBase;
    if (const auto stored = defaults.string(settingKey())) {
        if (isServerAddress(QUrl(*stored, QUrl::StrictMode)))
            return *stored;
        // The refused setting stays stored; it is only passed over.
        qCWarning(lcCatalog, "adresse du serveur de contenu ignorée : %s", qUtf8Printable(*stored));
    }
    return defaultBase();
}

bool setSessionBase(const QString &address)
{
    if (address.isEmpty()) {
        g_sessionBase.clear();
        return true;
    }
    // Strict parsing refuses what QUrl would otherwise repair.
    if (!isServerAddress(QUrl(address, QUrl::StrictMode)))
        return false;
    g_sessionBase = address;
    return true;
}

} // namespace ContentAddress
