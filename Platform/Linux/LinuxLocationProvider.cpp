/*
 * Gets one position at a time from GeoClue on the system bus, through coroutines that wait for
 * each reply without blocking. begin() opens an attempt with a number and a guard timer;
 * startClient obtains a client, sets it up and starts it; the position then comes either from the
 * client's Location property or from its LocationUpdated signal, and readLocation fetches the
 * coordinates. Every attempt ends in finish(), which stops the client and raises the number, so
 * that a coroutine resumed later sees it is stale. The authorization state follows from whether
 * GeoClue exists and how it answers.
 */
#include "LinuxLocationProvider.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <QCoro/QCoroDBusPendingCall>

#include <cmath>

namespace Platform {

namespace {

Q_LOGGING_CATEGORY(lcLocation, "com.corvalisstudio.Morivane.localisation")

const QString kGeoClue = QStringLiteral("org.freedesktop.GeoClue2");
const QString kManagerPath = QStringLiteral("/org/freedesktop/GeoClue2/Manager");
const QString kManager = QStringLiteral("org.freedesktop.GeoClue2.Manager");
const QString kClient = QStringLiteral("org.freedesktop.GeoClue2.Client");
const QString kLocation = QStringLiteral("org.freedesktop.GeoClue2.Location");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kAccessDenied = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");
constexpr uint kCityAccuracy = 4; // GeoClue's GCLUE_ACCURACY_LEVEL_CITY

QDBusMessage busCall(const QString &method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), method);
}

// The value must travel inside a D-Bus variant, as Properties.Set demands whatever the property's
// type.
QDBusMessage setClientProperty(const QString &path, const QString &name, const QVariant &value)
{
    auto message = QDBusMessage::createMethodCall(kGeoClue, path, kProperties, QStringLiteral("Set"));
    message << kClient << name << QVariant::fromValue(QDBusVariant(value));
    return message;
}

// Unwraps one level of variant: Properties.Get answers with a variant around an object path and
// yields the path, while the plain string of GetNameOwner passes as it is. An error or an empty
// reply gives an invalid QVariant, which callers convert to an empty string, list or path.
QVariant firstArgument(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    auto value = reply.arguments().constFirst();
    if (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

// GeoClue knows an application by the name of its desktop file, so this must match the installed
// one.
QString desktopId()
{
    const auto name = QGuiApplication::desktopFileName();
    return name.isEmpty() ? QStringLiteral("morivane") : name;
}

} // namespace

// The timeout is at least one second: 200 ms becomes 1000. It bounds the attempt as a whole
// through m_guard and also each single bus call in `ask`.
LinuxLocationProvider::LinuxLocationProvider(std::chrono::milliseconds fixTimeout, QObject *parent)
    : LocationProvider(parent)
    , m_bus(QDBusConnection::systemBus())
    , m_fixTimeout(std::max(fixTimeout, std::chrono::milliseconds(1000)))
    , m_guard(new QTimer(this))
{
    m_guard->setSingleShot(true);
    // Covers the case where the client starts well but no position ever comes. Running out of time
    // is not a refusal, so the authorization stays.
    connect(m_guard, &QTimer::timeout, this, [this] {
        qCInfo(lcLocation, "position : pas de réponse du service de localisation");
        finish(std::nullopt, false);
    });
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                &LinuxLocationProvider::applicationStateChanged);
    // Runs up to its first wait and goes on from the event loop; the constructor does not wait for
    // the result.
    checkAvailability();
}

// GeoClue would otherwise keep the client running until our bus connection closes.
LinuxLocationProvider::~LinuxLocationProvider()
{
    stopClient();
}

// The message is taken by value so that it lives in the coroutine across the wait. Errors come
// back as a message of error type and are left to the caller.
QCoro::Task<QDBusMessage> LinuxLocationProvider::ask(QDBusMessage message) const
{
    const QDBusPendingCall pending = m_bus.asyncCall(message, int(m_fixTimeout.count()));
    const QDBusMessage reply = co_await pending;
    co_return reply;
}

// Three results: the owner's unique name when GeoClue runs, an empty string when it is not running
// but the bus can start it, and nothing when it is absent. Callers here test only whether there is
// a value, so an empty string counts as available.
QCoro::Task<std::optional<QString>> LinuxLocationProvider::geoClueOwner() const
{
    if (!m_bus.isConnected())
        co_return std::nullopt;
    auto getOwner = busCall(QStringLiteral("GetNameOwner"));
    getOwner << kGeoClue;
    const auto ownerReply = co_await ask(getOwner);
    const auto owner = firstArgument(ownerReply).toString();
    if (!owner.isEmpty())
        co_return owner;
    // the bus starts it on the first call
    const auto activatableReply = co_await ask(busCall(QStringLiteral("ListActivatableNames")));
    if (firstArgument(activatableReply).toStringList().contains(kGeoClue))
        co_return QString();
    co_return std::nullopt;
}

