/*
 * Asks the desktop portal to show its file dialog and turns the answer into a FileChooser::Answer.
 * A request has two parts: the OpenFile call returns quickly with the path of a request object,
 * and the user's choice comes later as a Response signal on that path. A Response object listens
 * from before the call and keeps the first answer, so it does not matter which part arrives first.
 * Failures return a default Answer, distinct from a cancelled one.
 */
#include "Platform/Linux/PortalFileChooser.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QPointer>
#include <QVariantMap>

#include <QCoro/QCoroDBusPendingCall>
#include <QCoro/QCoroSignal>

#include <memory>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// The portal's filter, "(sa(us))": a name and its rules, 0 for a glob
struct PortalRule
{
    uint kind = 0;
    QString pattern;
};
struct PortalFilter
{
    QString name;
    QList<PortalRule> rules;
};

} // namespace

// Q_DECLARE_METATYPE has to stand at global scope, hence the unnamed namespace closed above and
// reopened below.
Q_DECLARE_METATYPE(PortalRule)
Q_DECLARE_METATYPE(PortalFilter)

namespace {

// The order of the fields is the wire format: kind then pattern makes "(us)", and name then rules
// makes "(sa(us))" below. Reading must keep the same order as writing.
QDBusArgument &operator<<(QDBusArgument &argument, const PortalRule &rule)
{
    argument.beginStructure();
    argument << rule.kind << rule.pattern;
    argument.endStructure();
    return argument;
}
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalRule &rule)
{
    argument.beginStructure();
    argument >> rule.kind >> rule.pattern;
    argument.endStructure();
    return argument;
}
QDBusArgument &operator<<(QDBusArgument &argument, const PortalFilter &filter)
{
    argument.beginStructure();
    argument << filter.name << filter.rules;
    argument.endStructure();
    return argument;
}
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalFilter &filter)
{
    argument.beginStructure();
    argument >> filter.name >> filter.rules;
    argument.endStructure();
    return argument;
}

// Catches the request's one answer, which may come before the call's reply.
class Response : public QObject
{
    Q_OBJECT
public:
    std::optional<uint> code;
    QVariantMap results;

public Q_SLOTS:
    void take(uint response, const QVariantMap &values)
    {
        // Only the first answer counts. An empty code means "not answered yet", which the number 0
        // could not express since it is a valid response.
        if (code)
            return;
        code = response;
        results = values;
        Q_EMIT answered();
    }

Q_SIGNALS:
    void answered();
};

} // namespace

namespace Platform {

PortalFileChooser::PortalFileChooser(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
    // Without these registrations QtDBus has no signature for the filter list and could not
    // marshal it inside the options.
    qDBusRegisterMetaType<PortalRule>();
    qDBusRegisterMetaType<QList<PortalRule>>();
    qDBusRegisterMetaType<PortalFilter>();
    qDBusRegisterMetaType<QList<PortalFilter>>();
}

QCoro::Task<FileChooser::Answer> PortalFileChooser::openFiles(Request request)
{
    if (!m_bus.isConnected())
        co_return Answer{};
    QPointer<PortalFileChooser> self(this);

    // the answer comes on a request object whose path the portal derives
    // from our name and a token of ours: listen there before asking
    const QString token = QStringLiteral("morivane%1").arg(++m_requests);
    // A bus name of ":1.42" becomes "1_42", so the first request listens on
    // /org/freedesktop/portal/desktop/request/1_42/morivane1.
    QString sender = m_bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    QString handle = kPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    // Owned by the coroutine, not by the chooser, so it outlives a chooser destroyed while the
    // dialog is open.
    auto response = std::make_shared<Response>();
    const auto listen = [&](const QString &path) {
        return m_bus.connect(kService, path, kRequest, QStringLiteral("Response"), response.get(),
                             SLOT(take(uint, QVariantMap)));
    };
    listen(handle);

    QList<PortalFilter> filters;
    for (const auto &filter : std::as_const(request.filters)) {
        PortalFilter portal{filter.name, {}};
        for (const auto &pattern : filter.patterns)
            portal.rules.append({0, pattern});
        filters.append(portal);
    }
    QVariantMap options{
        {QStringLiteral("handle_token"), token},
        {QStringLiteral("multiple"), request.multiple},
        {QStringLiteral("modal"), true},
    };
    if (!request.acceptLabel.isEmpty())
        options.insert(QStringLiteral("accept_label"), request.acceptLabel);
    if (!filters.isEmpty())
        options.insert(QStringLiteral("filters"), QVariant::fromValue(filters));
    // The portal takes the folder as bytes ended by a NUL. It is added by hand because a
    // QByteArray is sent with its size() only, without its hidden terminator.
    if (!request.folder.isEmpty())
        options.insert(QStringLiteral("current_folder"), request.folder.toUtf8() + '\0');

    auto message = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("OpenFile"));
    message << request.parentWindow << request.title << options;
    // The time limit covers only the taking of the request; the wait for the user further down has
    // none.
    const QDBusPendingCall call = m_bus.asyncCall(message, timeoutMs);
    const QDBusMessage reply = co_await call;
    // The chooser may have been destroyed during the call, and m_bus with it.
    if (!self)
        co_return Answer{};
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return Answer{};
    // an older portal may answer on a path of its own
    const QString given = qdbus_cast<QDBusObjectPath>(reply.arguments().constFirst()).path();
    if (!given.isEmpty() && given != handle) {
        m_bus.disconnect(kService, handle, kRequest, QStringLiteral("Response"), response.get(),
                         SLOT(take(uint, QVariantMap)));
        handle = given;
        listen(handle);
    }
    // If the answer came during the call, answered() has already been emitted and waiting for it
    // would never end.
    if (!response->code)
        co_await qCoro(response.get(), &Response::answered);
    if (self)
        m_bus.disconnect(kService, handle, kRequest, QStringLiteral("Response"), response.get(),
                         SLOT(take(uint, QVariantMap)));

    // 0: chosen; 1: cancelled by the user; else the dialog could not be shown
    if (*response->code == 1)
        co_return Answer{Outcome::cancelled, {}};
    if (*response->code != 0)
        co_return Answer{};
    // A response without "uris" still counts as chosen, with an empty list of files.
    Answer answer{Outcome::chosen, {}};
    for (const auto &uri : response->results.value(QStringLiteral("uris")).toStringList())
        answer.files.append(QUrl(uri));
    co_return answer;
}

} // namespace Platform

#include "PortalFileChooser.moc"
