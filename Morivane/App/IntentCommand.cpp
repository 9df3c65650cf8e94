/*
 * Turns a command-line request into a call to the running instance, prints the reply and gives an
 * exit status. The name and the presence of a value are checked first, so that a request refused
 * there does not start the application. The instance is then found or started, and the transport
 * carries the call. A saved ambiance asked for without a value goes that far too, because the
 * running instance supplies the choices.
 */
#include "App/IntentCommand.h"

#include "App/Intent.h"
#include "App/MorivaneShortcuts.h"
#include "App/SleepTimerChoice.h"
#include "Platform/AppInstance.h"
#include "Platform/IntentTransport.h"

#include <QPointer>

namespace {
// the time a fresh start gets to take its name on the bus
constexpr std::chrono::seconds kStartTimeout(30);
} // namespace

IntentCommand::IntentCommand(Platform::AppInstance &instance, Platform::IntentTransport &transport,
                             std::function<bool()> startApplication, QTextStream &out, QTextStream &err, QObject *parent)
    : QObject(parent)
    , m_instance(instance)
    , m_transport(transport)
    , m_startApplication(std::move(startApplication))
    , m_out(out)
    , m_err(err)
{
}

bool IntentCommand::isCommandLine(const QStringList &arguments)
{
    // The first argument is the program's own name.
    for (const auto &argument : arguments.mid(1)) {
        for (const auto &option : {kIntentOption, kListOption}) {
            // Takes both `--intent NAME` and `--intent=NAME`. A longer word such as `--intents`
            // matches neither form.
            if (argument == QStringLiteral("--") + option || argument.startsWith(QStringLiteral("--") + option + QLatin1Char('=')))
                return true;
        }
    }
    return false;
}

void IntentCommand::listShortcuts(QTextStream &out)
{
    for (const auto &shortcut : MorivaneShortcuts::appShortcuts()) {
        out << shortcut.shortTitle << QStringLiteral(" — morivane --") << kIntentOption << QLatin1Char(' ')
            << Intents::commandName(shortcut.intent) << QLatin1Char('\n');
        for (const auto &phrase : shortcut.phrases)
            out << QStringLiteral("    ") << phrase << QLatin1Char('\n');
    }
    out.flush();
}

// Prints its own error when the start fails or takes too long, so run() only has to return its
// status.
QCoro::Task<bool> IntentCommand::ensureRunning()
{
    const QPointer self(this);
    const bool running = co_await m_instance.isRunning();
    if (!self)
        co_return false;
    if (running)
        co_return true;
    if (!m_startApplication()) {
        m_err << tr("Impossible de lancer Morivane.") << Qt::endl;
        co_return false;
    }
    // A successful start only means that the application was launched; a call can reach it once it
    // is seen running.
    const bool started = co_await m_instance.waitUntilRunning(kStartTimeout);
    if (!self)
        co_return false;
    if (!started)
        m_err << tr("Morivane ne s'est pas lancé à temps.") << Qt::endl;
    co_return started;
}

QCoro::Task<int> IntentCommand::run(QString name, std::optional<QString> value)
{
    const auto intent = Intents::fromCommandName(name);
    if (!intent) {
        m_err << tr("Action inconnue : %1. Choix :").arg(name) << Qt::endl;
        for (const auto each : Intents::all)
            m_err << QStringLiteral("    ") << Intents::commandName(each) << QStringLiteral("  ") << Intents::title(each) << Qt::endl;
        co_return 2;
    }
    if (!Intents::takesValue(*intent) && value) {
        m_err << tr("%1 ne prend pas de valeur.").arg(name) << Qt::endl;
        co_return 2;
    }
    // The durations are known here, so they are listed without starting anything.
    if (*intent == Intent::SleepTimer && !value) {
        m_out << tr("Durée :") << Qt::endl;
        for (const auto choice : allSleepTimerChoices)
            m_out << QStringLiteral("    ") << toRaw(choice) << QStringLiteral("  ") << displayName(choice) << Qt::endl;
        co_return 2;
    }

    const QPointer self(this);
    const bool running = co_await ensureRunning();
    if (!self || !running)
        co_return 1;

    if (*intent == Intent::PlaySavedAmbiance && !value) {
        auto listing = m_transport.call(QStringLiteral("SavedAmbiances"), std::nullopt);
        const auto reply = co_await std::move(listing);
        if (!self)
            co_return 1;
        if (!reply.ok()) {
            m_err << reply.text << Qt::endl;
            co_return 1;
        }
        // Still status 2: the request lacks a value, even though there is none to offer yet.
        if (reply.choices.isEmpty()) {
            m_out << tr("Aucune ambiance enregistrée.") << Qt::endl;
            co_return 2;
        }
        m_out << tr("Ambiance :") << Qt::endl;
        for (const auto &[id, title] : reply.choices)
            m_out << QStringLiteral("    ") << id << QStringLiteral("  ") << title << Qt::endl;
        co_return 2;
    }

    // Only the presence of the value has been checked so far. The receiving side reads its
    // content, and a refusal comes back as a failed reply, which ends in status 1.
    auto calling = m_transport.call(Intents::method(*intent), value);
    const auto reply = co_await std::move(calling);
    if (!self)
        co_return 1;
    if (!reply.ok()) {
        m_err << reply.text << Qt::endl;
        co_return 1;
    }
    m_out << reply.text << Qt::endl;
    co_return 0;
}
