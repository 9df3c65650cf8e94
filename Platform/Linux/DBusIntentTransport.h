#pragma once

#include "Platform/IntentTransport.h"

#include <QDBusConnection>

#include <memory>

namespace Platform {

class IntentsBusObject;

// The intents as methods of "<name>.Intents" at the running instance's path
// followed by "/Intents" ("/com/corvalisstudio/Morivane/Intents") on the
// session bus. A method answers its sentence as a text (the saved
// ambiances as "a(ss)": identifier, name), or an error named
// "<name>.Error.<error>" carrying the message.
class DBusIntentTransport : public IntentTransport
{
public:
    explicit DBusIntentTransport(QString serviceName, QDBusConnection sessionBus = QDBusConnection::sessionBus());
    ~DBusIntentTransport() override;

    bool serve(Handler handler) override;
    QCoro::Task<Reply> call(QString method, std::optional<QString> argument) override;

private:
    QDBusConnection m_bus;
    QString m_service;
    QString m_path;
    std::unique_ptr<IntentsBusObject> m_object;
};

} // namespace Platform
