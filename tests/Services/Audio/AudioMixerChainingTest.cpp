#include "MixerFixtures.h"

#include "QtPrinters.h"
#include "Services/Audio/PlayerNode.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace MixerFixtures;
using namespace std::chrono_literals;

// How the music goes from track to track over minutes of listening, with the
// real engine rendering offline: it goes on, or it stops and says why, but
// it never runs out in silence while every view shows it playing.
namespace {

// Every music file the cases use: tones, so that the rendering shows whether
// the music is heard.
void writeTracks(Harness &h)
{
    for (const auto &[id, seconds] : QList<std::pair<QString, double>>{
             {QStringLiteral("aube"), 10}, {QStringLiteral("douce"), 10}, {QStringLiteral("bref1"), 2},
             {QStringLiteral("bref2"), 2}, {QStringLiteral("j1"), 10}, {QStringLiteral("j2"), 10}})
        h.sound(QStringLiteral("musique/") + id + QStringLiteral(".wav"), QStringLiteral("0.3*sin(2*PI*330*t)"), seconds);
    writeFile(h.file(QStringLiteral("musique/casse.wav")), "pas du son");
}

// Moves the clock and the rendering on, 10 ms at a time. A file being
// opened is waited for first, in real time: next to a track it opens in a
// blink, while the offline clock would otherwise run seconds ahead of it.
void runFor(Harness &h, std::chrono::milliseconds total)
{
    for (auto done = 0ms; done < total; done += 10ms) {
        EXPECT_TRUE(waitUntil([&] { return !h.mixer->preparingNext() && !h.mixer->pendingTrack(); }));
        h.run(10ms);
    }
}

// What a stretch of listening showed: the tracks that started, and whether
// a position ever passed the end of the track it belongs to.
struct Listening
{
    int starts = 0;
    double furthestPastTheEnd = 0;
};

Listening listen(Harness &h, std::chrono::seconds length)
{
    Listening seen;
    AudioMixer &m = *h.mixer;
    const auto counting = QObject::connect(&m, &AudioMixer::musicStartedAtChanged, &m,
                                           [&] { seen.starts += m.musicStartedAt() ? 1 : 0; });
    for (auto done = 0ms; done < length; done += 100ms) {
        runFor(h, 100ms);
        if (m.nowPlaying() && m.musicElapsed())
            seen.furthestPastTheEnd = std::max(seen.furthestPastTheEnd, *m.musicElapsed() - m.nowPlaying()->seconds);
    }
    QObject::disconnect(counting);
    return seen;
}

// The loudness of the last `seconds` rendered.
double lastHeard(const Harness &h, double seconds)
{
    const size_t n = std::min(h.out.size(), size_t(seconds * 44100) * 2);
    double sum = 0;
    for (size_t i = h.out.size() - n; i < h.out.size(); ++i)
        sum += double(h.out[i]) * h.out[i];
    return n ? std::sqrt(sum / double(n)) : 0;
}

Piece piece(const QString &id, const QString &style, std::optional<QString> lead,
            std::optional<QMap<QString, QList<QString>>> music = std::nullopt)
{
    AmbianceSpec recipe;
    recipe.style = style;
    recipe.lead = lead;
    recipe.music = music;
    Piece p;
    p.id = id;
    p.title = id;
    p.category = {QStringLiteral("villes"), QStringLiteral("Villes")};
    p.ambiance = recipe;
    return p;
}

void post(AudioMixer &m, const Piece &p)
{
    m.updateScene(p, Weather::clair, DayMoment::jour, QStringLiteral("jour"), Season::ete, false, std::nullopt, false);
}

} // namespace

