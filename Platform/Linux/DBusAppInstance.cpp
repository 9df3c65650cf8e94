/*
 * Lets one process per session bus own the application's name and receive the arguments of later
 * starts. claim() exports the bus object, then asks for the name; a start that gets Secondary can
 * pass its arguments on with handOver(), which calls the owner's HandOver slot and comes out there
 * as handedOver. isRunning() and waitUntilRunning() only ask about the name and claim nothing. The
 * methods are coroutines, so the object may be destroyed while one is suspended; those that use
 * members afterwards check a QPointer first.
 */
#include "Platform/Linux/DBusAppInstance.h"

#include "Platform/Clock.h"

#include <QCoreApplication>
#include <QCoro/QCoroDBusPendingCall>
#include <QCoro/QCoroSignal>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusServiceWatcher>
#include <QLoggingCategory>
#include <QPointer>

namespace Platform {

namespace {
Q_LOGGING_CATEGORY(lcInstance, "com.corvalisstudio.Morivane.instance")

constexpr int kBusTimeoutMs = 5000;
// the running instance only queues the arguments, so it answers at once
constexpr int kHandOverTimeoutMs = 10000;
// RequestName: fail at once rather than wait in the queue for the name
constexpr uint kDoNotQueue = 4;
// RequestName's answers 1 and 4 both mean that this connection owns the name; claim() takes any
// other code as Secondary.
constexpr uint kPrimaryOwner = 1;
constexpr uint kAlreadyOwner = 4;

QDBusMessage busCall(const QString &method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), method);
}

} // namespace

// What later starts call on the running instance.
class InstanceBusObject : public QObject
{
    Q_OBJECT
public:
    explicit InstanceBusObject(AppInstance &instance)
        : m_instance(instance)
    {
    }

public Q_SLOTS:
    // The call is answered when the slot returns, so directly connected handlers of handedOver run
    // within the caller's time-out.
    Q_SCRIPTABLE void HandOver(const QStringList &arguments) { Q_EMIT m_instance.handedOver(arguments); }

private:
    AppInstance &m_instance;
};

// m_path is computed from m_service because serviceName has been moved from by then; the header
// must keep m_service declared before m_path.
DBusAppInstance::DBusAppInstance(QString serviceName, Clock &clock, QDBusConnection sessionBus, QObject *parent)
    : AppInstance(parent)
    , m_bus(std::move(sessionBus))
    , m_service(std::move(serviceName))
    , m_path(objectPath(m_service))
    , m_clock(clock)
    , m_object(std::make_unique<InstanceBusObject>(*this))
{
}

DBusAppInstance::~DBusAppInstance()
{
    unregister();
}

QString DBusAppInstance::objectPath(const QString &serviceName)
{
    return QLatin1Char('/') + QString(serviceName).replace(QLatin1Char('.'), QLatin1Char('/'));
}

QString DBusAppInstance::interfaceName() const
{
    return m_service + QStringLiteral(".Instance");
}

// May be called repeatedly: m_registered keeps a second call from withdrawing the path again, and
// lets a later claim() export the object anew.
void DBusAppInstance::unregister()
{
    if (m_registered && m_bus.isConnected())
        m_bus.unregisterObject(m_path);
    m_registered = false;
}

QCoro::Task<AppInstance::Role> DBusAppInstance::claim()
{
    if (!m_bus.isConnected()) {
        qCWarning(lcInstance, "pas de bus de session : une seconde instance ne pourra pas être détectée");
        co_return Role::Alone;
    }
    // The object first: a later start may call it as soon as the name is ours.
    if (!m_registered)
        m_registered = m_bus.registerObject(m_path, interfaceName(), m_object.get(), QDBusConnection::ExportScriptableSlots);

    auto message = busCall(QStringLiteral("RequestName"));
    message << m_service << kDoNotQueue;
    const QDBusPendingCall pending = m_bus.asyncCall(message, kBusTimeoutMs);
    const QPointer self(this);
    const QDBusMessage reply = co_await pending;
    if (!self)
        co_return Role::Alone;
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qCWarning(lcInstance, "nom %s refusé par le bus : %s", qUtf8Printable(m_service), qUtf8Printable(reply.errorMessage()));
        co_return Role::Alone;
    }
    // An answer without arguments reads as 0 and ends as Secondary. When another process holds the
    // name the bus answers 3, and the path is withdrawn before returning.
    const uint code = reply.arguments().value(0).toUInt();
    if (code == kPrimaryOwner || code == kAlreadyOwner)
        co_return Role::Primary;
    unregister();
    co_return Role::Secondary;
}

// An empty result means the running instance took the arguments; otherwise it holds a sentence for
// the user.
QCoro::Task<std::optional<QString>> DBusAppInstance::handOver(QStringList arguments)
{
    auto message = QDBusMessage::createMethodCall(m_service, m_path, interfaceName(), QStringLiteral("HandOver"));
    message << arguments;
    const QDBusPendingCall pending = m_bus.asyncCall(message, kHandOverTimeoutMs);
    const QDBusMessage reply = co_await pending;
    if (reply.type() == QDBusMessage::ReplyMessage)
        co_return std::nullopt;
    qCWarning(lcInstance, "l'instance ouverte ne répond pas : %s", qUtf8Printable(reply.errorMessage()));
    co_return QCoreApplication::translate("AppInstance", "Morivane est déjà ouvert mais ne répond pas.");
}

QCoro::Task<bool> DBusAppInstance::isRunning()
{
    if (!m_bus.isConnected())
        co_return false;
    auto message = busCall(QStringLiteral("NameHasOwner"));
    message << m_service;
    const QDBusPendingCall pending = m_bus.asyncCall(message, kBusTimeoutMs);
    const QDBusMessage reply = co_await pending;
    co_return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
}

QCoro::Task<bool> DBusAppInstance::waitUntilRunning(std::chrono::milliseconds timeout)
{
    if (!m_bus.isConnected())
        co_return false;
    // Watching before asking: a start between the question and the answer is not missed.
    QDBusServiceWatcher watcher(m_service, m_bus, QDBusServiceWatcher::WatchForRegistration);
    // Records a registration signalled while isRunning() is suspended, when nothing awaits the
    // watcher yet; without it the wait below could run to its time-out.
    auto seen = std::make_shared<bool>(false);
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &watcher, [seen] { *seen = true; });
    const QPointer self(this);
    const bool running = co_await isRunning();
    if (!self)
        co_return false;
    if (running || *seen)
        co_return true;

    // Declared after the watcher, so it is destroyed first and its callback cannot reach a dead
    // watcher.
    const std::unique_ptr<ClockTimer> timer(m_clock.createTimer(ClockTimer::Kind::SingleShot, nullptr));
    // the time-out ends the wait as a registration with no name would
    QObject::connect(timer.get(), &ClockTimer::timeout, &watcher,
                     [&watcher] { Q_EMIT watcher.serviceRegistered(QString()); });
    // Counting starts only here: the isRunning() question, up to 5000 ms, comes on top of
    // `timeout`.
    timer->start(timeout);
    const QString name = co_await qCoro(&watcher, &QDBusServiceWatcher::serviceRegistered);
    co_return !name.isEmpty();
}

} // namespace Platform

#include "DBusAppInstance.moc"
