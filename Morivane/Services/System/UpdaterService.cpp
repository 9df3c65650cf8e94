/*
 * Runs update checks through one coroutine, run(), which the user's check, the quiet check and the
 * timer all reach. It fetches the feed, has read() turn the body into a Result, records a success,
 * then arms the timer for the next round. m_canCheck is the gate that keeps checks from
 * overlapping: the entry points test it, run() closes and reopens it. Settings reach the service
 * through readAutomatic(), and schedule() works out the next wait from the times kept in
 * m_lastCheck and m_lastAttempt.
 */
#include "Services/System/UpdaterService.h"

#include "Foundation/Defaults.h"
#include "Foundation/Log.h"
#include "Services/System/NotificationService.h"
#include "Model/ContentPath.h"
#include "Services/Catalog/ContentAddress.h"
#include "Services/Catalog/Downloader.h"
#include "Services/Catalog/NetworkReplyWait.h"

#include "Platform/Clock.h"
#include "Version.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QVersionNumber>

#include <algorithm>

namespace {

// Accepts text only when it is a version from end to end: "1.10" passes, while "1.10-beta" stops
// parsing at the dash and gives none, as does empty text.
std::optional<QVersionNumber> parseVersion(const QString &text)
{
    qsizetype end = 0;
    const auto version = QVersionNumber::fromString(text, &end);
    if (version.isNull() || end != text.size())
        return std::nullopt;
    // Drops trailing zeros, so that "1.0" and "1.0.0" compare equal; QVersionNumber::compare would
    // otherwise rank the longer one higher.
    return version.normalized();
}

// Why a check failed: the log's French and the user's language at once.
UpdaterService::Result failure(const char *reason, const QString &argument = {})
{
    UpdaterService::Result result;
    result.error = QString::fromUtf8(reason);
    // The French text is also the translation key, so callers mark it with QT_TRANSLATE_NOOP under
    // this same context.
    result.shownError = QCoreApplication::translate("UpdaterService", reason);
    // A null argument means that the reason has no %1; arg() would make Qt print a warning on such
    // a text.
    if (!argument.isNull()) {
        result.error = result.error.arg(argument);
        result.shownError = result.shownError.arg(argument);
    }
    return result;
}

UpdaterService::Result transportError(QNetworkReply::NetworkError error)
{
    using Kind = Downloader::Failure::Kind;
    switch (Downloader::Failure::kindOf(error)) {
    case Kind::TimedOut:
        return failure(QT_TRANSLATE_NOOP("UpdaterService", "le serveur des mises à jour ne répond pas"));
    case Kind::Interrupted:
        return failure(QT_TRANSLATE_NOOP("UpdaterService", "connexion coupée avant la fin du flux"));
    case Kind::Unreachable:
        return failure(QT_TRANSLATE_NOOP("UpdaterService", "serveur des mises à jour injoignable"));
    // Kinds without a sentence of their own show Qt's numeric error code.
    default:
        return failure(QT_TRANSLATE_NOOP("UpdaterService", "erreur réseau %1"), QString::number(int(error)));
    }
}

} // namespace

