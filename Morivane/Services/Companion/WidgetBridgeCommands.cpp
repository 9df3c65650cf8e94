#include "Services/Companion/WidgetBridge.h"

#include "Model/PauseReason.h"
#include "Model/SleepTimer.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Companion/WidgetAudio.h"
#include "Shared/SharedPaths.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>

// The folder, not its files, is watched: an atomic replacement puts a new
// file in place, which a watch on a file would lose.
void WidgetBridge::watchQueue()
{
    const auto queue = WidgetCommand::queueURL();
    if (!queue)
        return;
    const QString folder = queue->toLocalFile();
    (void)SharedPaths::ensurePrivateFolder(folder);
    auto *watch = new QFileSystemWatcher(this);
    if (!watch->addPath(folder)) {
        delete watch;
        return;
    }
    // The folder may be removed and made again (by the widget, by a
    // cleaner): its container tells when it is back, and it is watched and
    // drained anew.
    const QString container = QFileInfo(folder).absolutePath();
    watch->addPath(container);
    connect(watch, &QFileSystemWatcher::directoryChanged, this, [this, watch, folder, container](const QString &changed) {
        if (changed == container) {
            if (watch->directories().contains(folder) || !QFileInfo(folder).isDir())
                return;
            watch->addPath(folder);
        }
        scheduleDrain();
    });
    m_queueWatch = watch;
}

// A burst of files (and the deletions of a drain) drains once, at the next
// turn of the event loop.
void WidgetBridge::scheduleDrain()
{
    if (m_drainPending)
        return;
    m_drainPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_drainPending = false;
            drainCommands();
        },
        Qt::QueuedConnection);
}

void WidgetBridge::drainCommands()
{
    for (auto &command : WidgetCommand::drain()) {
        // left from before the start, or issued while the application started
        if (command.at >= m_launchedAt)
            m_queued.append(std::move(command));
    }
    if (m_runningCommands || m_queued.isEmpty())
        return;
    m_runningCommands = true;
    runCommands();
}

// The one task that performs the queue: a command collected while another
// is under way (the wait of "next") runs after it.
QCoro::Task<> WidgetBridge::runCommands()
{
    QPointer<WidgetBridge> self(this);
    while (!m_queued.isEmpty()) {
        const WidgetCommand command = m_queued.takeFirst();
        auto performing = perform(command, m_mixer, m_audio);
        co_await std::move(performing);
        if (!self)
            co_return;
        write();
        Q_EMIT commandPerformed();
    }
    m_runningCommands = false;
}

QCoro::Task<> WidgetBridge::perform(WidgetCommand command, AudioMixer &mixer, WidgetAudio &audio)
{
    switch (command.action) {
    case WidgetCommand::Action::Toggle:
        if (mixer.isPlaying())
            mixer.pause(PauseReason::user);
        else
            mixer.play();
        break;
    case WidgetCommand::Action::Next: {
        auto skipping = audio.skipMusic();
        co_await std::move(skipping);
        break;
    }
    case WidgetCommand::Action::Previous: {
        auto going = audio.previousMusic();
        co_await std::move(going);
        break;
    }
    case WidgetCommand::Action::ToggleSound:
        if (command.value)
            audio.toggleSound(*command.value, soundVolume, true);
        break;
    case WidgetCommand::Action::Timer:
        if (const auto minutes = command.value ? WidgetCommand::decimalInteger(*command.value) : std::nullopt) {
            if (const auto choice = SleepTimers::fromMinutes(*minutes))
                mixer.setTimer(*choice);
        }
        break;
    case WidgetCommand::Action::ToggleMusic:
        mixer.setMusicOn(!mixer.musicOn());
        break;
    }
}
