/*
 * Checks how the engine brings scenes back when it starts. One test calls closestPiece directly
 * with hand-made pieces, since it needs only an id, the stored states and a list. The others fill
 * the settings and the catalogue first, then ask for the engine, which works from the stored
 * states, and call restore() or requestInitialPose(). What happened is read from the list of
 * started poses, the recorded picture calls and the engine's states, so the order of posing is
 * checked as well as the result.
 */
#include "WallpaperServiceFixture.h"

#include <QJsonArray>

namespace {

using SetCall = Platform::Testing::TestDesktopPictures::SetCall;

class WallpaperServiceRestoreTest : public WallpaperServiceFixture
{
protected:
    // The scenes the engine started to pose, in order.
    QStringList applied;

    // The signal fires both when a pose starts and when it ends. The end leaves no id and is
    // skipped, so `applied` gets one item for each start. Call this once per engine, before the
    // poses to record: a second call would connect again and double the items.
    WallpaperService &watchedEngine()
    {
        auto &e = engine();
        QObject::connect(&e, &WallpaperService::applyingPieceIDChanged, &e, [this, &e] {
            if (e.applyingPieceID())
                applied.append(*e.applyingPieceID());
        });
        return e;
    }

    static QJsonObject entry(const QString &id, const QString &category, const QString &key)
    {
        // The key is given explicitly because the search by name compares category and key, not
        // the whole id.
        return CatalogFixtures::entry(id, category, {{QStringLiteral("key"), key}});
    }
};

TEST(WallpaperServiceClosestPiece, AFileTheDisplaysWereGivenElseTheSameKeyInTheSameCategory)
{
    // Builds a piece in memory whose id is "category/key" and whose still is "/cache/<id>.jpg",
    // such as "/cache/japon/torii.jpg". The paths are only compared, so no file has to exist.
    const auto piece = [](const QString &category, const QString &key) {
        Piece p;
        p.id = category + QLatin1Char('/') + key;
        p.category = {category, category};
        p.key = key;
        p.still = QUrl::fromLocalFile(QStringLiteral("/cache/") + p.id + QStringLiteral(".jpg"));
        return p;
    };
    const auto torii = piece(QStringLiteral("japon"), QStringLiteral("torii"));
    const auto toriiS5 = piece(QStringLiteral("japon"), QStringLiteral("torii-s5"));
    const auto toriiS7 = piece(QStringLiteral("japon"), QStringLiteral("torii-s7"));
    const auto lacToriiS2 = piece(QStringLiteral("lacs"), QStringLiteral("torii-s2"));
    auto series = piece(QStringLiteral("mers"), QStringLiteral("phare"));
    // The frames lie outside the path pattern of the piece's own still, so "/cache/phare-nuit.jpg"
    // can be matched only by looking through the moments.
    series.moments = {{QUrl::fromLocalFile(QStringLiteral("/cache/phare-aube.jpg")), QStringLiteral("aube"), 0.25, false},
                      {QUrl::fromLocalFile(QStringLiteral("/cache/phare-nuit.jpg")), QStringLiteral("nuit"), 0.9, true}};
    auto living = piece(QStringLiteral("mers"), QStringLiteral("baie"));
    living.states.insert(QStringLiteral("pluie-jour"), QUrl::fromLocalFile(QStringLiteral("/cache/baie-pluie.jpg")));

    // the displays of `pieceID` were given `file`
    const auto shown = [](const QString &pieceID, const QString &file) {
        // The side display always shows japon/torii with that scene's own file. It acts as a
        // decoy: when "gone/x" is sought and only torii is in the list, the result must be empty,
        // because that file was given for another piece id.
        return QHash<QString, ScreenState>{{kMain, {pieceID, QUrl::fromLocalFile(file), std::nullopt}},
                                           {kSide, {QStringLiteral("japon/torii"),
                                                    QUrl::fromLocalFile(QStringLiteral("/cache/japon/torii.jpg")),
                                                    std::nullopt}}};
    };
    struct Case
    {
        const char *name;
        QString pieceID;
        QHash<QString, ScreenState> states;
        QList<Piece> pieces;
        std::optional<Piece> expected;
    };
    // A file match decides before the name. By name, "japon/torii-s2" becomes category "japon" and
    // key "torii-s2", with base "torii". With no such key in the list, plain "torii" wins over
    // "torii-s7"; without "torii", a lone "torii-s7" is taken, but "torii-s5" beside "torii-s7" is
    // ambiguous and gives nothing. "lacs" never answers for "japon". When both the exact key and
    // the base are present, the earlier in the list wins. An id without exactly one slash has no
    // name to compare.
    const QList<Case> cases = {
        {"still shown", QStringLiteral("gone/x"), shown(QStringLiteral("gone/x"), QStringLiteral("/cache/japon/torii-s7.jpg")),
         {torii, toriiS7}, toriiS7},
        {"series frame shown", QStringLiteral("gone"), shown(QStringLiteral("gone"), QStringLiteral("/cache/phare-nuit.jpg")),
         {torii, series}, series},
        {"variant still shown", QStringLiteral("gone"), shown(QStringLiteral("gone"), QStringLiteral("/cache/baie-pluie.jpg")),
         {torii, living}, living},
        {"the file wins over the name", QStringLiteral("japon/torii-s5"),
         shown(QStringLiteral("japon/torii-s5"), QStringLiteral("/cache/mers/baie.jpg")), {toriiS5, living}, living},
        {"another scene's file does not count", QStringLiteral("gone/x"),
         shown(QStringLiteral("gone/x"), QStringLiteral("/cache/x.jpg")), {torii}, std::nullopt},
        {"same key", QStringLiteral("japon/torii-s5"), {}, {lacToriiS2, toriiS5, torii}, toriiS5},
        {"the first of key or base", QStringLiteral("japon/torii-s5"), {}, {torii, toriiS5}, torii},
        {"key without its number", QStringLiteral("japon/torii-s2"), {}, {lacToriiS2, toriiS7, torii}, torii},
        {"the only one of that base", QStringLiteral("japon/torii-s2"), {}, {lacToriiS2, toriiS7}, toriiS7},
        {"two of that base", QStringLiteral("japon/torii-s2"), {}, {toriiS5, toriiS7}, std::nullopt},
        {"not category and key", QStringLiteral("torii"), {}, {torii}, std::nullopt},
        {"three parts", QStringLiteral("japon/torii/s2"), {}, {torii}, std::nullopt},
        {"nothing", QStringLiteral("japon/torii"), {}, {}, std::nullopt},
    };
    for (const auto &c : cases) {
        const auto found = WallpaperService::closestPiece(c.pieceID, c.states, c.pieces);
        // The ids are compared first so that a failure prints readable text; the whole pieces
        // follow.
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.expected ? std::optional(c.expected->id) : std::nullopt)
            << c.name;
        EXPECT_EQ(found, c.expected) << c.name;
    }
}

