/*
 * Builds a WallpaperService on the first call of engine(), so a test can arrange displays, stored
 * states, files or a saver before the engine is made. Scenes are posed through applyOn, the manual
 * clock moves through advance, and settle delivers pending events. Results are read from the
 * engine, from the recorded picture calls or from the stored settings, while phases and saved
 * collect what the engine signals along the way. Dropping the engine with restart keeps the
 * settings, the catalogue and the doubles, so the next engine meets what the last one left behind.
 */
#pragma once

// The engine under test with the platform doubles, a settings store, a
// catalogue and a loopback server of its own.

#include "Services/Wallpaper/WallpaperService.h"

#include "Foundation/Defaults.h"
#include "Services/System/NotificationService.h"
#include "Linux/LibheifWriter.h"
#include "Platform/Facility.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/TestDesktopPictures.h"
#include "Platform/Testing/TestDesktopWindows.h"
#include "Platform/Testing/TestDisplaySleep.h"
#include "Platform/Testing/TestDisplays.h"
#include "Platform/Testing/TestMotionPreference.h"
#include "Platform/Testing/TestNotifications.h"
#include "Platform/Testing/TestPowerSource.h"
#include "Platform/Testing/TestSleepMonitor.h"
#include "Platform/Testing/TestVideoLooper.h"
#include "Services/Catalog/CacheManager.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/ContentAddress.h"
#include "Services/Wallpaper/DesktopVideoService.h"
#include "Services/Catalog/Downloader.h"
#include "Services/Companion/SaverHandOff.h"
#include "Services/Sky/WeatherService.h"

#include "Await.h"
#include "CatalogFixtures.h"
#include "LoopbackHttpServer.h"
#include "QtPrinters.h"
#include "TestDesktopTryOn.h"
#include "TestEngineFacilities.h"
#include "TestEnvironment.h"
#include "TestFiles.h"

#include <QCryptographicHash>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QWindow>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Platform::DisplayInfo;
using Platform::Testing::TestDesktopWindow;

