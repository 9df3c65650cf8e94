#pragma once

#include "App/AppState.h"
#include "Foundation/Defaults.h"
#include "App/Navigator.h"
#include "Platform/Testing/ManualClock.h"
#include "Services/Catalog/Catalog.h"
#include "Services/Catalog/ContentAddress.h"

#include "Await.h"
#include "CatalogFixtures.h"
#include "LoopbackHttpServer.h"
#include "TestAppFacilities.h"
#include "TestEnvironment.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <memory>

// A whole application state on the platform's test doubles, with a small
// catalogue ("lac", "dune", "foret") served on loopback and loaded, its time
// on a manual clock. Nothing is posed unless the test says so.
class ShellFixture : public ::testing::Test
{
protected:
    ShellFixture()
    {
        EXPECT_TRUE(server.start());
        defaults.set(ContentAddress::settingKey(), server.baseUrl().toString() + QStringLiteral("/v2"));
        defaults.set(QStringLiteral("hasOnboarded"), true);
        defaults.set(QStringLiteral("restoreOnLaunch"), false);
        server.reply(QStringLiteral("/v2/catalog.json"),
                     {200,
                      CatalogFixtures::catalogue({QStringLiteral("lac"), QStringLiteral("dune"), QStringLiteral("foret")}),
                      "application/json"});
        platform.displays.setDisplays({TestEngineFacilities::display(QStringLiteral("DP-1"), 1, QStringLiteral("A1"), 0)});
    }

    // Builds the application state and waits for its first load.
    AppState &start()
    {
        app = std::make_unique<AppState>(platform.facilities(), TestAppFacilities::folders(), defaults, clock, network,
                                         intents);
        EXPECT_TRUE(waitUntil([&] { return app->initialLoadDone(); }));
        return *app;
    }

    LoopbackHttpServer server;
    Defaults defaults{TestEnvironment::path(QStringLiteral("settings.json"))};
    Platform::Testing::ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(10, 0), Qt::UTC)};
    QNetworkAccessManager network;
    IntentBridge intents{clock};
    TestAppFacilities platform;
    std::unique_ptr<AppState> app;
};
