/*
 * Checks the actions behind the widget's buttons, which combine the face file and the command
 * queue. Each sending action queues one command and then waits for the application, here through a
 * replacement wait that returns at once. The order of the writes is observed through inotify,
 * because the end state alone could not show which file came first.
 */
#include "Shared/WidgetIntents.h"

#include "SharedTestFiles.h"
#include "TestEnvironment.h"

#include "Shared/SharedPaths.h"
#include "Shared/WidgetCommand.h"
#include "Shared/WidgetFace.h"
#include "Shared/WidgetSnapshot.h"

#include <QDir>

#include <gtest/gtest.h>

#include <chrono>
#include <sys/inotify.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

const SharedDate someSecond{787000000.0};

// Written out instead of asking WidgetCommand, so that a change of the shared location shows up
// here.
QString queueFolder()
{
    return SharedPaths::container() + QStringLiteral("/widget-commands");
}

QStringList commandFiles()
{
    return QDir(queueFolder()).entryList({QStringLiteral("*.json")}, QDir::Files);
}

// The waits of a send, counted instead of waited.
struct CountedWaits
{
    int count = 0;
    std::chrono::milliseconds total{0};

    // The returned function points back at this object, which therefore has to outlive the task.
    // It never suspends, and a QCoro task starts running as soon as it is called, so a whole send
    // completes inside the call that starts it.
    WidgetCommand::Wait wait()
    {
        return [this](std::chrono::milliseconds interval) -> QCoro::Task<> {
            ++count;
            total += interval;
            co_return;
        };
    }
};

// The names that arrived, in order, in the folders watched: an atomic write
// arrives when its finished file is linked or renamed into place.
class Arrivals
{
public:
    // Both folders share one descriptor, and so one queue of events, which is what gives an order
    // between them. They must exist already, since a watch cannot be placed on a missing path.
    explicit Arrivals(const QStringList &folders)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const auto &folder : folders)
            ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CREATE);
    }
    ~Arrivals() { ::close(m_fd); }

    // Reading consumes the events, so a second call would return only what came since. The
    // descriptor does not block: the loop ends when the queue is empty and read returns an error.
    QStringList names()
    {
        QStringList names;
        // The kernel writes inotify_event records here, so the buffer needs their alignment for
        // the cast below.
        alignas(inotify_event) char buffer[8192];
        for (ssize_t length; (length = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char *p = buffer; p < buffer + length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(p);
                const QString name = QFile::decodeName(event->name);
                // temporary files end otherwise
                if (name == u"widget-face.txt" || name.endsWith(u".json"))
                    names << name.section(QLatin1Char('-'), 0, 0);
                // Records vary in length; `len` counts the name with its padding, so this lands on
                // the next header.
                p += sizeof(inotify_event) + event->len;
            }
        }
        return names;
    }

private:
    int m_fd;
};

} // namespace

TEST(WidgetIntents, TheTimerShowsThePlaybackFaceBeforeItSends)
{
    ASSERT_EQ(SharedPaths::ensurePrivateFolder(queueFolder()), std::nullopt);
    // Written before the watch starts, so that this save is not counted among the arrivals.
    WidgetIntents::face(QStringLiteral("timer"));
    Arrivals arrivals({SharedPaths::container(), queueFolder()});
    CountedWaits waits;
    auto task = WidgetIntents::timer(25, someSecond, waits.wait());
    // The face comes first, then the command stamped (787000000 + 978307200) × 1000 =
    // 1765307200000.
    const QStringList expected{QStringLiteral("widget"), QString::number(qint64(someSecond.millisecondsSince1970()))};
    EXPECT_EQ(arrivals.names(), expected);
    // "play" is also the fallback for a missing file, so it is the arrival of "widget" above that
    // shows a write took place.
    EXPECT_EQ(WidgetFace::load(someSecond), QStringLiteral("play"));
    const WidgetCommand sent{WidgetCommand::Action::Timer, QStringLiteral("25"), someSecond};
    EXPECT_EQ(WidgetCommand::drain(), QList<WidgetCommand>{sent});
}

TEST(WidgetIntents, TheFaceActionWritesOnlyTheFace)
{
    WidgetIntents::face(QStringLiteral("sounds"));
    EXPECT_EQ(SharedTestFiles::read(WidgetFace::url()->toLocalFile()), "sounds");
    EXPECT_TRUE(commandFiles().isEmpty());
}

TEST(WidgetIntents, WithoutTheApplicationEachSendGivesUpAfterAboutASecondAndAHalf)
{
    using Send = std::function<QCoro::Task<>(WidgetCommand::Wait)>;
    // Pairs each action with the command it must queue. The timer's number travels as text, and a
    // negative one keeps its sign: -5 becomes "-5".
    const QList<std::pair<WidgetCommand, Send>> sends{
        {{WidgetCommand::Action::Toggle, std::nullopt, someSecond},
         [](auto wait) { return WidgetIntents::playPause(someSecond, std::move(wait)); }},
        {{WidgetCommand::Action::Previous, std::nullopt, someSecond},
         [](auto wait) { return WidgetIntents::previousTrack(someSecond, std::move(wait)); }},
        {{WidgetCommand::Action::Next, std::nullopt, someSecond},
         [](auto wait) { return WidgetIntents::nextTrack(someSecond, std::move(wait)); }},
        {{WidgetCommand::Action::ToggleSound, QStringLiteral("K-galets"), someSecond},
         [](auto wait) { return WidgetIntents::toggleSound(QStringLiteral("K-galets"), someSecond, std::move(wait)); }},
        {{WidgetCommand::Action::Timer, QStringLiteral("-5"), someSecond},
         [](auto wait) { return WidgetIntents::timer(-5, someSecond, std::move(wait)); }},
        {{WidgetCommand::Action::ToggleMusic, std::nullopt, someSecond},
         [](auto wait) { return WidgetIntents::toggleMusic(someSecond, std::move(wait)); }},
    };
    for (const auto &[command, send] : sends) {
        CountedWaits waits;
        auto task = send(waits.wait());
        // Ready at once, because the counted waits never suspend.
        EXPECT_TRUE(task.isReady());
        // Fifteen waits of 100 ms. The application never answers here, so each send uses all of
        // them.
        EXPECT_EQ(waits.count, 15);
        EXPECT_EQ(waits.total, 1500ms);
        // the command stays for the application to find later
        EXPECT_EQ(commandFiles().size(), 1);
        // Also empties the queue for the next round, where the count of one file would otherwise
        // fail.
        EXPECT_EQ(WidgetCommand::drain(), QList<WidgetCommand>{command});
    }
}