TEST_F(WallpaperServiceRestoreTest, EachSceneIsPosedAgainOnItsDisplaysTheCurrentOneLastAndNoNoticeStays)
{
    displays.setDisplays({kMainDisplay, kSideDisplay, kThirdDisplay});
    loadCatalog({CatalogFixtures::entry(QStringLiteral("a")), CatalogFixtures::entry(QStringLiteral("b"))});
    const auto a = catalog.piece(u"a").value();
    const auto b = catalog.piece(u"b").value();
    // Scene a covers two displays and b only the main one, so the test can tell one pose per scene
    // from one pose per display.
    store({{kMain, {b.id, b.still, std::nullopt}},
           {kSide, {a.id, a.still, std::nullopt}},
           {kThird, {a.id, a.still, std::nullopt}}});
    auto &e = watchedEngine();
    ASSERT_EQ(e.currentPieceID(), b.id);

    await(e.restore(catalog, {}));
    // Two poses are expected for three displays: a goes to both of its displays in one pose, then
    // b. With the current scene last, the engine ends with b as its current piece.
    EXPECT_EQ(applied, (QStringList{a.id, b.id}));
    EXPECT_EQ(pictures.calls(), (QList<SetCall>{{a.still, kSideDisplay.name},
                                                {a.still, kThirdDisplay.name},
                                                {b.still, kMainDisplay.name}}));
    EXPECT_EQ(e.notice(), std::nullopt);
    EXPECT_EQ(e.currentPiece(), b);
    // Restoring is not a user's choice, so the count stays at zero.
    EXPECT_EQ(e.userApplies(), 0);
}

