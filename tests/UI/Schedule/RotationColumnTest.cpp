/*
 * Drives the rotation column through the rotation, wallpaper and catalogue services it is given,
 * on a clock that moves by hand. The tests change its mode, interval and pool, or favourite and
 * post scenes, then read back its pills, notes and the stored defaults. The scene being posted
 * matters throughout: it is left out of the candidates, so the counts and the rotation button
 * shift with it. The last test listens to `changed` while the engine poses, since the two actions
 * must be withheld during that time and offered again afterwards.
 */
#include "ScheduleServices.h"

#include "UI/Schedule/RotationColumn.h"

#include "QtPrinters.h"

using namespace std::chrono_literals;

namespace {

// Collects the value under `key` from the pills flagged "chosen", in pill order. Comparing the
// whole list with a single entry therefore fails both when no pill is chosen and when two are.
QStringList chosen(const QVariantList &pills, const char *key)
{
    QStringList list;
    for (const auto &pill : pills) {
        const auto map = pill.toMap();
        if (map.value(QStringLiteral("chosen")).toBool())
            list.append(map.value(QString::fromLatin1(key)).toString());
    }
    return list;
}

} // namespace

class RotationColumnTest : public ::testing::Test
{
protected:
    RotationColumnTest()
    {
        column.setRotation(services.rotation.get());
        column.setWallpaper(services.engine.get());
        column.setCatalog(&services.catalog);
    }
    void loadThree()
    {
        services.load({services.still(QStringLiteral("a")), services.still(QStringLiteral("b")),
                       services.still(QStringLiteral("c"))});
    }

    // The order matters: the services are built on the clock, and the column is destroyed first,
    // while the services handed to it in the constructor still exist.
    Platform::Testing::ManualClock clock{QDateTime(QDate(2024, 6, 21), QTime(10, 0))};
    ScheduleServices services{clock};
    RotationColumn column;
};

TEST_F(RotationColumnTest, OffKeepsTheSceneAndOffersARandomOne)
{
    EXPECT_TRUE(column.isOff());
    EXPECT_EQ(column.status(), QStringLiteral("Même œuvre gardée"));
    EXPECT_EQ(chosen(column.modes(), "mode"), QStringList{"off"});
    EXPECT_FALSE(column.canPoseRandom()) << "an empty catalogue";

    loadThree();
    EXPECT_TRUE(column.canPoseRandom());
    // Posting "a" first gives the random pose a known scene to move away from; without it the
    // inequality below would prove nothing.
    ASSERT_TRUE(services.post(QStringLiteral("a")));
    await(column.poseRandomTask());
    EXPECT_NE(services.engine->currentPieceID(), QStringLiteral("a")) << "another scene was posed";

    // switching on shows the pool at once
    QSignalSpy changed(&column, &RotationColumn::changed);
    column.chooseMode(QStringLiteral("daily"));
    EXPECT_GE(changed.count(), 1);
    EXPECT_FALSE(column.isOff());
    // Three scenes are loaded and the posted one is no candidate: 3 - 1 = 2.
    EXPECT_EQ(column.status(), QStringLiteral("2 scènes"));
    EXPECT_EQ(column.poolTitle(), QStringLiteral("Tout le catalogue"));
}

TEST_F(RotationColumnTest, ModesAndIntervalsAreStoredAndTheCurrentModeDoesNotReArm)
{
    column.chooseMode(QStringLiteral("interval"));
    EXPECT_TRUE(column.isInterval());
    EXPECT_EQ(services.defaults.string(QStringLiteral("rotationMode")), QStringLiteral("interval"));
    const auto armed = services.rotation->armedAt();
    // The clock has to move before the second press. At an unchanged time a re-armed timer would
    // carry the same stamp and the comparison would pass anyway.
    clock.advance(10min);
    column.chooseMode(QStringLiteral("interval"));
    EXPECT_EQ(services.rotation->armedAt(), armed) << "pressing the chosen mode again re-arms nothing";
    EXPECT_EQ(chosen(column.modes(), "mode"), QStringList{"interval"});

    // a stored interval outside the pills chooses none of them
    services.rotation->setIntervalHours(2);
    EXPECT_TRUE(chosen(column.intervals(), "hours").isEmpty());
    column.chooseInterval(3);
    EXPECT_EQ(services.defaults.integer(QStringLiteral("rotationHours")), 3);
    EXPECT_EQ(chosen(column.intervals(), "hours"), QStringList{"3"});
    EXPECT_EQ(column.intervals().at(3).toMap().value("label").toString(), QStringLiteral("12 h"));

    // the long titles speak of the computer
    EXPECT_EQ(column.modes().at(1).toMap().value("accessibleName").toString(), QStringLiteral("À chaque réveil de l'ordinateur"));
    EXPECT_EQ(column.modes().at(1).toMap().value("label").toString(), QStringLiteral("Au réveil"));
}

