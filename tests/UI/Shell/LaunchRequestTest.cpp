/*
 * Runs a table of command lines through LaunchRequest and checks both the request read and the
 * arguments it hands over, which must parse back to an equal request.
 */
#include "UI/Shell/LaunchRequest.h"

#include "App/Navigator.h"

#include <gtest/gtest.h>

TEST(LaunchRequest, OnlyAPageALinkAndThePanelAreTakenFromAStart)
{
    struct Case
    {
        QStringList arguments;
        LaunchRequest expected;
        QStringList handedOver;
    };
    // Both spellings of the page option come back as two arguments. An empty page gives an empty
    // request, and of two links the first is kept: sound stays, toggle is dropped.
    const QList<Case> cases = {
        {{"morivane"}, {}, {}},
        {{"morivane", "--page", "settings"}, {QStringLiteral("settings"), {}}, {"--page", "settings"}},
        {{"morivane", "--page=mine"}, {QStringLiteral("mine"), {}}, {"--page", "mine"}},
        {{"morivane", "morivane://page/schedule"}, {{}, QStringLiteral("morivane://page/schedule")},
         {"morivane://page/schedule"}},
        {{"morivane", "--content-base", "http://x", "--login-item", "/etc/passwd", "morivane://sound", "morivane://toggle"},
         {{}, QStringLiteral("morivane://sound")},
         {"morivane://sound"}},
        {{"morivane", "--page", ""}, {}, {}},
        {{"morivane", "--panel"}, {{}, {}, true}, {"--panel"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto request = LaunchRequest::fromArguments(c.arguments);
        EXPECT_EQ(request, c.expected);
        // The program's name is not among these, so the check below puts one in front before
        // parsing again.
        EXPECT_EQ(request.arguments(), c.handedOver);
        // what is handed over reads back the same
        EXPECT_EQ(LaunchRequest::fromArguments(QStringList{"morivane"} + request.arguments()), request);
    }
    EXPECT_EQ(Navigator::pageArgument({"morivane", "--page", "browse"}), QStringLiteral("browse"));
    EXPECT_EQ(Navigator::pageArgument({"morivane"}), std::nullopt);
}
