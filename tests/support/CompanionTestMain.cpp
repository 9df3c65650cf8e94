#include "TestEnvironment.h"

#include <QGuiApplication>

#include <gmock/gmock.h>

// The test main of the widget's and the saver's tests: those programs do not
// link the application, and neither do their tests.
int main(int argc, char **argv)
{
    TestEnvironment::prepareProcess();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestEnvironment::Listener);
    return RUN_ALL_TESTS();
}
