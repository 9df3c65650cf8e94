/*
 * Checks the media player that MprisNowPlaying offers on D-Bus, seen from outside by a client and
 * a signal listener on the same private bus. State goes in through publish() and
 * setCommandEnabled() and is read back as properties or PropertiesChanged signals; commands go the
 * other way, from client calls to the commandReceived signal. A manual clock drives the playing
 * position, so positions can be compared exactly. The fixture waits until the player has its bus
 * name before a test starts.
 */
#include "Platform/Linux/MprisNowPlaying.h"
#include "Platform/Testing/ManualClock.h"

#include "Await.h"
#include "MprisClient.h"
#include "PrivateBus.h"

#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

using Platform::MprisNowPlaying;
using Platform::NowPlayingInfo;
using Platform::PlaybackState;
using Platform::RemoteCommand;
using Platform::Testing::ManualClock;
using namespace std::chrono_literals;

namespace {

const QString kPlayer = MprisClient::kPlayer;
const QString kRoot = MprisClient::kRoot;

// Counts the player's PropertiesChanged signals and keeps the last changes.
class PropertiesListener : public QObject
{
    Q_OBJECT
public:
    // Subscribes by service, path and interface, so signals from another player on the bus are not
    // counted. The slots are given by their signatures as text, which have to match the
    // declarations below for the connection to succeed.
    explicit PropertiesListener(QDBusConnection bus)
    {
        bus.connect(MprisNowPlaying::kServiceName, MprisNowPlaying::kObjectPath,
                    QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"), this,
                    SLOT(changed(QString, QVariantMap, QStringList)));
        bus.connect(MprisNowPlaying::kServiceName, MprisNowPlaying::kObjectPath, kPlayer, QStringLiteral("Seeked"), this,
                    SLOT(seek(qlonglong)));
    }

    int signals_ = 0;
    QStringList lastChanged;
    QVariantMap lastValues;
    QList<qlonglong> seeks;

public Q_SLOTS:
    void changed(const QString &interface, const QVariantMap &values, const QStringList &)
    {
        // PropertiesChanged is one signal shared by the object's interfaces, and its first
        // argument says which one changed. Changes of the root interface are left out of the
        // count.
        if (interface != kPlayer)
            return;
        ++signals_;
        // A QVariantMap is ordered by key, so the names come out alphabetically; tests must list
        // the names they expect in that order.
        lastChanged = values.keys();
        lastValues = values;
    }
    void seek(qlonglong position) { seeks.append(position); }
};

// Gives each test its own bus, clock and player, so no published state or bus name carries over.
// Members are destroyed in reverse order, which makes the player go before the clock and the bus
// it uses.
struct MprisNowPlayingTest : ::testing::Test
{
    PrivateBus bus;
    ManualClock clock{QDateTime(QDate(2025, 3, 1), QTime(20, 0), Qt::UTC)};
    std::unique_ptr<MprisNowPlaying> player;
    MprisClient client;

    void SetUp() override
    {
        ASSERT_TRUE(bus.isRunning());
        player = std::make_unique<MprisNowPlaying>(clock, QStringLiteral("com.corvalisstudio.Morivane"),
                                                   bus.connect(QStringLiteral("player")));
        // The name is requested without blocking and stays empty until the bus has decided, so the
        // event loop has to turn first. On a fresh bus the plain name is free, without an instance
        // suffix.
        ASSERT_TRUE(waitUntil([&] { return !player->serviceName().isEmpty(); }));
        ASSERT_EQ(player->serviceName(), MprisNowPlaying::kServiceName);
        client.address = bus.address();
    }
};

// An item as it is for sounds without a track: playing at normal rate, with no duration or elapsed
// time set. Tests that need a track add those two.
NowPlayingInfo sounds(const QString &title, const QString &artist)
{
    NowPlayingInfo info;
    info.title = title;
    info.artist = artist;
    info.rate = 1.0;
    return info;
}

} // namespace

