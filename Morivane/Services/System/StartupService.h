#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace Platform {
class LoginItem;
}

// Opening the application at login: the switch the settings page and the
// onboarding show, and whether this run was opened that way. Main thread only.
class StartupService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)
public:
    // The command-line flag the login entry passes to the program.
    static inline const QString kLoginFlag = QStringLiteral("--login-item");

    // Starts off with no error; `refresh()` reads the system's state.
    explicit StartupService(Platform::LoginItem &item, QObject *parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    // The reason the last change failed; empty after a successful one.
    QString lastError() const { return m_lastError; }

    // Reads the system's state: on only when the entry is enabled.
    void refresh();
    // Asks for the entry on or off; the outcome shows in `isEnabled` and `lastError`.
    void set(bool enabled);

    // Whether this run was opened by the login entry: the flag on the command
    // line, read at the first call and kept for the whole run.
    static bool launchedAtLogin();
    static bool isLoginLaunch(const QStringList &arguments);

Q_SIGNALS:
    void isEnabledChanged();
    void lastErrorChanged();

private:
    void setEnabled(bool enabled);
    void setLastError(const QString &error);

    Platform::LoginItem &m_item;
    bool m_enabled = false;
    QString m_lastError;
};
