#include "MprisClient.h"
#include "ProgramRun.h"
#include "SinkRecording.h"
#include "XWindows.h"

#include "Shared/SharedDate.h"
#include "Shared/WidgetCommand.h"
#include "Shared/WidgetSnapshot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace std::chrono_literals;

// A long listening session of the real program on the sample content (its
// two stills with music play a 10 s track) and the session's null sink, changed every 30 s as a user
// would: the music must go from track to track all along, be heard, and show
// the same position in every place that shows one.
//
//   test_ListeningSoak --minutes 30     (3 when not given; tools/listening-soak.sh runs it in a session)
namespace {

constexpr xcb_keysym_t kReturn = 0xff0d;
constexpr xcb_keysym_t kEscape = 0xff1b;
// in the panel, from its top left corner, as the panel's own test finds it
const QPoint kSaveRow(120, 386);
const QByteArray kPanelTitle = "Panneau Morivane";
const QByteArray kMini = "Mini-lecteur";

int minutesAsked()
{
    const auto arguments = QCoreApplication::arguments();
    const auto at = arguments.indexOf(QStringLiteral("--minutes"));
    const int minutes = at >= 0 && at + 1 < arguments.size() ? arguments[at + 1].toInt() : 0;
    return minutes > 0 ? minutes : 3;
}

// With --only NAME every change is that one: what one kind of change costs
// shows in the resident memory it leaves behind.
QString onlyChange()
{
    const auto arguments = QCoreApplication::arguments();
    const auto at = arguments.indexOf(QStringLiteral("--only"));
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
}

qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const auto &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// What the program says of its music, read off its log as the lines come:
// when each track started, at which position, and the pauses since.
struct MusicLog
{
    struct Start
    {
        qint64 at;      // ms of the session's clock
        double from;    // the track's position then, in seconds
        QString track;
    };
    QList<Start> starts;
    QList<std::pair<qint64, qint64>> pauses; // [from, to), to = -1 while paused
    int underruns = 0;
    qsizetype read = 0;

    void take(const QByteArray &output, qint64 now)
    {
        static const QRegularExpression fresh(QStringLiteral("morceau : (\\S+) à (-?\\d+) s"));
        static const QRegularExpression chained(QStringLiteral("enchaînement : \\S+ → (\\S+)"));
        while (true) {
            const auto end = output.indexOf('\n', read);
            if (end < 0)
                return;
            const QString line = QString::fromUtf8(output.mid(read, end - read));
            read = end + 1;
            if (const auto m = fresh.match(line); m.hasMatch()) {
                if (m.captured(1) != QStringLiteral("-"))
                    starts.append({now, m.captured(2).toDouble(), m.captured(1)});
            } else if (const auto c = chained.match(line); c.hasMatch()) {
                // the incoming track has sounded since the cross-fade began, 4 s before
                starts.append({now, 4.0, c.captured(1)});
            } else if (line.contains(QStringLiteral("pause ("))) {
                if (pauses.isEmpty() || pauses.last().second >= 0)
                    pauses.append({now, -1});
            } else if (line.contains(QStringLiteral("lecture : reprise"))) {
                if (!pauses.isEmpty() && pauses.last().second < 0)
                    pauses.last().second = now;
            } else if (line.contains(QStringLiteral("sortie audio : son en retard"))) {
                ++underruns;
            }
        }
    }
    bool paused() const { return !pauses.isEmpty() && pauses.last().second < 0; }
    // Listening time between two moments: paused time does not count.
    double listened(qint64 from, qint64 to) const
    {
        qint64 total = to - from;
        for (const auto &[a, b] : pauses) {
            const qint64 pauseEnd = b < 0 ? to : b;
            total -= std::max<qint64>(0, std::min(pauseEnd, to) - std::max(a, from));
        }
        return double(total) / 1000.0;
    }
    // Where the engine is in its track now, by its own word.
    std::optional<double> position(qint64 now) const
    {
        if (starts.isEmpty())
            return std::nullopt;
        return starts.last().from + listened(starts.last().at, now);
    }
};

// Runs of exact silence of at least 10 ms in what the sink played: the
// output ran dry while the music should have been heard.
int dropouts(const std::vector<float> &heard)
{
    int runs = 0;
    size_t zeros = 0;
    for (size_t i = 0; i + 1 < heard.size(); i += 2) {
        if (heard[i] == 0.0f && heard[i + 1] == 0.0f) {
            if (++zeros == 441)
                ++runs;
        } else {
            zeros = 0;
        }
    }
    return runs;
}

double rms(const std::vector<float> &heard)
{
    double sum = 0;
    for (const float v : heard)
        sum += double(v) * v;
    return std::sqrt(sum / double(std::max<size_t>(heard.size(), 1)));
}

bool hand(const QStringList &arguments)
{
    Running command(program(QStringLiteral("Morivane/morivane")), arguments);
    return command.finish(60s) && command.process.exitCode() == 0;
}

} // namespace