TEST_F(MprisNowPlayingTest, ShowsTheItemWithItsTypesAndFollowsThePositionOfATrack)
{
    EXPECT_EQ(client.property(kRoot, QStringLiteral("Identity")).value(u"data").toString(), u"Morivane");
    EXPECT_EQ(client.property(kRoot, QStringLiteral("DesktopEntry")).value(u"data").toString(), u"com.corvalisstudio.Morivane");
    EXPECT_EQ(client.property(kRoot, QStringLiteral("CanQuit")).value(u"data"), QJsonValue(false));
    EXPECT_TRUE(client.metadata().isEmpty()) << "nothing published yet";
    EXPECT_EQ(client.value(QStringLiteral("PlaybackStatus")).toString(), u"Stopped");
    EXPECT_EQ(client.value(QStringLiteral("CanSeek")), QJsonValue(false));

    // Sounds alone: no length, and the picture as a file address.
    auto info = sounds(QStringLiteral("Forêt sous la pluie"), QStringLiteral("Morivane"));
    // The accented letter shows that the path is sent percent-encoded: ê becomes %C3%AA in the
    // address checked below.
    info.artwork = QUrl::fromLocalFile(QStringLiteral("/tmp/thumbs/forêt.jpg"));
    player->publish(info, PlaybackState::Playing);
    ASSERT_TRUE(waitUntil([&] { return client.value(QStringLiteral("PlaybackStatus")).toString() == u"Playing"; }));
    auto metadata = client.metadata();
    EXPECT_EQ(metadata.value(u"xesam:title").toObject(),
              (QJsonObject{{QStringLiteral("type"), QStringLiteral("s")}, {QStringLiteral("data"), QStringLiteral("Forêt sous la pluie")}}));
    EXPECT_EQ(metadata.value(u"xesam:artist").toObject(),
              (QJsonObject{{QStringLiteral("type"), QStringLiteral("as")}, {QStringLiteral("data"), QJsonArray{QStringLiteral("Morivane")}}}));
    // An item without a duration has no length entry at all, rather than one of 0.
    EXPECT_FALSE(metadata.contains(u"mpris:length"));
    EXPECT_EQ(metadata.value(u"mpris:artUrl").toObject().value(u"data").toString(), u"file:///tmp/thumbs/for%C3%AAt.jpg");
    EXPECT_EQ(metadata.value(u"mpris:trackid").toObject().value(u"type").toString(), u"o");
    EXPECT_EQ(client.value(QStringLiteral("Rate")).toDouble(), 1.0);

    // A track: its length in microseconds, its position moving while it plays.
    info = sounds(QStringLiteral("Nocturne"), QStringLiteral("Forêt sous la pluie · Soir d'orage"));
    info.duration = 215.5;
    info.elapsed = 10.0;
    player->publish(info, PlaybackState::Playing);
    // The status was Playing before as well, so the wait is for the new title instead.
    ASSERT_TRUE(waitUntil([&] { return client.metadata().value(u"xesam:title").toObject().value(u"data").toString() == u"Nocturne"; }));
    EXPECT_EQ(client.metadata().value(u"mpris:length").toObject(),
              (QJsonObject{{QStringLiteral("type"), QStringLiteral("x")}, {QStringLiteral("data"), 215'500'000}}));
    // Times go in as seconds and come out as microseconds: 10.0 becomes 10'000'000. After 5
    // seconds on the clock at rate 1.0 the position is 15'000'000, without another publish().
    EXPECT_EQ(client.value(QStringLiteral("Position")).toInteger(), 10'000'000);
    clock.advance(5s);
    EXPECT_EQ(client.value(QStringLiteral("Position")).toInteger(), 15'000'000);

    // Pausing publishes the position reached and a rate of 0, after which 30 more seconds on the
    // clock must not move it.
    info.elapsed = 15.0;
    info.rate = 0.0;
    player->publish(info, PlaybackState::Paused);
    clock.advance(30s);
    EXPECT_EQ(client.value(QStringLiteral("Position")).toInteger(), 15'000'000) << "a paused track stays put";
    EXPECT_EQ(client.value(QStringLiteral("PlaybackStatus")).toString(), u"Paused");
    EXPECT_EQ(client.value(QStringLiteral("Rate")).toDouble(), 1.0) << "MPRIS forbids a zero rate; the status says paused";

    // Publishing no item clears what the client sees: empty metadata, status Stopped and position
    // 0, not the last track's 15 seconds.
    player->publish(std::nullopt, PlaybackState::Stopped);
    ASSERT_TRUE(waitUntil([&] { return client.metadata().isEmpty(); }));
    EXPECT_EQ(client.value(QStringLiteral("PlaybackStatus")).toString(), u"Stopped");
    EXPECT_EQ(client.value(QStringLiteral("Position")).toInteger(), 0);
}

