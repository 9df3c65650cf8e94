/*
 * Runs the command-line intents against a scripted instance, transport and application starter,
 * then compares the exit code, the two text outputs and the calls made. Each run builds a fresh
 * command on the fixture's shared doubles, so the printed text, recorded calls and number of
 * starts add up over one test. The tests cover a running instance, one that must be started first,
 * and a request that needs a choice.
 */
#include "App/IntentCommand.h"
#include "Platform/Testing/TestAppInstance.h"
#include "Platform/Testing/TestIntentTransport.h"

#include "Await.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using Reply = Platform::IntentTransport::Reply;

namespace {

class IntentCommandTest : public ::testing::Test
{
protected:
    // Waits for the coroutine, so its output and calls are complete when the exit code comes back.
    // The starter lambda counts the attempt before returning startWorks, so failed starts are
    // counted too.
    int run(const QString &name, std::optional<QString> value = std::nullopt)
    {
        IntentCommand command(instance, transport, [this] { return ++starts, startWorks; }, out, err);
        return await(command.run(name, std::move(value)));
    }

    Platform::Testing::TestAppInstance instance;
    Platform::Testing::TestIntentTransport transport;
    bool startWorks = true;
    int starts = 0;
    QString printed;
    QString errors;
    // The streams write into the strings above them and must stay declared after them, since
    // members are built in declaration order.
    QTextStream out{&printed};
    QTextStream err{&errors};
};

} // namespace

TEST_F(IntentCommandTest, TheRunningInstanceAnswersAndNothingIsStarted)
{
    instance.setRunning(true);
    transport.setAnswer(Reply::success(QStringLiteral("L'ambiance s'arrêtera dans 25 min · Focus.")));
    EXPECT_EQ(run(QStringLiteral("sleep-timer"), QStringLiteral("m25")), 0);
    EXPECT_EQ(printed, QStringLiteral("L'ambiance s'arrêtera dans 25 min · Focus.\n"));
    EXPECT_EQ(starts, 0);
    ASSERT_EQ(transport.calls().size(), 1);
    EXPECT_EQ(transport.calls()[0], std::pair(QStringLiteral("SleepTimer"), std::optional(QStringLiteral("m25"))));

    transport.setAnswer(Reply::failure(QStringLiteral("Empty"), QStringLiteral("Le catalogue est vide.")));
    EXPECT_EQ(run(QStringLiteral("random-wallpaper")), 1);
    EXPECT_EQ(errors, QStringLiteral("Le catalogue est vide.\n"));
}

TEST_F(IntentCommandTest, WithNoInstanceTheApplicationIsStartedFirstAndAFailedStartCallsNothing)
{
    // No instance runs yet; it appears only once the command waits for it.
    instance.setStartsWhenAwaited(true);
    transport.setAnswer(Reply::success(QStringLiteral("Animation en pause.")));
    EXPECT_EQ(run(QStringLiteral("toggle-animation")), 0);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(transport.calls().size(), 1);

    // started, but it never took its name
    instance.setStartsWhenAwaited(false);
    EXPECT_EQ(run(QStringLiteral("toggle-animation")), 1);
    EXPECT_EQ(starts, 2);
    // could not even be started
    startWorks = false;
    EXPECT_EQ(run(QStringLiteral("toggle-animation")), 1);
    // Still the one call of the first run: neither failed start reached the transport.
    EXPECT_EQ(transport.calls().size(), 1);
    EXPECT_FALSE(errors.isEmpty());
}

TEST_F(IntentCommandTest, ASavedAmbianceAskedWithoutIdentifierListsTheChoices)
{
    instance.setRunning(true);
    // A reply with choices gives exit code 2, apart from 0 for success and 1 for failure.
    transport.setAnswer(Reply{{}, {}, {{QStringLiteral("6f1c…-1"), QStringLiteral("Pluie")}, {QStringLiteral("6f1c…-2"), QStringLiteral("Forêt")}}});
    EXPECT_EQ(run(QStringLiteral("play-ambiance")), 2);
    EXPECT_EQ(printed, QStringLiteral("Ambiance :\n    6f1c…-1  Pluie\n    6f1c…-2  Forêt\n"));
    EXPECT_EQ(transport.calls()[0].first, QStringLiteral("SavedAmbiances"));

    // The string still holds the first listing, which would break the exact comparison below.
    printed.clear();
    transport.setAnswer(Reply{});
    EXPECT_EQ(run(QStringLiteral("play-ambiance")), 2);
    EXPECT_EQ(printed, QStringLiteral("Aucune ambiance enregistrée.\n"));
}
