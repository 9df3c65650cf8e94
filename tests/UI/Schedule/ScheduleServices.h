/*
 * Serves pictures painted in memory over loopback HTTP, describes them in JSON entries, loads
 * those into a real Catalog and has a wallpaper engine apply them to one made-up display. Entries
 * come first, since still() and series() put their files on the server as they are built; load()
 * then publishes the list and reads it back, and only after that can post() find a piece by its
 * id. The engine and the rotation service are built on the same catalogue, settings and clock.
 */
#pragma once

// The services the schedule page reads: a catalogue served on loopback, the
// wallpaper engine on the platform doubles with a location the test gives,
// and the rotation service, all on the test's clock.

#include "Foundation/Defaults.h"
#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/TestLocationProvider.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/ContentAddress.h"
#include "Services/Catalog/Downloader.h"
#include "Services/Sky/OpenMeteoProvider.h"
#include "Services/Sky/RotationService.h"
#include "Services/Sky/WeatherService.h"
#include "Services/Wallpaper/WallpaperService.h"

#include "Await.h"
#include "CatalogFixtures.h"
#include "LoopbackHttpServer.h"
#include "TestEngineFacilities.h"
#include "TestEnvironment.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

struct ScheduleServices : TestEngineFacilities
{
    explicit ScheduleServices(Platform::Clock &clock)
    {
        // The server has to run before its address is read just below. A failed start is only
        // recorded, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(server.start());
        // the forecast asks the loopback server, which knows no forecast
        defaults.set(OpenMeteoProvider::kBaseKey, server.baseUrl().toString());
        displays.setDisplays({display(QStringLiteral("DP-1"), 1, QStringLiteral("11111111-1111-5111-8111-111111111111"), 0)});
        // Permission is granted before the engine exists, so nothing built below meets an
        // undecided state.
        location.setAuthorization(Platform::LocationAuthorization::AuthorizedAlways);
        auto withPlace = facilities();
        // The set from facilities() is copied field by field with this object's location provider
        // in the ninth place. The list is positional, so its order must match the declaration of
        // WallpaperService::Facilities.
        engine = std::make_unique<WallpaperService>(
            WallpaperService::Facilities{withPlace.displays, withPlace.pictures, withPlace.windows, withPlace.loopers,
                                         withPlace.motion, withPlace.power, withPlace.displaySleep, withPlace.sleep,
                                         &location, withPlace.heic},
            defaults, clock, catalog, nullptr, nullptr, nullptr);
        rotation = std::make_unique<RotationService>(catalog, *engine, defaults, clock, displays, sleep, nullptr, nullptr);
    }
    ~ScheduleServices()
    {
        // An apply still in flight would work on members that are about to be destroyed, so up to
        // five seconds are given for it to end.
        waitUntil([&] { return !engine->applyingPieceID(); }, std::chrono::seconds(5));
        // The session base is set through a static call and so is not tied to this object; what
        // load() put there must not reach the next test.
        ContentAddress::setSessionBase(QString());
    }