UpdaterService::UpdaterService(Defaults &defaults, Platform::Clock &clock, QNetworkAccessManager &network,
                               NotificationService &notifications, std::chrono::milliseconds timeout, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_network(network)
    , m_notifications(notifications)
    , m_timeout(timeout)
    , m_timer(clock.createTimer(Platform::ClockTimer::Kind::SingleShot, this))
{
    // Both stored values must be in place before schedule() below, which derives the first wait
    // from them: a check stored two hours ago leaves 22 hours.
    m_lastCheck = m_defaults.date(kLastCheckKey).value_or(QDateTime());
    m_automatic = m_defaults.boolean(kAutomaticKey).value_or(true);
    connect(m_timer, &Platform::ClockTimer::timeout, this, [this] { checkAutomatically(); });
    m_defaults.watch(kAutomaticKey, this, [this] { readAutomatic(); });
    schedule();
}

void UpdaterService::setAutomatic(bool automatic)
{
    // Compared with the stored optional and not with m_automatic: while nothing is stored it
    // differs from both true and false, so even choosing the default writes it.
    if (m_defaults.boolean(kAutomaticKey) != automatic)
        m_defaults.set(kAutomaticKey, automatic); // comes back through readAutomatic
    // If the watch has already run this, the second call finds no change and returns.
    readAutomatic();
}

void UpdaterService::readAutomatic()
{
    const bool automatic = m_defaults.boolean(kAutomaticKey).value_or(true);
    if (automatic == m_automatic)
        return;
    // Set before schedule(), which reads it to decide between stopping and arming the timer.
    m_automatic = automatic;
    schedule();
    Q_EMIT automaticChanged();
}

void UpdaterService::schedule()
{
    if (!m_automatic || !m_canCheck) {
        m_timer->stop(); // a running check schedules the next when it ends
        return;
    }
    const auto now = m_clock.now();
    QDateTime latest = m_lastCheck;
    // Taking the later of the two makes a failed check wait the full interval too. m_lastAttempt
    // lives in memory only, so a restart counts from the last success alone.
    if (m_lastAttempt.isValid() && (!latest.isValid() || m_lastAttempt > latest))
        latest = m_lastAttempt;
    const auto interval = std::chrono::duration_cast<std::chrono::milliseconds>(kInterval).count();
    // With the latest check at 10:00 and now 15:00, the wait is 19 hours. An overdue check gives a
    // negative wait and a first one gives 0; the maximum below turns both into kStartDelay.
    const qint64 wait = latest.isValid() ? now.msecsTo(latest.addMSecs(interval)) : 0;
    m_timer->start(std::max(std::chrono::milliseconds(wait), std::chrono::milliseconds(kStartDelay)));
}

void UpdaterService::check()
{
    if (m_canCheck)
        checkAndTell();
}

QCoro::Task<> UpdaterService::checkAndTell()
{
    // The service may be destroyed while the check is awaited; members are used again only after
    // this pointer has been tested.
    QPointer<UpdaterService> self(this);
    const auto result = co_await run();
    if (!self)
        co_return;
    QString title;
    QString body;
    // Errors come first: a failed Result has no newerVersion either and would otherwise read as up
    // to date.
    if (!result.error.isEmpty()) {
        title = tr("Impossible de vérifier les mises à jour.");
        body = result.shownError;
    } else if (result.newerVersion) {
        title = tr("Morivane %1 est disponible.").arg(*result.newerVersion);
        body = result.page.isValid() ? result.page.toString() : tr("Le gestionnaire de paquets l'installera.");
    } else {
        title = tr("Morivane est à jour.");
        body = tr("Version %1").arg(version());
    }
    co_await m_notifications.post(NotificationService::Kind::UpdateInstalled, title, body);
}

QCoro::Task<> UpdaterService::checkAutomatically()
{
    if (m_canCheck)
        co_await run();
}

QCoro::Task<UpdaterService::Result> UpdaterService::checkQuietly()
{
    // Answers with a failure at once instead of waiting for the running check, and leaves that
    // check's state alone.
    if (!m_canCheck)
        co_return failure(QT_TRANSLATE_NOOP("UpdaterService", "une recherche est déjà en cours"));
    co_return co_await run();
}

// Expects m_canCheck to be true, which its callers test. The gate closes before the first
// co_await, so nothing that runs during the wait can start a second check.
QCoro::Task<UpdaterService::Result> UpdaterService::run()
{
    QPointer<UpdaterService> self(this);
    setCanCheck(false);
    m_timer->stop();
    m_lastAttempt = m_clock.now();

    Result result;
    const auto url = feedUrl();
    if (!isAllowedFeed(url)) {
        // A refused address does not return early: the common ending below must still reopen the
        // gate and schedule the next check.
        result = failure(QT_TRANSLATE_NOOP("UpdaterService", "flux de mises à jour refusé (https attendu) : %1"),
                         url.toDisplayString());
    } else {
        QNetworkRequest request(url);
        // Limits the time without any data moving, not the length of the whole transfer.
        request.setTransferTimeout(int(m_timeout.count()));
        // Bypasses the cache, since a cached feed could hide a new version.
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        // a loopback feed stays on its own server; an https one never falls back to plain http
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             url.scheme() == QLatin1String("https") ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                                      : QNetworkRequest::SameOriginRedirectPolicy);
        // The reply belongs to the network manager and can vanish during the wait, hence the
        // guarded pointer.
        QPointer<QNetworkReply> reply = m_network.get(request);
        co_await NetworkReplyWait::untilEnded(reply.get());
        // With the service gone no member may be touched, so this path skips the common ending.
        if (!self)
            co_return failure(QT_TRANSLATE_NOOP("UpdaterService", "recherche abandonnée"));
        if (!reply) {
            result = failure(QT_TRANSLATE_NOOP("UpdaterService", "recherche abandonnée"));
        } else {
            // Deletion waits for the event loop, so the reply can still be read below.
            reply->deleteLater();
            const auto status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // Tested before error() because Qt also reports 4xx and 5xx as errors, and the status
            // would be lost: a 404 is told as HTTP 404. Without any HTTP answer the status is 0
            // and the transport error speaks.
            if (status >= 300)
                result = failure(QT_TRANSLATE_NOOP("UpdaterService", "réponse HTTP %1 du flux de mises à jour"),
                                 QString::number(status));
            else if (reply->error() != QNetworkReply::NoError)
                result = transportError(reply->error());
            else
                result = read(reply->readAll());
        }
    }

    if (result.error.isEmpty()) {
        // Reached on success only: a failed check keeps the version found earlier, while a feed
        // with nothing newer clears it.
        setAvailableVersion(result.newerVersion.value_or(QString()));
        if (const auto now = m_clock.now(); now != m_lastCheck) {
            m_lastCheck = now;
            m_defaults.set(kLastCheckKey, now);
            Q_EMIT lastCheckChanged();
        }
        if (result.newerVersion)
            qCInfo(lcUpdates, "version %s disponible", qUtf8Printable(*result.newerVersion));
        else
            qCInfo(lcUpdates, "Morivane est à jour");
    } else {
        qCWarning(lcUpdates, "recherche de mise à jour : %s", qUtf8Printable(result.error));
    }
    // Must come before schedule(), which only stops the timer while the gate is closed.
    setCanCheck(true);
    schedule();
    Q_EMIT checkEnded();
    co_return result;
}

