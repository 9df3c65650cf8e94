#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

namespace Platform {

// The one running copy of the application in the user's session. The first
// start becomes it; a later start hands its arguments to it and leaves.
class AppInstance : public QObject
{
    Q_OBJECT
public:
    enum class Role {
        Primary,   // this process is the running instance
        Secondary, // another process already is
        Alone,     // the session cannot tell (no bus): run anyway
    };

    using QObject::QObject;
    ~AppInstance() override = default;

    // Tries to become the running instance. Only the primary receives
    // `handedOver`.
    virtual QCoro::Task<Role> claim() = 0;
    // From a secondary start: gives `arguments` to the running instance.
    // Nothing on success, else the reason in the user's language.
    virtual QCoro::Task<std::optional<QString>> handOver(QStringList arguments) = 0;

    // Whether some process is the running instance now.
    virtual QCoro::Task<bool> isRunning() = 0;
    // Resumes once some process is the running instance, or with false when
    // `timeout` passed first.
    virtual QCoro::Task<bool> waitUntilRunning(std::chrono::milliseconds timeout) = 0;

Q_SIGNALS:
    // The arguments of a later start, as it was given them.
    void handedOver(const QStringList &arguments);
};

} // namespace Platform
