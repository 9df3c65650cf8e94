#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>

namespace Platform {

// Only in a run under the test suite: lets the test that drives the program
// with the pointer and the keys ask where things are on screen. One method,
// "Items" of "<name>.TestProbe" at the instance's path followed by
// "/TestProbe", answers the text `describe` makes; nothing can be changed
// through it.
class DBusTestProbe : public QObject
{
    Q_OBJECT
public:
    DBusTestProbe(const QString &serviceName, std::function<QString()> describe,
                  QDBusConnection sessionBus = QDBusConnection::sessionBus());
    ~DBusTestProbe() override;

public Q_SLOTS:
    Q_SCRIPTABLE QString Items() const;

private:
    QDBusConnection m_bus;
    QString m_path;
    std::function<QString()> m_describe;
};

} // namespace Platform