QCoro::Task<> LinuxLocationProvider::checkAvailability()
{
    // The provider may be destroyed during the wait; QPointer turns null then and must be tested
    // before any member is read.
    QPointer<LinuxLocationProvider> self(this);
    const auto owner = co_await geoClueOwner();
    // a request that ended meanwhile has decided already
    if (!self || m_authorization != LocationAuthorization::NotDetermined)
        co_return;
    // Available is taken as authorized until an attempt is refused; only then does finish() set
    // Denied.
    setAuthorization(owner ? LocationAuthorization::AuthorizedAlways : LocationAuthorization::Restricted);
}

void LinuxLocationProvider::requestLocation()
{
    // A request made during a running attempt joins it, and one located or failed signal answers
    // both. It also turns an attempt begun by `recheck` into one that reports its result.
    m_wantsFix = true;
    if (m_pending)
        return;
    begin();
}

void LinuxLocationProvider::requestAuthorization()
{
    // No prompt here: look again whether positioning exists and, when it
    // was refused, whether it still is.
    if (!m_pending)
        recheck();
}

// With no service the state becomes Restricted, and with one a Restricted or undecided state
// becomes authorized. After Denied only a real attempt can tell, so one is begun with m_wantsFix
// unset: it may change the authorization but emits neither located nor failed.
QCoro::Task<> LinuxLocationProvider::recheck()
{
    QPointer<LinuxLocationProvider> self(this);
    const auto owner = co_await geoClueOwner();
    if (!self || m_pending)
        co_return;
    if (!owner)
        setAuthorization(LocationAuthorization::Restricted);
    else if (m_authorization == LocationAuthorization::Restricted || m_authorization == LocationAuthorization::NotDetermined)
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
    // Set only once the program has started; the next activation of the application then looks at
    // the authorization again.
    m_recheckOnActivation = true;
    return true;
}

// "ubuntu:GNOME" becomes "ubuntu" and "gnome" and gives gnome-control-center with the argument
// "location". Budgie prefers its own program and falls back to GNOME's. Empty when the desktop is
// another one or the program is not installed.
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
    // Set before the queued call runs, so a second request in between does not begin another
    // attempt. The number is raised when the call is queued, not when it runs: if finish() comes
    // first, the queued start finds itself stale.
    m_pending = true;
    m_guard->start(m_fixTimeout);
    // the answer always comes after the call has returned, even when the bus fails at once
    QMetaObject::invokeMethod(this, [this, attempt = ++m_attempt] { startClient(attempt); }, Qt::QueuedConnection);
}

QCoro::Task<> LinuxLocationProvider::startClient(quint64 attempt)
{
    QPointer<LinuxLocationProvider> self(this);
    // To be tested after each wait. `self` comes first because the other two read members; the
    // number catches an attempt that ended while a newer one is already pending.
    const auto current = [&] { return self && m_pending && attempt == m_attempt; };

    const auto available = co_await geoClueOwner();
    if (!current())
        co_return;
    if (!available) {
        setAuthorization(LocationAuthorization::Restricted);
        finish(std::nullopt, false);
        co_return;
    }
    // Denied is kept here: that the service exists does not lift a refusal, and only a fix in
    // finish() does.
    if (m_authorization == LocationAuthorization::NotDetermined || m_authorization == LocationAuthorization::Restricted)
        setAuthorization(LocationAuthorization::AuthorizedAlways);

    const auto client = co_await ask(QDBusMessage::createMethodCall(kGeoClue, kManagerPath, kManager, QStringLiteral("GetClient")));
    if (!current())
        co_return;
    const auto path = firstArgument(client).value<QDBusObjectPath>().path();
    // An error reply has no object path, so this covers failed calls as well.
    if (path.isEmpty()) {
        qCInfo(lcLocation, "position indisponible : %s", qUtf8Printable(client.errorName()));
        // Only AccessDenied counts as a refusal; other errors fail the request and leave the
        // authorization as it is.
        finish(std::nullopt, client.errorName() == kAccessDenied);
        co_return;
    }
    // the service's unique name: only it may tell us where we are
    m_owner = client.service();
    // From here on stopClient has something to undo, so both members are set before the signal is
    // connected.
    m_client = path;
    // Connected before Start, so that the first update is not missed. No sender is named here;
    // locationUpdated compares it with m_owner.
    m_bus.connect(QString(), m_client, kClient, QStringLiteral("LocationUpdated"), this,
                  SLOT(locationUpdated(QDBusObjectPath, QDBusObjectPath, QDBusMessage)));
    // GeoClue wants the desktop id before Start. The answers to both property calls are not looked
    // at; a refusal is read from the answer to Start.
    co_await ask(setClientProperty(path, QStringLiteral("DesktopId"), desktopId()));
    if (!current())
        co_return;
    co_await ask(setClientProperty(path, QStringLiteral("RequestedAccuracyLevel"), kCityAccuracy));
    if (!current())
        co_return;

    const auto started = co_await ask(QDBusMessage::createMethodCall(kGeoClue, path, kClient, QStringLiteral("Start")));
    if (!current())
        co_return;
    if (started.type() != QDBusMessage::ReplyMessage) {
        qCInfo(lcLocation, "position indisponible : %s", qUtf8Printable(started.errorName()));
        finish(std::nullopt, started.errorName() == kAccessDenied);
        co_return;
    }

    // a location GeoClue already has comes with no signal
    auto getLocation = QDBusMessage::createMethodCall(kGeoClue, path, kProperties, QStringLiteral("Get"));
    getLocation << kClient << QStringLiteral("Location");
    const auto location = co_await ask(getLocation);
    const auto known = firstArgument(location).value<QDBusObjectPath>().path();
    if (!current())
        co_return;
    // GeoClue gives "/" while it has no location. The attempt then stays open until
    // LocationUpdated arrives or the guard runs out.
    if (!known.isEmpty() && known != QLatin1String("/"))
        readLocation(attempt, known);
}

