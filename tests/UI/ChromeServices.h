/*
 * Builds a wallpaper service over the test facilities with one display, and lets a test fill its
 * catalogue from a loopback server. The constructor makes the service while nothing has been
 * loaded; serveCatalogue then points the settings at the server and loads the entries. Call that
 * before applyWaitingForDownload, which takes the first piece of the loaded catalogue.
 */
#pragma once

#include "Services/System/Connectivity.h"
#include "Foundation/Defaults.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/ContentAddress.h"
#include "Services/Catalog/Downloader.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "Services/Sky/WeatherService.h"

#include "Platform/Testing/ManualClock.h"
#include "Platform/Testing/TestNetworkStatus.h"

#include "Await.h"
#include "CatalogFixtures.h"
#include "LoopbackHttpServer.h"
#include "TestEngineFacilities.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

// A wallpaper engine on the platform doubles, its catalogue served on
// loopback, and the network state the test reports.
struct ChromeServices : TestEngineFacilities
{
    ChromeServices()
    {
        displays.setDisplays({display(QStringLiteral("DP-1"), 1, QStringLiteral("11111111-1111-5111-8111-111111111111"), 0)});
        wallpaper = std::make_unique<WallpaperService>(facilities(), defaults, clock, catalog, nullptr, nullptr, nullptr);
    }

    // The server starts only while its port is 0, so a second call keeps the running one. The
    // address is written before the load, to the fixture's settings and to the standard ones.
    void serveCatalogue(const QJsonArray &entries, const std::optional<QString> &minVersion = std::nullopt)
    {
        if (server.port() == 0) {
            EXPECT_TRUE(server.start());
        }
        server.reply(QStringLiteral("/v2/catalog.json"),
                     {200, CatalogFixtures::catalogue(entries, minVersion), "application/json"});
        const auto base = server.baseUrl().toString() + QStringLiteral("/v2");
        defaults.set(ContentAddress::settingKey(), base);
        Defaults::standard().set(ContentAddress::settingKey(), base);
        catalog.setRunningVersion(QStringLiteral("1.0"));
        await(catalog.load());
    }

    // Declaration order matters: the catalogue is built from defaults and connectivity from
    // network. The service is declared last, so it is destroyed before the clock and catalogue it
    // was given.
    Platform::Testing::ManualClock clock{QDateTime(QDate(2026, 6, 21), QTime(12, 0), Qt::UTC)};
    Defaults defaults{TestEnvironment::path(QStringLiteral("settings.json"))};
    Catalog catalog{defaults};
    LoopbackHttpServer server;
    Platform::Testing::TestNetworkStatus network;
    Connectivity connectivity{network};
    std::unique_ptr<WallpaperService> wallpaper;

    // A scene change that waits for a still the server never sends: the
    // engine applies and the downloader shows its progress.
    QCoro::Task<bool> applyWaitingForDownload()
    {
        server.reply(QStringLiteral("/v2/scenes/lac/still.jpg"),
                     {200, QByteArray(10, 'x'), "image/jpeg", LoopbackHttpServer::Behaviour::NeverAnswer});
        return wallpaper->apply(catalog.pieces().constFirst(), displays.displays(), &catalog.downloader(), true);
    }
};
