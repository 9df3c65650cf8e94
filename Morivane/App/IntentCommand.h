#pragma once

#include <QObject>
#include <QString>
#include <QTextStream>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace Platform {
class AppInstance;
class IntentTransport;
} // namespace Platform

// The command line's side of the intents: `morivane --intent NAME [VALUE]`
// runs one intent in the running instance, starting the application first
// when none runs, and prints its answer; `--list-shortcuts` prints the
// ready-made shortcuts with their phrases.
class IntentCommand : public QObject
{
    Q_OBJECT
public:
    static inline const QString kIntentOption = QStringLiteral("intent");
    static inline const QString kListOption = QStringLiteral("list-shortcuts");

    // `startApplication` starts the application apart from this process;
    // false when it could not.
    IntentCommand(Platform::AppInstance &instance, Platform::IntentTransport &transport,
                  std::function<bool()> startApplication, QTextStream &out, QTextStream &err, QObject *parent = nullptr);

    // Whether these program arguments ask for the command line rather than
    // the application.
    static bool isCommandLine(const QStringList &arguments);

    // The exit status: 0 when the intent answered its sentence, 1 when it
    // failed or the application could not be reached, 2 for a request to
    // correct (unknown name, missing or unexpected value; the choices are
    // printed).
    QCoro::Task<int> run(QString name, std::optional<QString> value);

    static void listShortcuts(QTextStream &out);

private:
    QCoro::Task<bool> ensureRunning();

    Platform::AppInstance &m_instance;
    Platform::IntentTransport &m_transport;
    std::function<bool()> m_startApplication;
    QTextStream &m_out;
    QTextStream &m_err;
};