// As the sample content has it: a scene whose style has no track of its own
// plays the track its recipe leads with, or the day track it lists, of
// another style. Saved as an ambiance (no piece any more) with a sleep timer
// set, that track must go on — it used to play once and leave the deck
// running past its end, silent, at 0:10 of 0:10 for good.
TEST(MixerChaining, AScenesTrackOfAnotherStyleGoesOnOnceSavedWithASleepTimer)
{
    const QList<std::pair<const char *, Piece>> scenes{
        {"led by a track of another style", piece(QStringLiteral("gare"), QStringLiteral("synthwave"), QStringLiteral("aube"))},
        {"listing a day track of another style",
         piece(QStringLiteral("port"), QStringLiteral("jazz"), std::nullopt,
               QMap<QString, QList<QString>>{{QStringLiteral("jour"), {QStringLiteral("douce")}}})},
    };
    for (const auto &[name, scene] : scenes) {
        SCOPED_TRACE(name);
        Harness h;
        writeTracks(h);
        h.load({}, {track(QStringLiteral("aube"), QStringLiteral("ambient")), track(QStringLiteral("douce"), QStringLiteral("lofi"))});
        AudioMixer &m = *h.mixer;
        // the case before saved its ambiance as the source
        m.setSource(AudioMixer::Source::scene());
        QStringList notices;
        m.onError = [&](const QString &text) { notices << text; };
        post(m, scene);
        m.play();
        ASSERT_TRUE(waitUntil([&] { return m.nowPlaying().has_value(); }));
        runFor(h, 2s);
        m.saveCurrent(QStringLiteral("Soir"));
        ASSERT_TRUE(m.source().isSaved());
        m.setTimer(SleepTimer::m15);

        const auto seen = listen(h, 60s);
        EXPECT_GE(seen.starts, 5) << "a 10 s track, a minute of listening";
        EXPECT_LE(seen.furthestPastTheEnd, 0.0) << "a position past the track's end";
        EXPECT_GT(lastHeard(h, 3), 0.01) << "the music is no longer heard";
        EXPECT_TRUE(notices.isEmpty()) << notices.join(u'\n').toStdString();
        EXPECT_TRUE(m.isPlaying());
        EXPECT_EQ(m.timerMinutes(), 14);
    }
}

