#pragma once

#include "Foundation/Defaults.h"
#include "Platform/Testing/ManualClock.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/Downloader.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "Services/Sky/WeatherService.h"

#include "Await.h"
#include "LoopbackHttpServer.h"
#include "TestEngineFacilities.h"
#include "TestEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <memory>

// The services the scene cards, their menu and the backdrop read: a
// catalogue with its downloader, and the wallpaper engine on the platform
// doubles with two displays, on the test's clock.
struct CardServices : TestEngineFacilities
{
    explicit CardServices(Platform::Clock &clock)
    {
        displays.setDisplays({display(QStringLiteral("DP-1"), 1, QStringLiteral("11111111-1111-5111-8111-111111111111"), 0),
                              display(QStringLiteral("HDMI-1"), 2, QStringLiteral("22222222-2222-5222-8222-222222222222"), 1920)});
        engine = std::make_unique<WallpaperService>(facilities(), defaults, clock, catalog, nullptr, nullptr, nullptr);
    }
    ~CardServices()
    {
        // a pose still waiting for a download ends before the services go
        server.reset();
        waitUntil([&] { return !engine->applyingPieceID(); }, std::chrono::seconds(5));
    }

    // A picture file of the catalogue's cache: a sky of `colour` over a darker ground.
    static QUrl picture(const QString &relative, QColor colour, QSize size = {1280, 720})
    {
        const auto path = Downloader::cacheDirectory().value() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        QPainter painter(&image);
        painter.fillRect(QRect(0, size.height() * 2 / 3, size.width(), size.height() / 3), colour.darker(220));
        painter.end();
        EXPECT_TRUE(image.save(path, "JPG", 90));
        return QUrl::fromLocalFile(path);
    }
    static QUrl cacheFile(const QString &relative)
    {
        return QUrl::fromLocalFile(Downloader::cacheDirectory().value() + QLatin1Char('/') + relative);
    }

    // A still scene of a catalogue category, its still on disk.
    static Piece scene(const QString &id, const QString &title, QColor colour = QColor(0x3A, 0x6E, 0xA5))
    {
        Piece p;
        p.id = id;
        p.category = {QStringLiteral("montagnes"), QStringLiteral("Montagnes")};
        p.key = id;
        p.title = title;
        p.still = picture(QStringLiteral("scenes/") + id + QStringLiteral("/still.jpg"), colour);
        return p;
    }
    // The same with a loop file on disk.
    static Piece looping(const QString &id, const QString &title, QColor colour = QColor(0x2E, 0x8B, 0x57))
    {
        auto p = scene(id, title, colour);
        const auto loop = cacheFile(QStringLiteral("scenes/") + id + QStringLiteral("/loop.mp4"));
        QFile file(loop.toLocalFile());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not played in these tests");
        p.loop = loop;
        return p;
    }
    // A living scene: its own still when it rains.
    static Piece living(const QString &id, const QString &title)
    {
        auto p = scene(id, title, QColor(0xD9, 0x8C, 0x3F));
        p.states.insert(Piece::stateKey(Weather::pluie, QStringLiteral("jour")),
                        picture(QStringLiteral("scenes/") + id + QStringLiteral("/pluie.jpg"), QColor(0x55, 0x5F, 0x6E)));
        return p;
    }

    // Serves `bytes` for a cache file and tells the catalogue's downloader.
    void serve(const QUrl &file, const QByteArray &bytes, LoopbackHttpServer::Behaviour behaviour = {})
    {
        if (!server) {
            server = std::make_unique<LoopbackHttpServer>();
            EXPECT_TRUE(server->start());
        }
        const auto relative = file.toLocalFile().mid(Downloader::cacheDirectory().value().size() + 1);
        server->reply(QStringLiteral("/media/") + relative, {200, bytes, "application/octet-stream", behaviour});
        const auto digest = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        catalog.downloader().registerEntries(
            {{file, ManifestEntry(server->baseUrl(), QStringLiteral("media/") + relative, bytes.size(), Sha256Digest::fromHex(digest))}});
    }

    bool post(const Piece &piece)
    {
        return await(engine->apply(piece, displays.displays(), &catalog.downloader(), true));
    }

    WeatherService &sky() { return *engine->weather(); }

    Defaults defaults{TestEnvironment::path(QStringLiteral("Morivane.json"))};
    Catalog catalog{defaults};
    std::unique_ptr<LoopbackHttpServer> server;
    std::unique_ptr<WallpaperService> engine;
};
