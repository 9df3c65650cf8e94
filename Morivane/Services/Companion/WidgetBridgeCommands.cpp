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
// file in place, which a watch on a file would lose. The folder, or its
// whole container, may be removed and made again (by the widget, by a
// cleaner): a removed folder's watch ends with it, so its container is
// watched too, and while the container is missing, the nearest folder above
// it that exists, to see it come back.
void WidgetBridge::watchQueue()
{
    const auto queue = WidgetCommand::queueURL();
    if (!queue)
        return;
    m_queueFolder = queue->toLocalFile();
    (void)SharedPaths::ensurePrivateFolder(m_queueFolder);
    m_queueWatch = new QFileSystemWatcher(this);
    connect(m_queueWatch, &QFileSystemWatcher::directoryChanged, this, [this] {
        rearmQueueWatch();
        scheduleDrain();
    });
    rearmQueueWatch();
}

// Watches the command folder and its container where they exist, else the
// nearest folder above that exists. A folder watched anew may already hold
// commands: the drain that follows every change reads them.
void WidgetBridge::rearmQueueWatch()
{
    QStringList wanted;
    QString path = m_queueFolder;
    for (int depth = 0;; ++depth) {
        const QFileInfo info(path);
        if (info.isDir()) {
            wanted << path;
            if (depth >= 1)
                break; // it shows what is below it coming back
        }
        const QString parent = info.absolutePath();
        if (parent == path)
            break;
        path = parent;
    }
    const QStringList watched = m_queueWatch->directories();
    for (const auto &old : watched) {
        if (!wanted.contains(old))
            m_queueWatch->removePath(old);
    }
    for (const auto &now : std::as_const(wanted)) {
        if (!watched.contains(now))
            m_queueWatch->addPath(now);
    }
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