// Each test file has its own copy.
namespace {

// As strings these sort main, side, third, which matters where the lowest identifier decides.
const QString kMain = QStringLiteral("11111111-1111-5111-8111-111111111111");
const QString kSide = QStringLiteral("22222222-2222-5222-8222-222222222222");
const QString kThird = QStringLiteral("33333333-3333-5333-8333-333333333333");

DisplayInfo display(const QString &name, quint32 number, const QString &uuid, int x)
{
    return TestEngineFacilities::display(name, number, uuid, x);
}

// These read the identifiers above while being initialised, so they must stay below them: objects
// at namespace scope are initialised in the order of their definitions within a file. The last
// argument steps by 1920 from one display to the next.
const DisplayInfo kMainDisplay = display(QStringLiteral("DP-1"), 1, kMain, 0);
const DisplayInfo kSideDisplay = display(QStringLiteral("HDMI-1"), 2, kSide, 1920);
const DisplayInfo kThirdDisplay = display(QStringLiteral("DP-2"), 3, kThird, 3840);

QByteArray sha256Hex(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The doubles used but not declared here, such as displays, pictures, windows and loopers, come
// from TestEngineFacilities. As a base class it is built before the members below and destroyed
// after them, so the doubles outlive the engine.
class WallpaperServiceFixture : public ::testing::Test, public TestEngineFacilities
{
protected:
    // Two displays are connected from the start; a test that wants the third one sets the list
    // again.
    WallpaperServiceFixture() { displays.setDisplays({kMainDisplay, kSideDisplay}); }

    WallpaperService &engine()
    {
        if (!m_engine) {
            m_engine = std::make_unique<WallpaperService>(
                facilities(), defaults, clock, catalog, &notifications, engineTryOn, saver);
            // The connections are made after construction, so signals sent from within the
            // constructor are not recorded. The engine is also the context object, so both
            // connections end with it on restart, while the lists keep their entries.
            QObject::connect(m_engine.get(), &WallpaperService::applyPhaseChanged, m_engine.get(),
                             [this] { phases.append(m_engine->applyPhase()); });
            // Records what the settings hold at the moment of the signal rather than the engine's
            // own states, so a test can see whether the states were stored before the signal went
            // out.
            QObject::connect(m_engine.get(), &WallpaperService::saverSyncRequested, m_engine.get(),
                             [this] { saved.append(storedStates()); });
        }
        return *m_engine;
    }

    // The application starting again: the next `engine()` reads the settings anew.
    void restart() { m_engine.reset(); }

    // Serves the catalogue of `entries` and loads it; every still is put on
    // disk unless the test puts its own there.
    void loadCatalog(const QJsonArray &entries, bool placeholderStills = true)
    {
        // A port of 0 means the server has not started. A later call in the same test keeps the
        // running server and replaces its catalogue.
        if (server.port() == 0) {
            EXPECT_TRUE(server.start());
        }
        const auto base = server.baseUrl().toString() + QStringLiteral("/v2");
        server.reply(QStringLiteral("/v2/catalog.json"), {200, CatalogFixtures::catalogue(entries), "application/json"});
        // The address goes into the fixture's store and into the standard one, so a reader of
        // either finds the loopback server. It must be there before the catalogue loads.
        defaults.set(ContentAddress::settingKey(), base);
        Defaults::standard().set(ContentAddress::settingKey(), base);
        await(catalog.load());
        EXPECT_EQ(catalog.pieces().size(), entries.size()) << qPrintable(catalog.lastError().value_or(QString()));
        for (const auto &piece : catalog.pieces()) {
            if (placeholderStills)
                writeFile(piece.still.toLocalFile(), QByteArray(10, 'x')); // the size the catalogue gives
        }
    }

    QHash<QString, ScreenState> storedStates() const
    {
        // A missing entry and one that cannot be decoded both come back as an empty hash.
        return ScreenState::decode(defaults.data(QStringLiteral("appliedStates")).value_or(QByteArray()))
            .value_or(QHash<QString, ScreenState>());
    }
    void store(const QHash<QString, ScreenState> &states)
    {
        // Call this before engine() when the states are to look like those of an earlier run.
        defaults.set(QStringLiteral("appliedStates"), ScreenState::encode(states));
    }

    // A picture file of a colour, made on the spot under the catalogue's cache folder.
    static QUrl picture(const QString &relative, QColor colour = Qt::darkGreen)
    {
        const auto path = Downloader::cacheDirectory().value() + QLatin1Char('/') + relative;
        // Saving an image does not create folders, so the parent is made first. The format follows
        // from the suffix, so the relative path needs an image extension.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(64, 36, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path));
        return QUrl::fromLocalFile(path);
    }
    // A picture of the user's, outside the application's folders.
    static QUrl ownPicture(const QString &name)
    {
        QImage image(64, 36, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const auto path = TestEnvironment::path(name);
        EXPECT_TRUE(image.save(path));
        return QUrl::fromLocalFile(path);
    }
    static QUrl cacheFile(const QString &relative)
    {
        // Gives the address alone; nothing is written, so the file may well not exist.
        return QUrl::fromLocalFile(Downloader::cacheDirectory().value() + QLatin1Char('/') + relative);
    }

    // A still scene whose still is on disk.
    static Piece scene(const QString &id, const QString &title)
    {
        // The identifier is also the key and part of the path, so one with a slash gets nested
        // folders. No loop and no states are set; tests add them to make the scene a living one.
        Piece p;
        p.id = id;
        p.category = {QStringLiteral("montagnes"), QStringLiteral("Montagnes")};
        p.key = id;
        p.title = title;
        p.still = picture(QStringLiteral("scenes/") + id + QStringLiteral("/still.jpg"));
        return p;
    }

    // Serves `bytes` for a cache file and tells the downloader where it lives.
    void serveMedia(const QUrl &file, const QByteArray &bytes, qint64 declared = -1)
    {
        // Cuts the cache folder and its slash off the path: with the folder /c, the file
        // /c/scenes/a/still.jpg becomes scenes/a/still.jpg and is served under /media/. The file
        // must therefore lie inside the cache folder.
        const auto relative = file.toLocalFile().mid(Downloader::cacheDirectory().value().size() + 1);
        server.reply(QStringLiteral("/media/") + relative, LoopbackHttpServer::Reply{200, bytes});
        // A negative declared size stands for the true one. Another value lets the manifest
        // disagree with the served length, while the digest still belongs to the bytes.
        downloader.registerEntries({{file, ManifestEntry(server.baseUrl(), QStringLiteral("media/") + relative,
                                                         declared < 0 ? bytes.size() : declared,
                                                         Sha256Digest::fromHex(QString::fromLatin1(sha256Hex(bytes))))}});
    }

    QCoro::Task<bool> applyOn(const Piece &piece, QList<DisplayInfo> screens, bool byUser = true,
                              Downloader *with = nullptr)
    {
        // The fixture's own downloader is not used by default: without one in the call, the engine
        // gets a null pointer.
        return engine().apply(piece, std::move(screens), with, byUser);
    }

    // Runs what is pending now and returns; for work that finishes later, a test needs waitUntil.
    static void settle() { QCoreApplication::processEvents(); }
    void advance(std::chrono::milliseconds by)
    {
        clock.advance(by);
        settle();
    }
    // Does not create an engine; having no engine and having no notice both give an empty string.
    QString noticeText() const { return m_engine && m_engine->notice() ? m_engine->notice()->text : QString(); }

    Platform::Testing::ManualClock clock{QDateTime(QDate(2026, 6, 21), QTime(12, 0))};
    // Installed ahead of the members below, so the manual clock is already in place while they are
    // built.
    Platform::ScopedFacility<Platform::Clock> clockInstalled{&clock};
    Platform::Testing::TestNotifications notificationCenter;
    Defaults defaults{TestEnvironment::path(QStringLiteral("Morivane.json"))};
    NotificationService notifications{notificationCenter, defaults};
    Catalog catalog{defaults};
    TestDesktopTryOn tryOn;
    DesktopTryOn *engineTryOn = &tryOn; // the try-on the engine consults, given before it is made
    LoopbackHttpServer server;
    Downloader downloader;
    QList<std::optional<ApplyPhase>> phases;
    QList<QHash<QString, ScreenState>> saved;
    SaverHandOff *saver = nullptr; // given to the engine when it is made

private:
    // Declared last and so destroyed first, while the settings, the catalogue and the try-on it
    // was given still exist.
    std::unique_ptr<WallpaperService> m_engine;
};

} // namespace
