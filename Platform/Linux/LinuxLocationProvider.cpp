#include "LinuxLocationProvider.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGeoPositionInfoSource>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <cmath>

namespace Platform {

namespace {

Q_LOGGING_CATEGORY(lcLocation, "com.corvalisstudio.Morivane.localisation")

const QString kGeoClue = QStringLiteral("org.freedesktop.GeoClue2");
const QString kPlugin = QStringLiteral("geoclue2");
constexpr int kBusTimeoutMs = 2000;
// The plugin's own time-out answers first; this one covers a plugin that
// never answers at all.
constexpr std::chrono::milliseconds kGuardMargin{3000};

QVariant askBus(const QDBusConnection &bus, const QString &method, const QVariantList &arguments = {})
{
    auto message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                  QStringLiteral("/org/freedesktop/DBus"),
                                                  QStringLiteral("org.freedesktop.DBus"), method);
    message.setArguments(arguments);
    const auto reply = bus.call(message, QDBus::Block, kBusTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst();
}

const char *describe(QGeoPositionInfoSource::Error error)
{
    switch (error) {
    case QGeoPositionInfoSource::AccessError: return "accès refusé";
    case QGeoPositionInfoSource::ClosedError: return "service fermé";
    case QGeoPositionInfoSource::UpdateTimeoutError: return "délai dépassé";
    default: return "erreur inconnue";
    }
}

QString desktopId()
{
    const auto name = QGuiApplication::desktopFileName();
    return name.isEmpty() ? QStringLiteral("morivane") : name;
}

} // namespace

LinuxLocationProvider::LinuxLocationProvider(std::chrono::milliseconds fixTimeout, QObject *parent)
    : LocationProvider(parent)
    , m_fixTimeout(std::max(fixTimeout, std::chrono::milliseconds(1000)))
    , m_guard(new QTimer(this))
{
    m_guard->setSingleShot(true);
    connect(m_guard, &QTimer::timeout, this, [this] {
        qCInfo(lcLocation, "position : pas de réponse du service de localisation");
        finish(std::nullopt, false);
    });
    m_authorization = positioningAvailable() ? LocationAuthorization::AuthorizedAlways
                                             : LocationAuthorization::Restricted;
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                &LinuxLocationProvider::applicationStateChanged);
}

LinuxLocationProvider::~LinuxLocationProvider() = default;

bool LinuxLocationProvider::positioningAvailable() const
{
    if (!QGeoPositionInfoSource::availableSources().contains(kPlugin))
        return false;
    const auto bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    if (askBus(bus, QStringLiteral("NameHasOwner"), {kGeoClue}).toBool())
        return true;
    return askBus(bus, QStringLiteral("ListActivatableNames")).toStringList().contains(kGeoClue);
}

void LinuxLocationProvider::requestLocation()
{
    m_wantsFix = true;
    if (m_pending)
        return;
    if (!positioningAvailable()) {
        setAuthorization(LocationAuthorization::Restricted);
        m_pending = true;
        QMetaObject::invokeMethod(this, [this] { finish(std::nullopt, false); }, Qt::QueuedConnection);
        return;
    }
    begin();
}

void LinuxLocationProvider::requestAuthorization()
{
    // No prompt here: look again whether positioning exists and, when it
    // was refused, whether it still is.
    if (m_pending)
        return;
    if (!positioningAvailable())
        setAuthorization(LocationAuthorization::Restricted);
    else if (m_authorization == LocationAuthorization::Restricted)
        setAuthorization(LocationAuthorization::AuthorizedAlways);
    else if (m_authorization == LocationAuthorization::Denied)
        begin();
}

bool LinuxLocationProvider::openSettings()
{
    const auto command = settingsCommand();
    if (command.isEmpty())
        return false;
    if (!QProcess::startDetached(command.constFirst(), command.mid(1)))
        return false;
    m_recheckOnActivation = true;
    return true;
}

QStringList LinuxLocationProvider::settingsCommand()
{
    const auto desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toLower().split(QLatin1Char(':'));
    const auto has = [&](const char *name) { return desktops.contains(QLatin1String(name)); };
    QString program;
    if (has("budgie"))
        program = QStandardPaths::findExecutable(QStringLiteral("budgie-control-center"));
    if (program.isEmpty() && (has("gnome") || has("unity") || has("budgie")))
        program = QStandardPaths::findExecutable(QStringLiteral("gnome-control-center"));
    if (program.isEmpty())
        return {};
    return {program, QStringLiteral("location")};
}

void LinuxLocationProvider::begin()
{
    m_pending = true;
    m_source = QGeoPositionInfoSource::createSource(kPlugin, {{QStringLiteral("desktopId"), desktopId()}}, this);
    if (!m_source) {
        QMetaObject::invokeMethod(this, [this] { finish(std::nullopt, false); }, Qt::QueuedConnection);
        return;
    }
    m_source->setPreferredPositioningMethods(QGeoPositionInfoSource::NonSatellitePositioningMethods);
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo &info) {
        const auto c = info.coordinate();
        if (std::isfinite(c.latitude()) && std::isfinite(c.longitude()))
            finish(std::pair{c.latitude(), c.longitude()}, false);
        else
            finish(std::nullopt, false);
    });
    connect(m_source, &QGeoPositionInfoSource::errorOccurred, this, [this](QGeoPositionInfoSource::Error error) {
        qCInfo(lcLocation, "position indisponible : %s", describe(error));
        finish(std::nullopt, error == QGeoPositionInfoSource::AccessError);
    });
    m_guard->start(m_fixTimeout + kGuardMargin);
    m_source->requestUpdate(int(m_fixTimeout.count()));
}

void LinuxLocationProvider::finish(std::optional<std::pair<double, double>> fix, bool accessRefused)
{
    if (!m_pending)
        return;
    m_pending = false;
    m_guard->stop();
    if (m_source) {
        m_source->disconnect(this);
        m_source->deleteLater();
        m_source = nullptr;
    }

    if (fix)
        setAuthorization(LocationAuthorization::AuthorizedAlways);
    else if (accessRefused)
        setAuthorization(positioningAvailable() ? LocationAuthorization::Denied
                                                : LocationAuthorization::Restricted);

    if (!m_wantsFix)
        return;
    m_wantsFix = false;
    if (fix)
        Q_EMIT located(fix->first, fix->second);
    else
        Q_EMIT failed();
}

void LinuxLocationProvider::setAuthorization(LocationAuthorization authorization)
{
    if (m_authorization == authorization)
        return;
    m_authorization = authorization;
    Q_EMIT authorizationChanged();
}

void LinuxLocationProvider::applicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive || !m_recheckOnActivation)
        return;
    m_recheckOnActivation = false;
    if (m_authorization != LocationAuthorization::AuthorizedAlways)
        requestAuthorization();
}

} // namespace Platform