void LinuxLocationProvider::locationUpdated(const QDBusObjectPath &, const QDBusObjectPath &newLocation,
                                            const QDBusMessage &message)
{
    // Drops signals that come after the attempt has ended, from another sender or for another
    // client. The old location, the first argument, is not needed.
    if (!m_pending || m_client.isEmpty() || message.service() != m_owner || message.path() != m_client)
        return;
    readLocation(m_attempt, newLocation.path());
}

// May run twice in one attempt, for the known location and for a signal. The first to finish
// raises m_attempt, and the other stops at the test after its wait.
QCoro::Task<> LinuxLocationProvider::readLocation(quint64 attempt, QString path)
{
    QPointer<LinuxLocationProvider> self(this);
    auto getAll = QDBusMessage::createMethodCall(kGeoClue, path, kProperties, QStringLiteral("GetAll"));
    getAll << kLocation;
    const auto reply = co_await ask(getAll);
    if (!self || !m_pending || attempt != m_attempt)
        co_return;
    QVariantMap properties;
    // A map arrives still marshalled, as a QDBusArgument, and has to be streamed out. After an
    // error the map stays empty, and the attempt ends without a fix.
    if (const auto argument = firstArgument(reply); argument.canConvert<QDBusArgument>())
        argument.value<QDBusArgument>() >> properties;
    const auto latitude = properties.value(QStringLiteral("Latitude"));
    const auto longitude = properties.value(QStringLiteral("Longitude"));
    // The types are tested because a missing property would convert to 0.0, which is a valid
    // coordinate.
    if (latitude.typeId() == QMetaType::Double && longitude.typeId() == QMetaType::Double
        && std::isfinite(latitude.toDouble()) && std::isfinite(longitude.toDouble()))
        finish(Fix{latitude.toDouble(), longitude.toDouble()}, false);
    else
        finish(std::nullopt, false);
}

void LinuxLocationProvider::stopClient()
{
    // An empty path means no client, so calling this again, from the destructor after finish(),
    // does nothing.
    if (m_client.isEmpty())
        return;
    // The arguments must equal those of the connect call in startClient, or the subscription
    // stays.
    m_bus.disconnect(QString(), m_client, kClient, QStringLiteral("LocationUpdated"), this,
                     SLOT(locationUpdated(QDBusObjectPath, QDBusObjectPath, QDBusMessage)));
    // nobody waits for the answer
    m_bus.send(QDBusMessage::createMethodCall(kGeoClue, m_client, kClient, QStringLiteral("Stop")));
    // Cleared last, since the two calls above need the path.
    m_client.clear();
    m_owner.clear();
}

// The one way out of an attempt; whichever of the guard, an error or a position comes first wins,
// and later calls return at once.
void LinuxLocationProvider::finish(std::optional<Fix> fix, bool accessRefused)
{
    if (!m_pending)
        return;
    m_pending = false;
    ++m_attempt; // whatever still comes for this one is late
    m_guard->stop();
    stopClient();

    // A fix proves that access is granted, even after Denied. A failure without a refusal leaves
    // the state as it was.
    if (fix)
        setAuthorization(LocationAuthorization::AuthorizedAlways);
    else if (accessRefused)
        setAuthorization(LocationAuthorization::Denied);

    if (!m_wantsFix)
        return;
    // Lowered before the signal, as m_pending was, so a slot may ask for the next position right
    // away.
    m_wantsFix = false;
    if (fix)
        Q_EMIT located(fix->first, fix->second);
    else
        Q_EMIT failed();
}

void LinuxLocationProvider::setAuthorization(LocationAuthorization authorization)
{
    // Listeners hear of real changes only, so callers may set the same state repeatedly.
    if (m_authorization == authorization)
        return;
    m_authorization = authorization;
    Q_EMIT authorizationChanged();
}

void LinuxLocationProvider::applicationStateChanged(Qt::ApplicationState state)
{
    // Acts only on the first activation after openSettings, when the user may have changed the
    // permission; others pass without bus traffic.
    if (state != Qt::ApplicationActive || !m_recheckOnActivation)
        return;
    m_recheckOnActivation = false;
    if (m_authorization != LocationAuthorization::AuthorizedAlways)
        requestAuthorization();
}

} // namespace Platform