TEST_F(WallpaperServiceRestoreTest, AVanishedSceneIsFoundByItsFileElseByItsNameAndAnImportAmongTheExtraScenes)
{
    displays.setDisplays({kMainDisplay, kSideDisplay, kThirdDisplay});
    loadCatalog({entry(QStringLiteral("japon/torii"), QStringLiteral("japon"), QStringLiteral("torii")),
                 entry(QStringLiteral("cotes/phare-2"), QStringLiteral("cotes"), QStringLiteral("phare-2"))});
    const auto torii = catalog.piece(u"japon/torii").value();
    const auto phare = catalog.piece(u"cotes/phare-2").value();
    auto mine = scene(QStringLiteral("mes-fonds/1b4e28ba"), QStringLiteral("Mon jardin"));
    // Each display takes another way back. Main has an unknown id but the file of phare-2, so the
    // file decides. Side has an unknown id and a file no scene owns, so "torii-s3" falls back to
    // "torii". The third has an id absent from the catalogue but present among the extra scenes.
    store({{kMain, {QStringLiteral("cotes/phare"), phare.still, std::nullopt}},
           {kSide, {QStringLiteral("japon/torii-s3"), cacheFile(QStringLiteral("old/torii-s3.jpg")), std::nullopt}},
           {kThird, {mine.id, mine.still, std::nullopt}}});
    auto &e = watchedEngine();

    // Both extra scenes carry the same id. The title checked below shows that the first one in the
    // list is used.
    await(e.restore(catalog, {mine, scene(mine.id, QStringLiteral("Second"))}));
    EXPECT_EQ(applied, (QStringList{torii.id, mine.id, phare.id})); // the current scene last
    // The states now hold the ids and stills of the scenes found, in place of the vanished ones.
    EXPECT_EQ(e.states().value(kMain), (ScreenState{phare.id, phare.still, std::nullopt}));
    EXPECT_EQ(e.states().value(kSide), (ScreenState{torii.id, torii.still, std::nullopt}));
    EXPECT_EQ(e.states().value(kThird), (ScreenState{mine.id, mine.still, std::nullopt}));
    EXPECT_EQ(e.postedPiece(kThird)->title, QStringLiteral("Mon jardin"));
    EXPECT_EQ(e.currentPieceID(), phare.id);
}

TEST_F(WallpaperServiceRestoreTest, AnUnknownSceneKeepsItsDisplaysAndExchangedDisplaysGetOneStoredScene)
{
    loadCatalog({CatalogFixtures::entry(QStringLiteral("a"))});
    const auto a = catalog.piece(u"a").value();
    // Neither the id nor the file matches a scene of the catalogue, so nothing may be posed and
    // the stored state must survive unchanged.
    const QHash<QString, ScreenState> stored{{kMain, {QStringLiteral("perdu/x"), cacheFile(QStringLiteral("x.jpg")), std::nullopt}}};
    store(stored);
    {
        // The inner scope ends this reference before restart() replaces the engine it refers to.
        auto &e = watchedEngine();
        await(e.restore(catalog, {}));
        EXPECT_TRUE(applied.isEmpty());
        EXPECT_TRUE(pictures.calls().isEmpty());
        EXPECT_EQ(e.states(), stored);
    }

    // none of the displays of the stored states is connected
    restart();
    // The list belongs to the fixture and outlives the engine, so it is emptied before the second
    // half.
    applied.clear();
    store({{QStringLiteral("ailleurs"), {a.id, a.still, std::nullopt}}});
    auto &e = watchedEngine();
    await(e.restore(catalog, {}));
    EXPECT_EQ(applied, QStringList{a.id});
    EXPECT_EQ(e.states().value(kMain).pieceID, a.id);
    EXPECT_EQ(e.states().value(kSide).pieceID, a.id);
    EXPECT_EQ(e.notice(), std::nullopt);
}