TEST_F(MprisNowPlayingTest, AnnouncesEveryChangeOnceAndJumpsOfThePosition)
{
    PropertiesListener listener(bus.connect(QStringLiteral("listener")));

    // Changes made together go out together.
    player->setCommandEnabled(RemoteCommand::NextTrack, false);
    player->publish(sounds(QStringLiteral("Dunes"), QStringLiteral("Morivane")), PlaybackState::Playing);
    ASSERT_TRUE(waitUntil([&] { return listener.signals_ == 1; }));
    EXPECT_EQ(listener.lastChanged, (QStringList{QStringLiteral("CanGoNext"), QStringLiteral("Metadata"), QStringLiteral("PlaybackStatus")}));
    EXPECT_EQ(listener.lastValues.value(QStringLiteral("PlaybackStatus")).toString(), u"Playing");

    // The same again changes nothing and says nothing.
    player->publish(sounds(QStringLiteral("Dunes"), QStringLiteral("Morivane")), PlaybackState::Playing);
    player->setCommandEnabled(RemoteCommand::NextTrack, false);
    // Time for an unwanted signal to show up; silence cannot be waited for in another way.
    spin(200ms);
    EXPECT_EQ(listener.signals_, 1);

    player->setCommandEnabled(RemoteCommand::PreviousTrack, false);
    ASSERT_TRUE(waitUntil([&] { return listener.signals_ == 2; }));
    EXPECT_EQ(listener.lastChanged, QStringList{QStringLiteral("CanGoPrevious")});
    EXPECT_EQ(client.value(QStringLiteral("CanGoPrevious")), QJsonValue(false));
    EXPECT_EQ(client.value(QStringLiteral("CanPlay")), QJsonValue(true));

    // The item is the same as before and just the state differs, so Metadata must not be announced
    // again.
    player->publish(sounds(QStringLiteral("Dunes"), QStringLiteral("Morivane")), PlaybackState::Paused);
    ASSERT_TRUE(waitUntil([&] { return listener.signals_ == 3; }));
    EXPECT_EQ(listener.lastChanged, QStringList{QStringLiteral("PlaybackStatus")});

    // A track's position moving with time is no news; a seek within it is.
    auto track = sounds(QStringLiteral("Nocturne"), QStringLiteral("Dunes"));
    track.duration = 200;
    track.elapsed = 0;
    player->publish(track, PlaybackState::Playing);
    // At rate 1.0, 20 seconds on the clock bring the position from 0 to 20, which is what the next
    // publish() says, so there is no jump. The one after says 120 while 20 is expected, and that
    // is announced as Seeked with 120'000'000 microseconds.
    clock.advance(20s);
    track.elapsed = 20;
    player->publish(track, PlaybackState::Playing);
    track.elapsed = 120;
    player->publish(track, PlaybackState::Playing);
    ASSERT_TRUE(waitUntil([&] { return listener.seeks.size() == 1; }));
    // Comparing the whole list also shows that neither the start of the track nor the ordinary
    // progress to 20 seconds was announced.
    EXPECT_EQ(listener.seeks, QList<qlonglong>{120'000'000});
}

TEST_F(MprisNowPlayingTest, CommandsFromAClientReachTheApplicationUnlessSwitchedOffOrUntaken)
{
    // Nothing is connected to commandReceived yet, so the player reports the call as failed
    // instead of accepting it silently.
    EXPECT_FALSE(client.call(QStringLiteral("Play"))) << "a command no one takes has failed";

    // The spy counts as a receiver of the signal, and from here on the same calls succeed.
    QSignalSpy received(player.get(), &MprisNowPlaying::commandReceived);
    for (const auto *method : {"Next", "Previous", "Play", "Pause", "PlayPause", "Stop"})
        ASSERT_TRUE(client.call(QString::fromLatin1(method))) << method;
    ASSERT_EQ(received.count(), 6);
    // In the order of the calls above. Stop has no command of its own and arrives as Pause, so
    // Pause appears twice.
    const QList<RemoteCommand> expected = {RemoteCommand::NextTrack, RemoteCommand::PreviousTrack, RemoteCommand::Play,
                                           RemoteCommand::Pause, RemoteCommand::TogglePlayPause, RemoteCommand::Pause};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(received.at(i).at(0).value<RemoteCommand>(), expected.at(i)) << i;

    player->setCommandEnabled(RemoteCommand::NextTrack, false);
    player->setCommandEnabled(RemoteCommand::PreviousTrack, false);
    // A switched-off command still gets a normal reply, unlike one without a receiver; it is
    // simply not passed on. Seek is answered the same way, while OpenUri returns an error.
    EXPECT_TRUE(client.call(QStringLiteral("Next")));
    EXPECT_TRUE(client.call(QStringLiteral("Previous")));
    EXPECT_TRUE(client.call(QStringLiteral("Seek"), {QStringLiteral("x"), QStringLiteral("5000000")}));
    EXPECT_FALSE(client.call(QStringLiteral("OpenUri"), {QStringLiteral("s"), QStringLiteral("file:///etc/passwd")}));
    EXPECT_EQ(received.count(), 6) << "switched-off commands, seeks and addresses from outside do nothing";
}

TEST_F(MprisNowPlayingTest, ASecondCopyTakesAnInstanceName)
{
    // The fixture's player already owns the plain name, so this one, on a connection of its own,
    // has to settle for another.
    MprisNowPlaying second(clock, QStringLiteral("com.corvalisstudio.Morivane"), bus.connect(QStringLiteral("second")));
    ASSERT_TRUE(waitUntil([&] { return !second.serviceName().isEmpty(); }));
    // The suffix is the process number: with process 1234 the name would end in .instance1234. The
    // first player keeps the plain name throughout.
    EXPECT_EQ(second.serviceName(),
              MprisNowPlaying::kServiceName + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid()));
    EXPECT_EQ(player->serviceName(), MprisNowPlaying::kServiceName);
}

#include "MprisNowPlayingTest.moc"
