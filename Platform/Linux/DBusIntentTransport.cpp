/*
 * Carries intents over the session bus in both directions. On the serving side, serve() exports an
 * object whose slots pass their name and argument to the handler and reply once it has finished.
 * On the calling side, call() sends a method to the same path and interface and turns the answer
 * back into a Reply. Both sides depend on the same "<name>.Error." prefix and on the same wire
 * form of IntentChoice.
 */
#include "Platform/Linux/DBusIntentTransport.h"

#include "Platform/Linux/DBusAppInstance.h"

#include <QCoreApplication>
#include <QCoro/QCoroDBusPendingCall>
#include <QDBusArgument>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcIntents, "com.corvalisstudio.Morivane.intents")

// An intent may wait for a scene to download before it answers.
constexpr int kCallTimeoutMs = 180000;

struct IntentChoice
{
    QString id;
    QString name;
};

// The field order is the wire format: the reader below must take id and name in the order written
// here, inside one structure.
QDBusArgument &operator<<(QDBusArgument &argument, const IntentChoice &choice)
{
    argument.beginStructure();
    argument << choice.id << choice.name;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, IntentChoice &choice)
{
    argument.beginStructure();
    argument >> choice.id >> choice.name;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(IntentChoice)

namespace Platform {

// The methods themselves; each answers later, once the handler has.
class IntentsBusObject : public QObject, protected QDBusContext
{
    Q_OBJECT
public:
    IntentsBusObject(QString errorPrefix, IntentTransport::Handler handler)
        : m_errorPrefix(std::move(errorPrefix))
        , m_handler(std::move(handler))
    {
    }

public Q_SLOTS:
    // A slot's name is what callers use on the bus, and the handler receives the same text. The
    // strings returned here are placeholders that are not sent.
    Q_SCRIPTABLE QString NextWallpaper() { return run(QStringLiteral("NextWallpaper")); }
    Q_SCRIPTABLE QString RandomWallpaper() { return run(QStringLiteral("RandomWallpaper")); }
    Q_SCRIPTABLE QString ToggleAnimation() { return run(QStringLiteral("ToggleAnimation")); }
    Q_SCRIPTABLE QString ToggleBareDesktop() { return run(QStringLiteral("ToggleBareDesktop")); }
    Q_SCRIPTABLE QString ToggleAmbiance() { return run(QStringLiteral("ToggleAmbiance")); }
    Q_SCRIPTABLE QString NextTrack() { return run(QStringLiteral("NextTrack")); }
    Q_SCRIPTABLE QString SleepTimer(const QString &duration) { return run(QStringLiteral("SleepTimer"), duration); }
    Q_SCRIPTABLE QString PlaySavedAmbiance(const QString &id) { return run(QStringLiteral("PlaySavedAmbiance"), id); }
    // The return type declares the signature "a(ss)"; the list itself is sent by the callback in
    // run().
    Q_SCRIPTABLE QList<IntentChoice> SavedAmbiances()
    {
        run(QStringLiteral("SavedAmbiances"));
        return {};
    }

private:
    // Starts the handler and returns without waiting; the delayed reply stops QtDBus from
    // answering with the slot's return value. The request and connection are copied because
    // message() and connection() are valid only during the slot call, and other calls may arrive
    // before the handler is done.
    QString run(const QString &method, const QString &argument = {})
    {
        setDelayedReply(true);
        const QDBusMessage request = message();
        QDBusConnection bus = connection();
        const QString prefix = m_errorPrefix;
        // With `this` as context, the callback is dropped if the object is destroyed first.
        QCoro::connect(m_handler(method, argument), this, [request, bus, prefix](const IntentTransport::Reply &reply) {
            if (!reply.ok()) {
                // An error "Refused" leaves as "<name>.Error.Refused"; call() strips the prefix
                // and has "Refused" again.
                bus.send(request.createErrorReply(prefix + reply.error, reply.text));
                return;
            }
            if (request.member() == QLatin1String("SavedAmbiances")) {
                QList<IntentChoice> choices;
                for (const auto &[id, name] : std::as_const(reply.choices))
                    choices.append({id, name});
                bus.send(request.createReply(QVariant::fromValue(choices)));
                return;
            }
            bus.send(request.createReply(reply.text));
        });
        return {};
    }

    QString m_errorPrefix;
    IntentTransport::Handler m_handler;
};

DBusIntentTransport::DBusIntentTransport(QString serviceName, QDBusConnection sessionBus)
    : m_bus(std::move(sessionBus))
    , m_service(std::move(serviceName))
    , m_path(DBusAppInstance::objectPath(m_service) + QStringLiteral("/Intents"))
{
    // QtDBus can marshal these types only once they are registered, so this comes before any
    // serve() or call().
    qDBusRegisterMetaType<IntentChoice>();
    qDBusRegisterMetaType<QList<IntentChoice>>();
}

DBusIntentTransport::~DBusIntentTransport()
{
    if (m_object && m_bus.isConnected())
        m_bus.unregisterObject(m_path);
}

// Returns false without a bus and also when already serving, in which case the first handler stays
// in place.
bool DBusIntentTransport::serve(Handler handler)
{
    if (!m_bus.isConnected() || m_object)
        return false;
    m_object = std::make_unique<IntentsBusObject>(m_service + QStringLiteral(".Error."), std::move(handler));
    if (m_bus.registerObject(m_path, m_service + QStringLiteral(".Intents"), m_object.get(),
                             QDBusConnection::ExportScriptableSlots))
        return true;
    qCWarning(lcIntents, "intentions non offertes sur le bus : %s", qUtf8Printable(m_bus.lastError().message()));
    m_object.reset();
    return false;
}

QCoro::Task<IntentTransport::Reply> DBusIntentTransport::call(QString method, std::optional<QString> argument)
{
    auto message = QDBusMessage::createMethodCall(m_service, m_path, m_service + QStringLiteral(".Intents"), method);
    if (argument)
        message << *argument;
    const QDBusPendingCall pending = m_bus.asyncCall(message, kCallTimeoutMs);
    const QDBusMessage answer = co_await pending;
    // Errors fall into three kinds: the handler's own, recognised by the prefix, keep their name
    // and text; an unknown method or wrong arguments become Refused; the rest, a time-out
    // included, become Unreachable.
    if (answer.type() == QDBusMessage::ErrorMessage) {
        const QString prefix = m_service + QStringLiteral(".Error.");
        if (answer.errorName().startsWith(prefix))
            co_return Reply::failure(answer.errorName().mid(prefix.size()), answer.errorMessage());
        qCWarning(lcIntents, "appel %s sans réponse : %s", qUtf8Printable(method), qUtf8Printable(answer.errorMessage()));
        const QString bus = QStringLiteral("org.freedesktop.DBus.Error.");
        if (answer.errorName() == bus + QStringLiteral("UnknownMethod") || answer.errorName() == bus + QStringLiteral("InvalidArgs"))
            co_return Reply::failure(QStringLiteral("Refused"),
                                     QCoreApplication::translate("AppInstance", "Morivane ne connaît pas cette demande."));
        co_return Reply::failure(QStringLiteral("Unreachable"),
                                 QCoreApplication::translate("AppInstance", "Morivane ne répond pas."));
    }
    Reply reply;
    const QVariant first = answer.arguments().value(0);
    // A structured value such as "a(ss)" arrives as an undecoded QDBusArgument, even when the list
    // is empty, while a sentence arrives as a plain string. An answer without arguments gives an
    // empty text.
    if (first.canConvert<QDBusArgument>()) {
        QList<IntentChoice> choices;
        first.value<QDBusArgument>() >> choices;
        for (const auto &choice : std::as_const(choices))
            reply.choices.append({choice.id, choice.name});
    } else {
        reply.text = first.toString();
    }
    co_return reply;
}

} // namespace Platform

#include "DBusIntentTransport.moc"