TEST_F(WallpaperServiceRestoreTest, TheFirstPoseIsTheFirstFallbackSceneTheCatalogueHolds)
{
    const auto miyajima = QStringLiteral("japon/miyajima-torii-mer");
    const auto fuji = QStringLiteral("japon/fuji-pagode-chureito");
    struct Case
    {
        QStringList catalogue;
        std::optional<QString> posed;
    };
    // The catalogue's order does not rank the two fallback scenes: miyajima is chosen although it
    // comes after fuji. Without either, the first entry is taken, here "b" before "a". An empty
    // catalogue gives no pose.
    const QList<Case> cases = {
        {{QStringLiteral("a"), fuji, miyajima}, miyajima},
        {{QStringLiteral("a"), fuji}, fuji},
        {{QStringLiteral("b"), QStringLiteral("a")}, QStringLiteral("b")},
        {{}, std::nullopt},
    };
    for (const auto &c : cases) {
        restart();
        // A restart keeps the settings, so the scene posed by the previous case has to be removed
        // or the engine would not start without one.
        defaults.remove(QStringLiteral("appliedStates"));
        defaults.remove(QStringLiteral("currentPiece"));
        QJsonArray entries;
        for (const auto &id : c.catalogue)
            entries.append(CatalogFixtures::entry(id));
        loadCatalog(entries);
        auto &e = engine();
        e.requestInitialPose(catalog);
        // Read right after the request, before the pose has run: finding a scene already clears
        // the need. With an empty catalogue it stays set, so a later request can still succeed.
        EXPECT_EQ(e.needsInitialPose(), !c.posed) << qPrintable(c.catalogue.join(u' '));
        if (c.posed) {
            EXPECT_TRUE(waitUntil([&] { return e.currentPieceID() == c.posed; })) << qPrintable(*c.posed);
            EXPECT_EQ(e.states().size(), 2);
            EXPECT_EQ(e.userApplies(), 1);
        } else {
            // Gives a pose queued by mistake the time to run, so that the empty states mean
            // something.
            spin();
            EXPECT_TRUE(e.states().isEmpty());
        }
    }
}

TEST_F(WallpaperServiceRestoreTest, NoFirstPoseWhileAnApplyIsUnderWay)
{
    loadCatalog({CatalogFixtures::entry(QStringLiteral("a"))});
    auto &e = watchedEngine();
    e.setNeedsInitialPose(true);
    // The request is made from inside the signal that announces a started pose, which puts it
    // exactly in the middle of that pose.
    QObject::connect(&e, &WallpaperService::applyingPieceIDChanged, &e, [&] {
        if (e.applyingPieceID())
            e.requestInitialPose(catalog);
    });
    const auto other = scene(QStringLiteral("autre"), QStringLiteral("Autre"));
    EXPECT_TRUE(await(applyOn(other, {kMainDisplay}, false)));
    settle();
    // The pose under way meets the need, so it is dropped rather than kept for later, and "a"
    // never starts.
    EXPECT_FALSE(e.needsInitialPose());
    EXPECT_EQ(applied, QStringList{other.id});
    EXPECT_EQ(e.currentPieceID(), other.id);
}

} // namespace