UpdaterService::Result UpdaterService::read(const QByteArray &body)
{
    Result result;
    QJsonParseError parse;
    const auto document = QJsonDocument::fromJson(body, &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        return failure(QT_TRANSLATE_NOOP("UpdaterService", "flux de mises à jour illisible"));
    }
    const auto object = document.object();
    // A missing version, or one written as a JSON number, becomes an empty string here, which
    // isNewer() answers with none.
    const auto version = object.value(QLatin1String("version")).toString();
    const auto newer = isNewer(version, QString::fromLatin1(Morivane::kVersion));
    // None means unreadable and fails the check; false means the same or an older version, which
    // is a success without newerVersion.
    if (!newer) {
        return failure(QT_TRANSLATE_NOOP("UpdaterService", "version illisible dans le flux de mises à jour"));
    }
    if (*newer)
        result.newerVersion = version;
    // An unusable page is dropped without failing the check; the notification then points to the
    // package manager instead.
    const QUrl page(object.value(QLatin1String("page")).toString(), QUrl::StrictMode);
    if (page.isValid() && !page.host().isEmpty()
        && (page.scheme() == QLatin1String("https") || page.scheme() == QLatin1String("http")))
        result.page = page;
    return result;
}

QUrl UpdaterService::feedUrl() const
{
    if (const auto stored = m_defaults.string(kFeedKey)) {
        const QUrl url(*stored, QUrl::StrictMode);
        // Only the form is judged here. A plain http address of a remote host is returned, then
        // refused by isAllowedFeed() in run().
        if (url.isValid() && !url.isRelative())
            return url;
        qCWarning(lcUpdates, "adresse du flux de mises à jour ignorée : %s", qUtf8Printable(*stored));
    }
    return ContentPath::appending(QUrl(ContentAddress::base(m_defaults)), QStringLiteral("updates.json"));
}

bool UpdaterService::isAllowedFeed(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    if (url.host() == QLatin1String("localhost"))
        return true;
    // Only literal addresses parse, so any other host name gives a null address and is refused
    // without a name lookup.
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

QString UpdaterService::version()
{
    return versionText(QString::fromLatin1(Morivane::kVersion), QString::fromLatin1(Morivane::kBuildNumber));
}

QString UpdaterService::versionText(const QString &version, const QString &build)
{
    // Version "1.4" with an empty build gives "1.4 (?)".
    const auto shown = [](const QString &value) { return value.isEmpty() ? QStringLiteral("?") : value; };
    return shown(version) + QStringLiteral(" (") + shown(build) + QLatin1Char(')');
}

std::optional<bool> UpdaterService::isNewer(const QString &candidate, const QString &current)
{
    const auto a = parseVersion(candidate);
    const auto b = parseVersion(current);
    if (!a || !b)
        return std::nullopt;
    // Strictly higher: "1.2.0" in the feed against a running "1.2" gives false.
    return QVersionNumber::compare(*a, *b) > 0;
}

void UpdaterService::setCanCheck(bool canCheck)
{
    if (canCheck == m_canCheck)
        return;
    // Set before the signal, so that slots read the new value.
    m_canCheck = canCheck;
    Q_EMIT canCheckChanged();
}

void UpdaterService::setAvailableVersion(const QString &version)
{
    if (version == m_availableVersion)
        return;
    m_availableVersion = version;
    Q_EMIT availableVersionChanged();
}
