/*
 * Reads portal settings with asynchronous D-Bus calls inside a coroutine, and forwards the
 * portal's change signal. Both paths pass the value through unwrapPortalValue, so callers get the
 * same plain form from either. Without a bus connection, reads give nothing and no changes arrive.
 */
#include "Platform/Linux/SettingsPortal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusPendingCall>
#include <QPointer>

#include <QCoro/QCoroDBusPendingCall>

namespace Platform {

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
} // namespace

QVariant unwrapPortalValue(QVariant value)
{
    // "Read" wraps the value twice, "ReadOne" once; either may arrive still
    // marshalled as a variant argument.
    for (int depth = 0; depth < 4; ++depth) {
        // Each pass takes off one layer. A value wrapped twice needs two passes and leaves the
        // loop on the third; the limit of four bounds deeper nesting.
        if (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
            value = value.value<QDBusVariant>().variant();
            continue;
        }
        if (value.userType() == qMetaTypeId<QDBusArgument>()) {
            const auto argument = value.value<QDBusArgument>();
            // Only a marshalled variant is opened. An array or structure stays a QDBusArgument for
            // the caller to demarshal.
            if (argument.currentType() == QDBusArgument::VariantType) {
                value = qdbus_cast<QDBusVariant>(argument).variant();
                continue;
            }
        }
        break;
    }
    return value;
}

SettingsPortal::SettingsPortal(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
    if (m_bus.isConnected())
        m_bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                      SLOT(onSettingChanged(QDBusMessage)));
}

SettingsPortal::~SettingsPortal()
{
    if (m_bus.isConnected())
        m_bus.disconnect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                         SLOT(onSettingChanged(QDBusMessage)));
}

// The strings are taken by value because the coroutine still uses them after its first await, when
// a caller's temporaries may be gone.
QCoro::Task<std::optional<QVariant>> SettingsPortal::read(QString ns, QString key)
{
    if (!m_bus.isConnected())
        co_return std::nullopt;
    QPointer<SettingsPortal> self(this);
    // "ReadOne" first; portals older than version 2 only have "Read". A static
    // list: g++ 12 mishandles temporaries kept alive across awaits.
    static constexpr const char *methods[] = {"ReadOne", "Read"};
    for (int i = 0; i < 2; ++i) {
        auto message = QDBusMessage::createMethodCall(kService, kPath, kInterface, QLatin1String(methods[i]));
        message << ns << key;
        const QDBusPendingCall call = m_bus.asyncCall(message, timeoutMs);
        const QDBusMessage reply = co_await call;
        // This object may have been deleted during the await, so no member may be touched before
        // this check; the next round uses m_bus.
        if (!self)
            co_return std::nullopt;
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            co_return unwrapPortalValue(reply.arguments().constFirst());
        // Only a portal that lacks the method gets the second call. A timeout or an unknown key
        // ends the read here, so a silent portal costs one timeout, not two.
        if (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
            co_return std::nullopt;
    }
    co_return std::nullopt;
}

void SettingsPortal::onSettingChanged(const QDBusMessage &signal)
{
    const auto arguments = signal.arguments();
    // The signature stands for two strings and a variant: namespace, key and value. A signal of
    // another shape is dropped.
    if (signal.signature() != QLatin1String("ssv") || arguments.size() != 3)
        return;
    Q_EMIT settingChanged(arguments.at(0).toString(), arguments.at(1).toString(), unwrapPortalValue(arguments.at(2)));
}

} // namespace Platform