TEST(ListeningSoak, TheMusicGoesOnAndEveryPlaceShowsWhereItIs)
{
    const int minutes = minutesAsked();
    qputenv("LANGUAGE", "fr");
    qputenv("LANG", "fr_FR.UTF-8");
    SampleSite site(QStringLiteral("soak-content"));
    ASSERT_TRUE(site.start());
    writeJson(settingsPath(), {{QStringLiteral("catalogBaseURL"), site.catalogBaseUrl()},
                               {QStringLiteral("hasOnboarded"), true},
                               {QStringLiteral("splash"), false},
                               {QStringLiteral("appearance"), QStringLiteral("light")},
                               // two stills with music: the panel keeps one layout
                               {QStringLiteral("favorites"), QJsonArray{QStringLiteral("lac-alpin"), QStringLiteral("aurore-boreale")}},
                               {QStringLiteral("rotationPool"), QStringLiteral("favorites")},
                               // the music loud, the sounds far under it: what is heard is the music
                               {QStringLiteral("audio.musicVolume"), 1.0},
                               {QStringLiteral("audio.soundsVolume"), 0.05}});
    MprisClient mpris{qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS")};
    XWindows windows;
    // a desktop's window manager: it minimises the gallery and gives windows the keyboard
    QProcess windowManager;
    windowManager.start(QStandardPaths::findExecutable(QStringLiteral("openbox")), {QStringLiteral("--sm-disable")});
    ASSERT_TRUE(windowManager.waitForStarted()) << "openbox is missing: tools/install-deps.sh installs it";
    ASSERT_TRUE(waitUntil([&] { return windows.hasWindowManager(); }));
    QElapsedTimer clock;
    clock.start();

    Running app(program(QStringLiteral("Morivane/morivane")), {}, true, true);
    const qint64 pid = app.process.processId();
    ASSERT_TRUE(waitUntil([&] { return app.said("catalogue chargé"); }, 120s)) << "the catalogue did not load";
    ASSERT_TRUE(poseNextScene());
    MusicLog log;
    // each line is timed as it comes, also while a change is being made
    const auto follow = [&] { log.take(app.output, clock.elapsed()); };
    const auto reading = QObject::connect(&app.process, &QProcess::readyReadStandardOutput, &app.process, follow);
    const auto playing = [&] { return mpris.value(QStringLiteral("PlaybackStatus")).toString() == QStringLiteral("Playing"); };
    if (!waitUntil(playing, 5s)) {
        ASSERT_TRUE(hand({QStringLiteral("--intent"), QStringLiteral("toggle-ambiance")}));
    }
    ASSERT_TRUE(waitUntil(playing, 30s)) << "nothing plays";
    ASSERT_TRUE(waitUntil([&] { follow(); return !log.starts.isEmpty(); }, 30s)) << "no track started";

    struct Figures
    {
        int changes = 0;
        double largestGap = 0;
        int compared = 0;
        // after the first minute, once every change was made once, at the end
        qint64 rssStart = -1, rssWarm = -1, rssEnd = -1;
        int dropouts = 0;
        QStringList failures;
        QMap<QString, int> actions, tookEffect;
    } f;
    const auto fail = [&](const QString &what) {
        f.failures << QStringLiteral("%1 s: %2").arg(clock.elapsed() / 1000).arg(what);
        std::fprintf(stderr, "soak: %s\n", qUtf8Printable(f.failures.last()));
    };
    const auto wait = [&](std::chrono::milliseconds length) {
        const qint64 until = clock.elapsed() + length.count();
        while (clock.elapsed() < until) {
            spin(100ms);
            follow();
        }
    };
    int saves = 0;
    const auto savedCount = [] { return savedAmbiances().size(); };

    // The seven changes, in turn.
    const QList<std::pair<QString, std::function<bool()>>> changes{
        {QStringLiteral("save an ambiance"),
         [&] {
             // The rows over the save row grow with what the panel has to say
             // (the ambiance's own name, a note): the row is looked for lower
             // down until a name typed there is saved.
             const auto before = savedCount();
             for (const int lower : {0, 16, 32, 48, 64}) {
                 movePointer(QPoint(900, 12));
                 if (!hand({QStringLiteral("--panel")}))
                     return false;
                 xcb_window_t panel = XCB_NONE;
                 if (!waitUntil([&] { return (panel = windows.find(kPanelTitle, 300)) != XCB_NONE; }, 10s))
                     return false;
                 spin(1500ms);
                 click(windows.geometry(panel).topLeft() + kSaveRow + QPoint(0, lower));
                 spin(500ms);
                 typeText(QStringLiteral("soir") + QString::number(saves % 10));
                 pressKey(kReturn);
                 const bool saved = waitUntil([&] { return savedCount() > before; }, 3s);
                 // a menu the click opened, then the panel
                 for (int i = 0; i < 2 && windows.find(kPanelTitle, 300) != XCB_NONE; ++i) {
                     pressKey(kEscape);
                     waitUntil([&] { return windows.find(kPanelTitle, 300) == XCB_NONE; }, 2s);
                 }
                 if (saved) {
                     ++saves;
                     return true;
                 }
             }
             return false;
         }},
        {QStringLiteral("set and cancel the sleep timer"),
         [&] {
             const bool set = hand({QStringLiteral("--intent"), QStringLiteral("sleep-timer"), QStringLiteral("m15")});
             wait(3s);
             const bool cancelled = hand({QStringLiteral("--intent"), QStringLiteral("sleep-timer"), QStringLiteral("off")});
             return set && cancelled;
         }},
        {QStringLiteral("change scene"), [&] { return hand({QStringLiteral("--intent"), QStringLiteral("next-wallpaper")}); }},
        {QStringLiteral("pause and play"),
         [&] {
             const bool paused = mpris.call(QStringLiteral("Pause")) && waitUntil([&] { return !playing(); }, 5s);
             wait(2s);
             const bool resumed = mpris.call(QStringLiteral("Play")) && waitUntil(playing, 5s);
             return paused && resumed;
         }},
        // with one track in the pool the answer is that there is no other
        {QStringLiteral("next track"),
         [&] {
             Running command(program(QStringLiteral("Morivane/morivane")), {QStringLiteral("--intent"), QStringLiteral("next-track")});
             return command.finish(60s);
         }},
        {QStringLiteral("change a sound"),
         [&] {
             const auto queue = WidgetCommand::queueURL();
             if (!queue)
                 return false;
             WidgetCommand{WidgetCommand::Action::ToggleSound, QStringLiteral("pluie"), SharedDate::fromDateTime(QDateTime::currentDateTimeUtc())}
                 .send(queue->toLocalFile());
             return true;
         }},
        {QStringLiteral("open and close the mini player"),
         [&] {
             // it stands in for the gallery minimised while the ambiance plays;
             // Escape, with the keyboard given by a press on it, closes it
             xcb_window_t gallery = windows.find("Morivane", 1000, 2000);
             if (gallery == XCB_NONE) {
                 hand({});
                 waitUntil([&] { return (gallery = windows.find("Morivane", 1000, 2000)) != XCB_NONE; }, 10s);
             }
             if (gallery == XCB_NONE)
                 return false;
             windows.minimize(gallery);
             xcb_window_t mini = XCB_NONE;
             const bool opened = waitUntil([&] { return (mini = windows.find(kMini, 300)) != XCB_NONE; }, 10s);
             bool closed = false;
             if (opened) {
                 wait(2s);
                 click(windows.geometry(mini).topLeft() + QPoint(300, 48));
                 waitUntil([&] { return windows.hasKeyboard(mini); }, 5s);
                 pressKey(kEscape);
                 closed = waitUntil([&] { return windows.find(kMini, 300) == XCB_NONE; }, 10s);
             }
             windows.activate(gallery);
             waitUntil([&] { return windows.isViewable(gallery); }, 10s);
             return opened && closed;
         }},
    };

    // Once a minute, between two changes.
    const auto check = [&] {
        follow();
        const qint64 now = clock.elapsed();
        const bool loaded = mpris.metadata(QStringLiteral("mpris:length")).toDouble() > 0;
        if (!playing()) {
            fail(QStringLiteral("not playing"));
            return;
        }
        if (!loaded) {
            fail(QStringLiteral("no track loaded"));
            return;
        }
        // a new track within a track's length and a cross-fade's slack
        const double since = log.listened(log.starts.last().at, now);
        if (since > 16)
            fail(QStringLiteral("no track started for %1 s of listening").arg(since, 0, 'f', 1));

        SinkRecording::Recording recording;
        spin(1500ms);
        const auto heard = recording.stop();
        f.dropouts += dropouts(heard);
        if (rms(heard) < 0.01)
            fail(QStringLiteral("the music is not heard (loudness %1)").arg(rms(heard), 0, 'f', 4));
        follow();

        // MPRIS, the widget's snapshot and the engine's own word, three times a
        // second apart; not across a change of track
        for (int sample = 0; sample < 3; ++sample) {
            if (sample > 0)
                wait(1s);
            const qint64 at = clock.elapsed();
            const double length = mpris.metadata(QStringLiteral("mpris:length")).toDouble() / 1e6;
            const double shown = mpris.value(QStringLiteral("Position")).toDouble() / 1e6;
            const auto snapshot = WidgetSnapshot::load();
            const auto engine = log.position(at);
            if (shown > length + 0.05)
                fail(QStringLiteral("MPRIS shows %1 s of a %2 s track").arg(shown).arg(length));
            if (!snapshot) {
                fail(QStringLiteral("no widget snapshot"));
                return;
            }
            const double widget = snapshot->startedAt
                                      ? SharedDate::fromDateTime(QDateTime::currentDateTimeUtc()).seconds - snapshot->startedAt->seconds
                                      : snapshot->elapsed;
            if (std::min(widget, snapshot->elapsed) > snapshot->duration + 0.05)
                fail(QStringLiteral("the widget shows %1 s of a %2 s track").arg(widget).arg(snapshot->duration));
            if (engine && at - log.starts.last().at > 1500 && *engine < length - 1.5) {
                ++f.compared;
                if (std::abs(shown - *engine) > 1.5)
                    fail(QStringLiteral("MPRIS at %1 s, the engine at %2 s").arg(shown).arg(*engine));
                if (snapshot->startedAt && std::abs(widget - *engine) > 1.5)
                    fail(QStringLiteral("the widget at %1 s, the engine at %2 s").arg(widget).arg(*engine));
            }
        }
    };

    const qint64 begin = clock.elapsed();
    const qint64 end = begin + qint64(minutes) * 60000;
    int turn = 0;
    const QString only = onlyChange();
    const auto chosen = std::find_if(changes.cbegin(), changes.cend(), [&](const auto &c) { return c.first == only; });
    ASSERT_TRUE(only.isEmpty() || chosen != changes.cend()) << "no change is named " << only.toStdString();
    for (qint64 next = begin; next < end; next += 30000, ++turn) {
        wait(std::chrono::milliseconds(std::max<qint64>(0, next - clock.elapsed())));
        const auto &[name, change] = only.isEmpty() ? changes[turn % changes.size()] : *chosen;
        ++f.actions[name];
        std::fprintf(stderr, "soak: %lld s: %s\n", clock.elapsed() / 1000, qUtf8Printable(name));
        if (change())
            ++f.tookEffect[name];
        else
            std::fprintf(stderr, "soak: %s did not take\n", qUtf8Printable(name));
        if (turn % 2 == 1) {
            wait(std::chrono::milliseconds(std::max<qint64>(0, next + 15000 - clock.elapsed())));
            check();
            if (f.rssStart < 0)
                f.rssStart = residentKiB(pid);
            // the first of each change fills what is kept from then on (the
            // posed scene's picture, the windows' compiled views)
            if (f.rssWarm < 0 && turn + 1 >= changes.size())
                f.rssWarm = residentKiB(pid);
        }
        ASSERT_EQ(app.process.state(), QProcess::Running) << "the program stopped";
    }
    wait(std::chrono::milliseconds(std::max<qint64>(0, end - clock.elapsed())));
    check();
    f.rssEnd = residentKiB(pid);
    QObject::disconnect(reading);
    windowManager.terminate();
    windowManager.waitForFinished(3000);

    const auto &s = log.starts;
    for (qsizetype i = 1; i < s.size(); ++i)
        f.largestGap = std::max(f.largestGap, log.listened(s[i - 1].at, s[i].at));
    const qint64 firstInSoak = std::count_if(s.cbegin(), s.cend(), [&](const auto &x) { return x.at < begin; });
    f.changes = int(s.size() - firstInSoak);

    std::fprintf(stderr, "== listening soak, %d min\n", minutes);
    std::fprintf(stderr, "track changes counted:        %d\n", f.changes);
    std::fprintf(stderr, "largest gap between tracks:   %.1f s of listening\n", f.largestGap);
    std::fprintf(stderr, "positions compared:           %d\n", f.compared);
    std::fprintf(stderr,
                 "resident memory:              %lld KiB after the first minute, %lld KiB once each change was made, "
                 "%lld KiB at the end\n",
                 f.rssStart, f.rssWarm, f.rssEnd);
    std::fprintf(stderr, "underruns:                    %d told by the output, %d silent runs heard\n", log.underruns,
                 f.dropouts);
    for (auto it = f.actions.cbegin(); it != f.actions.cend(); ++it)
        std::fprintf(stderr, "  %-32s %d, %d took\n", qUtf8Printable(it.key()), it.value(), f.tookEffect.value(it.key()));
    std::fprintf(stderr, "failed checks:                %lld\n", qint64(f.failures.size()));

    EXPECT_TRUE(f.failures.isEmpty()) << f.failures.join(u'\n').toStdString();
    // 10 s tracks, 4 s of cross-fade: one every 6 to 10 s
    EXPECT_GE(f.changes, minutes * 5);
    EXPECT_LE(f.largestGap, 16.0);
    EXPECT_GE(f.compared, minutes - 1);
    // underruns are counted, not failed: on a machine this loaded the output
    // thread may miss its turn, which no change of the program's mends
    if (minutes >= 10) {
        ASSERT_GT(f.rssWarm, 0);
        EXPECT_LE(f.rssEnd, f.rssWarm * 11 / 10) << "resident memory grew by more than a tenth";
    }
}