    // Paints a 320 by 180 picture in one colour with a darker band over its lowest third (rows 120
    // to 179), so that the image is not uniform.
    static QByteArray jpeg(QColor colour)
    {
        QImage image(320, 180, QImage::Format_RGB32);
        image.fill(colour);
        QPainter painter(&image);
        painter.fillRect(QRect(0, 120, 320, 60), colour.darker(220));
        // The painter must let go of the image before it is encoded.
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 90);
        return bytes;
    }
    // A file of the catalogue served with its true size and digest.
    QJsonObject file(const QString &path, QColor colour)
    {
        const auto bytes = jpeg(colour);
        // The server path has the /v2 prefix while the entry's path does not, because the session
        // base given by load() already ends in /v2.
        server.reply(QStringLiteral("/v2/") + path, {200, bytes});
        return {{QStringLiteral("path"), path},
                {QStringLiteral("bytes"), bytes.size()},
                {QStringLiteral("sha256"), QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())}};
    }
    QJsonObject still(const QString &id, QColor colour = QColor(0x3A, 0x6E, 0xA5))
    {
        return CatalogFixtures::entry(id, QStringLiteral("montagnes"),
                                      {{QStringLiteral("files"), QJsonObject{{QStringLiteral("still"),
                                                                               file(QStringLiteral("scenes/%1/still.jpg").arg(id), colour)}}}});
    }
    // A day series of the moments given with their day fractions; `living`
    // adds a rainy still for "midi".
    QJsonObject series(const QString &id, const QList<std::pair<QString, double>> &moments, bool living = false)
    {
        // A series is a still with more keys added, so it also carries a still picture of its own.
        auto e = still(id, QColor(0x4F, 0x9D, 0xD8));
        const QList<QColor> colours{QColor(0xE8, 0x9F, 0x71), QColor(0x4F, 0x9D, 0xD8), QColor(0xF0, 0xC0, 0x60),
                                    QColor(0xB0, 0x4A, 0x5A), QColor(0x1B, 0x25, 0x4A), QColor(0x60, 0x70, 0x90)};
        QJsonArray list;
        for (int i = 0; i < moments.size(); ++i) {
            // The last argument is true for the moment named "nuit" and false for the others.
            auto m = CatalogFixtures::moment(moments.at(i).first, moments.at(i).second, QString(), moments.at(i).first == u"nuit");
            // Colours go by position and wrap after six: a seventh moment (i = 6) gets colour 0
            // again.
            m.insert(QStringLiteral("file"), file(QStringLiteral("scenes/%1/%2.jpg").arg(id, moments.at(i).first),
                                                  colours.at(i % colours.size())));
            list.append(m);
        }
        e.insert(QStringLiteral("moments"), list);
        if (living)
            e.insert(QStringLiteral("states"),
                     QJsonObject{{QStringLiteral("pluie-midi"), file(QStringLiteral("scenes/%1/pluie-midi.jpg").arg(id), Qt::gray)}});
        return e;
    }
    // The ASSERTs leave only this helper, so a test goes on after a failed load. The count check
    // catches an entry that the catalogue refused or merged.
    void load(const QJsonArray &entries)
    {
        server.reply(QStringLiteral("/v2/catalog.json"), {200, CatalogFixtures::catalogue(entries), "application/json"});
        ASSERT_TRUE(ContentAddress::setSessionBase(server.baseUrl().toString() + QStringLiteral("/v2")));
        await(catalog.load());
        ASSERT_EQ(catalog.pieces().size(), entries.size()) << catalog.lastError().value_or(QString()).toStdString();
    }
    bool post(const QString &id)
    {
        const auto piece = catalog.piece(id);
        EXPECT_TRUE(piece) << id.toStdString();
        // An unknown id gives false here without touching the empty result.
        return piece && await(engine->apply(*piece, displays.displays(), &catalog.downloader(), true));
    }
    // Applies a piece the caller already holds, with no lookup in the catalogue.
    bool post(const Piece &piece) { return await(engine->apply(piece, displays.displays(), &catalog.downloader(), true)); }
    // A place given by the desktop, once the weather service has taken it in.
    void locate(double latitude, double longitude)
    {
        // The spy is set up before the place is delivered, so a refresh signalled at once is
        // counted too.
        QSignalSpy refreshed(&sky(), &WeatherService::refreshed);
        location.deliver(latitude, longitude);
        EXPECT_TRUE(waitUntil([&] { return refreshed.count() >= 1; }));
    }
    WeatherService &sky() { return *engine->weather(); }

    // Members are destroyed in reverse order: rotation goes before the engine it refers to, and
    // the engine before the catalogue, settings, server and location it was given. Keep this order
    // when adding one.
    Platform::Testing::TestLocationProvider location;
    LoopbackHttpServer server;
    Defaults defaults{TestEnvironment::path(QStringLiteral("Morivane.json"))};
    Catalog catalog{defaults};
    std::unique_ptr<WallpaperService> engine;
    std::unique_ptr<RotationService> rotation;
};