TEST_F(RotationColumnTest, ThePoolNoteCountsFavouritesThenCandidates)
{
    struct Case
    {
        RotationPool pool;
        qsizetype favorites;
        qsizetype candidates;
        const char *note;
    };
    // In the favourites pool the number of favourites is judged before the candidates: one
    // favourite with one candidate still asks for a second favourite. The other pools go by
    // candidates alone, so the 3 favourites of the last row have no effect on its note.
    const Case cases[] = {
        {RotationPool::favorites(), 0, 5, "ajoute au moins 2 favoris ♡"},
        {RotationPool::favorites(), 1, 1, "ajoute un 2ᵉ favori ♡"},
        {RotationPool::favorites(), 2, 1, "1 scène"},
        {RotationPool::all(), 0, 12, "12 scènes"},
        {RotationPool::category(QStringLiteral("villes")), 3, 0, "aucune scène dans ce choix"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RotationColumn::poolNote(c.pool, c.favorites, c.candidates), QString::fromUtf8(c.note));

    loadThree();
    column.chooseMode(QStringLiteral("wake"));
    column.choosePool(QStringLiteral("favorites"));
    EXPECT_EQ(column.poolTitle(), QStringLiteral("Mes favoris"));
    EXPECT_EQ(column.poolNote(), QStringLiteral("ajoute au moins 2 favoris ♡"));
    EXPECT_FALSE(column.canRotate());

    // "b" is now the one favourite and "a" is posted, giving 1 favourite and 1 candidate. The note
    // still asks for a second favourite, yet rotating is allowed, because the button needs just
    // one candidate.
    services.catalog.toggleFavorite(QStringLiteral("b"));
    ASSERT_TRUE(services.post(QStringLiteral("a")));
    EXPECT_EQ(column.poolNote(), QStringLiteral("ajoute un 2ᵉ favori ♡"));
    EXPECT_TRUE(column.canRotate()) << "one candidate";

    services.catalog.toggleFavorite(QStringLiteral("a"));
    EXPECT_EQ(column.poolNote(), QStringLiteral("1 scène")) << "the posted favourite is no candidate";

    column.choosePool(QStringLiteral("category:villes"));
    EXPECT_EQ(column.poolNote(), QStringLiteral("aucune scène dans ce choix"));
    EXPECT_FALSE(column.canRotate());
    // An unknown category is accepted, and its bare id serves as the title.
    column.choosePool(QStringLiteral("category:zzz-inconnue"));
    EXPECT_EQ(column.poolTitle(), QStringLiteral("zzz-inconnue"));
    column.choosePool(QStringLiteral("shelf:Vivants"));
    EXPECT_EQ(column.poolTitle(), QStringLiteral("Scènes vivantes"));
    EXPECT_EQ(services.defaults.string(QStringLiteral("rotationPool")), QStringLiteral("shelf:Vivants"));

    // the menu: the catalogue, the favourites, the shelves, then every category
    const auto choices = RotationColumn::poolChoices();
    // Indices 0 to 6 hold the fixed entries and their separators, so the categories start at index
    // 7. At least 11 of them must follow.
    ASSERT_GE(choices.size(), 7 + 11);
    EXPECT_EQ(choices.at(0).toMap().value("label").toString(), QStringLiteral("Tout le catalogue"));
    EXPECT_TRUE(choices.at(2).toMap().value("separator").toBool());
    EXPECT_EQ(choices.at(5).toMap().value("key").toString(), QStringLiteral("shelf:Vivants"));
    EXPECT_EQ(choices.at(7).toMap().value("key").toString(), QStringLiteral("category:") + Category::all().first().id);
}

TEST_F(RotationColumnTest, BothActionsWaitForAPoseStartedElsewhere)
{
    loadThree();
    column.chooseMode(QStringLiteral("daily"));
    ASSERT_TRUE(services.post(QStringLiteral("a")));
    EXPECT_TRUE(column.canRotate());

    // what the column offers while the engine poses
    QList<std::pair<bool, bool>> whilePosing;
    // The flags are sampled inside the signal because the engine is idle again once the awaited
    // pose returns; reading them afterwards would miss the time when they are false.
    QObject::connect(&column, &RotationColumn::changed, &column, [&] {
        if (services.engine->isApplying())
            whilePosing.append({column.canRotate(), column.canPoseRandom()});
    });
    ASSERT_TRUE(await(services.engine->apply(*services.catalog.piece(QStringLiteral("b")), services.displays.displays(),
                                             &services.catalog.downloader(), true)));
    // Without this check an empty list would let the loop below pass without testing anything.
    ASSERT_FALSE(whilePosing.isEmpty()) << "the column heard of the pose";
    for (const auto &[next, random] : whilePosing) {
        EXPECT_FALSE(next);
        EXPECT_FALSE(random);
    }
    EXPECT_TRUE(column.canRotate());
    EXPECT_TRUE(column.canPoseRandom());

    // "Suivante" poses another scene of the pool
    await(column.rotateNowTask());
    EXPECT_NE(services.engine->currentPieceID(), QStringLiteral("b"));
    EXPECT_TRUE(services.rotation->lastMessage().value_or(QString()).endsWith(QStringLiteral(" (à la demande)")));
}
