/*
 * Receives requests from the transport as a method name and a text argument, and answers with a
 * reply. handle() serves the list of saved ambiances itself and passes the rest to run(), which
 * finds the intent, reads the argument as its value and calls the bridge. The bridge's answer is
 * then logged and turned into a success or a named failure.
 */
#include "App/IntentService.h"

#include "App/Intent.h"
#include "App/IntentBridge.h"
#include "Foundation/Log.h"

#include <QPointer>

IntentService::IntentService(IntentBridge &bridge, Platform::IntentTransport &transport, QObject *parent)
    : QObject(parent)
    , m_bridge(bridge)
    , m_transport(transport)
{
}

bool IntentService::serve()
{
    // The handler captures `this`, so the service must live as long as the transport may call it.
    return m_transport.serve([this](QString method, QString argument) { return handle(std::move(method), std::move(argument)); });
}

QCoro::Task<Platform::IntentTransport::Reply> IntentService::handle(QString method, QString argument)
{
    using Reply = Platform::IntentTransport::Reply;
    if (method == QLatin1String("SavedAmbiances")) {
        // Checked here because suggestedAmbiances() gives an empty list both before the mixer is
        // there and when nothing is saved.
        if (!m_bridge.services().mixer)
            co_return Reply::failure(IntentError::notReady().name(), IntentError::notReady().message());
        Reply reply;
        // Identifiers go out without braces, a form that run() accepts back as a value.
        for (const auto &entity : m_bridge.suggestedAmbiances())
            reply.choices.append({entity.id.toString(QUuid::WithoutBraces), entity.name});
        co_return reply;
    }
    // `method` is copied, not moved, as the log line below still needs it.
    auto running = run(method, argument);
    const auto answer = co_await std::move(running);
    qCInfo(lcApp, "intention %s : %s", qUtf8Printable(method), qUtf8Printable(answer.text()));
    if (answer.error)
        co_return Reply::failure(answer.error->name(), answer.error->message());
    co_return Reply::success(answer.dialog);
}

QCoro::Task<IntentAnswer> IntentService::run(QString method, QString argument)
{
    const auto intent = Intents::fromMethod(method);
    if (!intent)
        co_return IntentAnswer::failed(IntentError::invalidValue(tr("Action inconnue.")));
    switch (*intent) {
    case Intent::NextWallpaper: {
        auto task = m_bridge.nextWallpaper();
        co_return co_await std::move(task);
    }
    case Intent::RandomWallpaper: {
        auto task = m_bridge.randomWallpaper();
        co_return co_await std::move(task);
    }
    case Intent::ToggleLoop: co_return m_bridge.toggleLoop();
    case Intent::ToggleBareDesktop: co_return m_bridge.toggleBareDesktop();
    case Intent::ToggleSound: co_return co_await m_bridge.toggleSound();
    case Intent::NextMusic: {
        auto task = m_bridge.nextMusic();
        co_return co_await std::move(task);
    }
    case Intent::SleepTimer: {
        const auto choice = fromRaw<SleepTimerChoice>(argument);
        if (!choice)
            co_return IntentAnswer::failed(
                IntentError::invalidValue(tr("Durée inconnue : choisis off, m15, m25, m30, m45, h1 ou h2.")));
        co_return m_bridge.sleepTimer(*choice);
    }
    case Intent::PlaySavedAmbiance: {
        // the whole value, with or without braces, and nothing after it
        const auto id = QUuid::fromString(argument);
        // The length check refuses trailing text: 32 hexadecimal digits and 4 hyphens make 36
        // characters, braces make 38, so an identifier with one more character behind it has 37
        // and is refused.
        if (id.isNull() || (argument.size() != 36 && argument.size() != 38))
            co_return IntentAnswer::failed(IntentError::invalidValue(tr("Identifiant d'ambiance invalide.")));
        co_return m_bridge.playSavedAmbiance(id);
    }
    }
    co_return IntentAnswer::failed(IntentError::notReady());
}
