/*
 * Switches the login entry through the platform and mirrors its state in m_enabled, which changes
 * only by reading the entry back. The launch check is separate and looks at the command line
 * alone.
 */
#include "Services/System/StartupService.h"

#include "Foundation/Log.h"

#include "Platform/LoginItem.h"

#include <QCoreApplication>

StartupService::StartupService(Platform::LoginItem &item, QObject *parent)
    : QObject(parent)
    , m_item(item)
{
}

void StartupService::refresh()
{
    setEnabled(m_item.status() == Platform::LoginItem::Status::Enabled);
}

void StartupService::set(bool enabled)
{
    const auto failure = enabled ? m_item.enable() : m_item.disable();
    if (failure)
        qCWarning(lcApp, "ouverture à la connexion : %s", qUtf8Printable(*failure));
    setLastError(failure.value_or(QString()));
    // Read back after a failure too, so the switch shows the system's state and not the wish.
    refresh();
}

bool StartupService::launchedAtLogin()
{
    // Filled once, so the first call must come after the QCoreApplication exists; without it the
    // list is empty and false would stick.
    static const bool launched = isLoginLaunch(QCoreApplication::arguments());
    return launched;
}

// "app --login-item" gives true, "app -- --login-item" gives false.
bool StartupService::isLoginLaunch(const QStringList &arguments)
{
    // the program's own name is not an argument; "--" ends the options
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--"))
            return false;
        if (arguments[i] == kLoginFlag)
            return true;
    }
    return false;
}

void StartupService::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Q_EMIT isEnabledChanged();
}

void StartupService::setLastError(const QString &error)
{
    if (error == m_lastError)
        return;
    m_lastError = error;
    Q_EMIT lastErrorChanged();
}
