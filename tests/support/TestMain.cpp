#include "TestEnvironment.h"

#include "Foundation/Log.h"
#include "Platform/MediaBackend.h"

#include <QGuiApplication>

#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    Log::installHandler();
    TestEnvironment::prepareProcess();
    Platform::chooseMediaBackend();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestEnvironment::Listener);
    return RUN_ALL_TESTS();
}
