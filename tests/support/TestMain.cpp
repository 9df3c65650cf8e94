/*
 * Runs the tests inside one Qt application, with the environment prepared before it exists. Hooks
 * replace the settings store around each test.
 */
#include "TestEnvironment.h"

#include "Foundation/AppLanguage.h"
#include "Foundation/Defaults.h"
#include "Foundation/Log.h"
#include "Platform/MediaBackend.h"

#include <QGuiApplication>

#include <gmock/gmock.h>

#include <memory>

namespace {
std::unique_ptr<Defaults> g_defaults;
}

int main(int argc, char **argv)
{
    Log::installHandler();
    TestEnvironment::prepareProcess();
    // each test has a settings store of its own
    TestEnvironment::setHooks(
        [] {
            // The path is asked for at each start, once the variables point at that test's folder.
            g_defaults = std::make_unique<Defaults>(Defaults::standardPath());
            Defaults::setStandard(g_defaults.get());
            AppLanguage::updateTranslations();
        },
        [] {
            // Unset before the store is destroyed, so the standard pointer is not left dangling.
            Defaults::setStandard(nullptr);
            g_defaults.reset();
        });
    Platform::chooseMediaBackend();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestEnvironment::Listener);
    return RUN_ALL_TESTS();
}
