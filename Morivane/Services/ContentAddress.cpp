/*
 * Resolves the content server's base address and builds file addresses under it. base asks three
 * sources in turn: the session address, the stored setting, the built-in default. The first two go
 * through the same check, the session address when it is set and the setting when it is read.
 */
#include "Services/ContentAddress.h"

#include "App/Defaults.h"
#include "App/Log.h"

namespace ContentAddress {

namespace {
// Empty, or an address that passed isServerAddress; base returns it without checking again.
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

QString base()
{
    if (!g_sessionBase.isEmpty())
        return g_sessionBase;
    if (const auto stored = Defaults::standard().string(settingKey())) {
        if (isServerAddress(QUrl(*stored, QUrl::StrictMode)))
            return *stored;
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
    if (!isServerAddress(QUrl(address, QUrl::StrictMode)))
        return false;
    g_sessionBase = address;
    return true;
}

QUrl appending(const QUrl &base, const QString &relativePath)
{
    if (!base.isValid() || base.isRelative())
        return {};
    // Characters a path segment may hold as they are; everything else,
    // "?", "#" and "%" included, is percent-encoded.
    static const QByteArray kKeep = QByteArrayLiteral("!$&'()*+,;=:@");
    QByteArray path = base.path(QUrl::FullyEncoded).toUtf8();
    if (!path.endsWith('/'))
        path += '/';
    const auto segments = relativePath.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (i > 0)
            path += '/';
        path += QUrl::toPercentEncoding(segments[i], kKeep);
    }
    QUrl url = base;
    url.setFragment({});
    // The path is already encoded, so strict mode takes it as it stands. With a base path of /v2,
    // "a b/50%?.jpg" becomes /v2/a%20b/50%25%3F.jpg.
    url.setPath(QString::fromLatin1(path), QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

} // namespace ContentAddress