// The same scenes, saved and played again after a restart: the new engine
// reads the saved ambiances file and plays the music that was heard, though
// no track bears the ambiance's style. A scene whose music is its style's
// keeps the file as it was.
TEST(MixerChaining, ASavedAmbianceReplayedAfterARestartPlaysTheMusicItWasSavedWith)
{
    struct Case
    {
        const char *name;
        Piece scene;
        QString heard;
        QStringList stored; // the "tracks" the file keeps, none when empty
    };
    const QList<Case> cases{
        {"led by a track of another style", piece(QStringLiteral("gare"), QStringLiteral("synthwave"), QStringLiteral("aube")),
         QStringLiteral("aube"), {QStringLiteral("aube")}},
        {"listing a day track of another style",
         piece(QStringLiteral("port"), QStringLiteral("jazz"), std::nullopt,
               QMap<QString, QList<QString>>{{QStringLiteral("jour"), {QStringLiteral("douce")}}}),
         QStringLiteral("douce"), {QStringLiteral("douce"), QStringLiteral("j1"), QStringLiteral("j2")}},
        {"playing its own style", piece(QStringLiteral("lac"), QStringLiteral("jazz"), std::nullopt), QStringLiteral("j1"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // a first launch each time
        QFile::remove(AudioMixer::defaultStore());
        QFile::remove(TestEnvironment::path(QStringLiteral("settings.json")));
        Harness h;
        writeTracks(h);
        h.load({}, {track(QStringLiteral("aube"), QStringLiteral("ambient")), track(QStringLiteral("douce"), QStringLiteral("lofi")),
                    track(QStringLiteral("j1"), QStringLiteral("jazz")), track(QStringLiteral("j2"), QStringLiteral("jazz"))});
        {
            AudioMixer &m = *h.mixer;
            m.setSource(AudioMixer::Source::scene());
            post(m, c.scene);
            m.play();
            ASSERT_TRUE(waitUntil([&] { return m.nowPlaying().has_value(); }));
            ASSERT_EQ(m.nowPlaying()->id, c.heard);
            runFor(h, 2s);
            m.saveCurrent(QStringLiteral("Soir"));
            m.stop();
        }
        const auto file = QJsonDocument::fromJson(readFile(h.mixer->store())).array();
        ASSERT_EQ(file.size(), 1);
        const auto saved = file[0].toObject();
        EXPECT_EQ(saved.value(QStringLiteral("tracks")).toVariant().toStringList(), c.stored);
        EXPECT_EQ(saved.contains(QStringLiteral("tracks")), !c.stored.isEmpty());

        // the next launch: a new engine over the same settings and file
        h.mixer.reset();
        h.out.clear();
        h.mixer = std::make_unique<AudioMixer>(h.library, h.vault, h.defaults, h.clock, nullptr, true);
        AudioMixer &next = *h.mixer;
        ASSERT_TRUE(next.source().isSaved());
        QStringList notices;
        next.onError = [&](const QString &text) { notices << text; };
        next.startAtLaunch();
        ASSERT_TRUE(waitUntil([&] { return next.nowPlaying().has_value(); })) << "no music after the restart";
        EXPECT_EQ(next.nowPlaying()->id, c.heard);
        const auto seen = listen(h, 30s);
        EXPECT_GE(seen.starts, 3) << "the music went no further";
        EXPECT_GT(lastHeard(h, 3), 0.01) << "the music is not heard";
        EXPECT_TRUE(notices.isEmpty()) << notices.join(u'\n').toStdString();
    }
}

// The next file came only after the outgoing track had ended (here it was
// missing until then): the incoming track starts from its beginning, and its
// position and its length are its own, not counted from the cross-fade point
// it missed.
TEST(MixerChaining, ANextFileThatComesLatePlaysWholeFromItsBeginning)
{
    Harness h;
    writeTracks(h);
    const QString second = h.file(QStringLiteral("musique/j2.wav"));
    const QString kept = second + QStringLiteral(".kept");
    ASSERT_TRUE(QFile::rename(second, kept));
    h.load({}, {track(QStringLiteral("j1"), QStringLiteral("jazz")), track(QStringLiteral("j2"), QStringLiteral("jazz"))});
    AudioMixer &m = *h.mixer;
    int failures = 0;
    m.onError = [&](const QString &) { ++failures; };
    h.playStyle(MusicStyle::jazz);
    // tried at once, then every 3 s: the fourth try, at 9 s, fails too
    runFor(h, 9500ms);
    ASSERT_EQ(failures, 4);
    ASSERT_TRUE(QFile::rename(kept, second));
    ASSERT_TRUE(m.isPlaying());

    // the next try, at 12 s, finds it; the swap follows at once
    while (m.nowPlaying()->id == QStringLiteral("j1") && h.clock.now() < start().addSecs(14))
        runFor(h, 10ms);
    ASSERT_EQ(m.nowPlaying()->id, QStringLiteral("j2"));
    EXPECT_LT(*m.musicElapsed(), 0.2) << "the track has only just started";
    const auto startedAt = h.clock.now();
    while (m.nowPlaying()->id == QStringLiteral("j2") && h.clock.now() < startedAt.addSecs(12))
        runFor(h, 10ms);
    EXPECT_GE(startedAt.msecsTo(h.clock.now()), 9900) << "the track was cut short";
}

// Tracks that are short or that do not open: the music either goes on, or
// stops — no track, no start time, a notice — so that no view shows a
// track playing that is not heard.
TEST(MixerChaining, ShortAndUnreadableTracksPlayOnOrStopWithANotice)
{
    struct Case
    {
        const char *name;
        QJsonArray music; // the jazz tracks, in pool order
        bool playsOn;
        QString notice; // the last notice, when the music stops
    };
    const auto jazz = [](const char *id, double seconds = 10) {
        return track(QString::fromLatin1(id), QStringLiteral("jazz"), seconds);
    };
    const QList<Case> cases{
        {"tracks shorter than the cross-fade", {jazz("bref1", 2), jazz("bref2", 2)}, true, {}},
        {"a pool of one track", {jazz("j1")}, true, {}},
        {"a next track that does not open", {jazz("j1"), jazz("casse"), jazz("j2")}, false,
         QStringLiteral("Morceau illisible : Morceau casse")},
        {"a pool whose every track fails", {jazz("casse")}, false, QStringLiteral("Morceau illisible : Morceau casse")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        writeTracks(h);
        h.load({}, c.music);
        AudioMixer &m = *h.mixer;
        QStringList notices;
        m.onError = [&](const QString &text) { notices << text; };
        m.setSceneAmbiance(Ambiance::make(QStringLiteral("Essai"), MusicStyle::jazz, {}, start()));
        m.play();
        ASSERT_TRUE(waitUntil([&] { return !m.pendingTrack(); }));
        const auto seen = listen(h, 30s);
        EXPECT_TRUE(m.isPlaying());
        EXPECT_LE(seen.furthestPastTheEnd, 0.0);
        if (c.playsOn) {
            EXPECT_GE(seen.starts, 3);
            EXPECT_TRUE(m.nowPlaying().has_value());
            EXPECT_GT(lastHeard(h, 1), 0.01);
            EXPECT_TRUE(notices.isEmpty()) << notices.join(u'\n').toStdString();
        } else {
            EXPECT_EQ(m.nowPlaying(), std::nullopt);
            EXPECT_EQ(m.pendingTrack(), std::nullopt);
            EXPECT_EQ(m.musicStartedAt(), std::nullopt);
            EXPECT_FALSE(m.musicStarting());
            ASSERT_FALSE(notices.isEmpty());
            EXPECT_EQ(notices.last(), c.notice);
            EXPECT_EQ(m.lastError(), c.notice);
            EXPECT_LT(lastHeard(h, 1), 1e-6) << "silent, as its state says";
        }
    }
}
