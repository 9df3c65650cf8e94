/*
 * Checks the library page's model in two parts. The LibraryRules tests call its static functions
 * with fixed numbers: subtitle, crop warning, slider steps, grid columns and the choice of dropped
 * files. The LibraryModelTest fixture joins the model to a real store, engine and catalogue; a
 * drop goes through the model to the store, and its outcome comes back as a notice on the engine,
 * which the fixture gathers in `notices`. Imports run on after drop() returns, so a test calls
 * settled() before it reads tiles or counts, and clears `notices` before a step whose words it
 * compares whole.
 */
#include "UI/Library/LibraryModel.h"

#include "CardServices.h"
#include "Platform/Linux/FfmpegVideoFrames.h"
#include "Platform/Linux/LinuxPictureCheck.h"
#include "Platform/Testing/TestFileManager.h"
#include "ReadOnlyFolder.h"
#include "Services/Catalog/CacheManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The format is passed apart from the name, so a file called PHOTO.JPG holds real JPEG data. A
// failed save is recorded as a test failure, but the path is returned all the same.
QString writePicture(const QString &name, QSize size = QSize(64, 40), const char *format = "png")
{
    const QString path = TestEnvironment::path(QStringLiteral("incoming/") + name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    EXPECT_TRUE(image.save(path, format));
    return path;
}

// For files whose content is no picture. The file is closed when the function returns, so the
// bytes are on disk before the path is dropped on the model.
QString writeBytes(const QString &name, const QByteArray &bytes)
{
    const QString path = TestEnvironment::path(QStringLiteral("incoming/") + name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QUrl url(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

// The size and the video flag as the store would report them, so the crop rules can be checked
// without a file.
MyWallpapers::Info picture(int width, int height, bool video = false)
{
    return {QSize(width, height), video};
}

} // namespace

// The rules as plain functions

TEST(LibraryRules, SubtitleCountsTheFiles)
{
    // Zero gives an invitation instead of a count, and one file takes the singular.
    EXPECT_EQ(LibraryModel::subtitle(0), QStringLiteral("Tes images et tes vidéos"));
    EXPECT_EQ(LibraryModel::subtitle(1), QStringLiteral("1 fichier"));
    EXPECT_EQ(LibraryModel::subtitle(12), QStringLiteral("12 fichiers"));
}

TEST(LibraryRules, CropWarningAndSizeCaption)
{
    // The warning depends on how far apart the two aspect ratios are. 16:10 against 3:4 is 1.6 /
    // 0.75, about 2.13, and warns; 16:10 against 16:9 is about 1.11 either way round and does not.
    const QString warned = QStringLiteral("sera rognée sur le bureau");
    struct Case
    {
        const char *what;
        std::optional<MyWallpapers::Info> info;
        std::optional<QSizeF> screen;
        std::optional<QString> warning;
        std::optional<QString> size;
    };
    const QSizeF wide(2560, 1600);
    // 16:9 over 4:3 is 1.778 / 1.333 = 1.333, the limit itself, which still passes without a
    // warning. A missing screen does not silence the rule, as 6:5 shows. A 0 × 0 size has no
    // ratio, so it gives neither a warning nor a caption, for pictures and videos alike.
    const Case cases[] = {
        {"portrait on 16:10", picture(3000, 4000), wide, warned, QStringLiteral("3000 × 4000")},
        {"16:9 picture on 16:10", picture(1920, 1080), wide, std::nullopt, QStringLiteral("1920 × 1080")},
        {"4:3 on 16:9 is exactly the threshold", picture(4, 3), QSizeF(16, 9), std::nullopt, QStringLiteral("4 × 3")},
        {"6:5 without a screen", picture(6, 5), std::nullopt, warned, QStringLiteral("6 × 5")},
        {"no picture info", std::nullopt, wide, std::nullopt, std::nullopt},
        {"0 × 0 picture", picture(0, 0), wide, std::nullopt, std::nullopt},
        {"0 × 0 video", picture(0, 0, true), wide, std::nullopt, std::nullopt},
        {"tall video", picture(1080, 1920, true), wide, warned, QStringLiteral("1080 × 1920")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LibraryModel::cropWarning(c.info, c.screen), c.warning) << c.what;
        EXPECT_EQ(LibraryModel::sizeText(c.info), c.size) << c.what;
    }
}

TEST(LibraryRules, SliderStepsOfHalfASecond)
{
    // The fraction covers ten seconds and is rounded to the nearest half second, ties upwards.
    // 0.37 is 3.7 s, or 7.4 steps, so 7 steps and 3.5 s. 0.025 and 0.525 fall on ties, 0.5 and
    // 10.5 steps, and must give 0.5 s and 5.5 s; rounding ties to even would give 0 and 5. 0.0249
    // is just under the first tie.
    const std::pair<double, double> cases[] = {{0.37, 3.5}, {0.025, 0.5}, {0.0249, 0}, {1, 10}, {0, 0}, {0.05, 0.5}, {0.525, 5.5}};
    for (const auto &[fraction, seconds] : cases)
        EXPECT_EQ(LibraryModel::secondsFor(fraction), seconds) << fraction;
    EXPECT_DOUBLE_EQ(LibraryModel::fractionFor(3.5), 0.35);
}

TEST(LibraryRules, GridColumns)
{
    using C = LibraryModel::Columns;
    // A column needs 272 and the gaps are 16: three take 3 × 272 + 2 × 16 = 848, four take 4 × 272
    // + 3 × 16 = 1136, so 1135 still holds three.
    EXPECT_EQ(LibraryModel::columns(848), (C{3, 272, 0}));
    EXPECT_EQ(LibraryModel::columns(1135).count, 3);
    EXPECT_EQ(LibraryModel::columns(1136), (C{4, 272, 0}));
    // Two columns would need 560. The single one stops at 520 and the rest is split between the
    // sides: (559 - 520) / 2 = 19.5.
    EXPECT_EQ(LibraryModel::columns(559), (C{1, 520, 19.5})) << "one column, never wider than 520, centred";
    EXPECT_EQ(LibraryModel::columns(400), (C{1, 400, 0}));
    EXPECT_EQ(LibraryModel::columns(1000).count, 3);
    // Width left over widens the cells: 1000 less two gaps of 16, shared by three.
    EXPECT_DOUBLE_EQ(LibraryModel::columns(1000).cellWidth, (1000.0 - 32) / 3);
}

TEST(LibraryRules, DropsKeepTheImportTypesInOrder)
{
    // The choice goes by the suffix, whatever its case, so the PDF and the name without a suffix
    // fall out. The web address stays in, because its refusal, with a reason, is left to the
    // store.
    const QList<QUrl> dropped = {url("/tmp/PHOTO.JPG"), url("/tmp/notes.pdf"), url("/tmp/clip.m4v"), url("/tmp/dossier"),
                                 QUrl("https://exemple.fr/vue.heic"), url("/tmp/a.TIFF")};
    EXPECT_EQ(LibraryModel::importable(dropped),
              (QList<QUrl>{url("/tmp/PHOTO.JPG"), url("/tmp/clip.m4v"), QUrl("https://exemple.fr/vue.heic"), url("/tmp/a.TIFF")}));
}

// The page's model on the real store and engine

class LibraryModelTest : public ::testing::Test
{
protected:
    // The signal also fires when a notice is cleared, hence the check for a value. Errors get a
    // prefix, so one string comparison covers both the words and the kind of notice.
    LibraryModelTest()
    {
        model.setMine(&mine);
        model.setWallpaper(services.engine.get());
        model.setCatalog(&services.catalog);
        model.setCache(&cache);
        QObject::connect(services.engine.get(), &WallpaperService::noticeChanged, [this] {
            if (const auto notice = services.engine->notice())
                notices << (notice->isError() ? QStringLiteral("error: ") : QString()) + notice->text;
        });
    }

    // Returns while the import may still be running.
    void drop(const QStringList &paths)
    {
        QList<QUrl> urls;
        for (const auto &path : paths)
            urls << url(path);
        model.drop(urls);
    }
    // Also true at once when the drop started no import, so it proves that work has ended, not
    // that something was added.
    bool settled() { return waitUntil([&] { return !model.isImporting(); }); }
    // Reads the list anew at each call, so it follows imports and removals. An index past the end
    // gives an empty map, whose values compare as empty and do not crash.
    QVariantMap tile(int index) const { return model.tiles().value(index).toMap(); }

    // The order of these members matters: each is built from those above it, the store from the
    // defaults, frames and picture check, the cache from the file manager. Destruction runs
    // backwards, so the model goes before the store, engine and cache it was given.
    Platform::Testing::ManualClock clock{QDateTime(QDate(2026, 6, 21), QTime(12, 0), Qt::UTC)};
    CardServices services{clock};
    Platform::FfmpegVideoFrames frames;
    Platform::LinuxPictureCheck pictures;
    MyWallpapers mine{services.defaults, frames, pictures};
    Platform::Testing::TestFileManager files;
    CacheManager cache{files};
    LibraryModel model;
    QStringList notices;
};

TEST_F(LibraryModelTest, DropsImportTheirFilesAndTellTheOutcome)
{
    EXPECT_TRUE(model.isEmpty());
    EXPECT_EQ(model.subtitle(), QStringLiteral("Tes images et tes vidéos"));

    // a PDF alone: the format error, nothing imported
    drop({writeBytes("notes.pdf", "%PDF-1.4")});
    // Read without waiting: the refusal is posted within drop() itself.
    EXPECT_EQ(notices, QStringList{"error: Format non pris en charge. Utilise une image (HEIC, PNG, JPEG) ou une vidéo (MP4, MOV)."});
    EXPECT_TRUE(model.isEmpty());

    // a PDF with a PNG and a JPEG named in capitals: both pictures, no format error
    notices.clear();
    drop({TestEnvironment::path("incoming/notes.pdf"), writePicture("vue.png"), writePicture("PHOTO.JPG", {80, 40}, "jpeg")});
    ASSERT_TRUE(settled());
    EXPECT_EQ(notices, QStringList{"2 ajoutés à Mes fonds."});
    EXPECT_EQ(model.count(), 2);
    EXPECT_EQ(model.subtitle(), QStringLiteral("2 fichiers"));
    // PHOTO was dropped after vue but comes first, so tile order is not drop order.
    EXPECT_EQ(tile(0).value("title"), QStringLiteral("PHOTO"));
    EXPECT_EQ(tile(0).value("sizeText"), QStringLiteral("80 × 40"));

    // nothing that makes a location (image data alone): no message at all
    notices.clear();
    // An empty list, then a list holding an empty address. The spin gives a late notice time to
    // appear before its absence is checked.
    model.drop({});
    model.drop({QUrl()});
    spin();
    EXPECT_TRUE(notices.isEmpty());

    // the same file again: already there
    drop({TestEnvironment::path("incoming/vue.png")});
    // `notices` was empty after the last step, so the comparison below sees this drop's words
    // alone.
    ASSERT_TRUE(settled());
    EXPECT_EQ(notices, QStringList{"Déjà dans Mes fonds."});

    // a web address reaches the store and is refused with its reason
    notices.clear();
    model.drop({QUrl("https://exemple.fr/photo.jpg")});
    ASSERT_TRUE(settled());
    EXPECT_EQ(notices, QStringList{"error: https://exemple.fr/photo.jpg : seuls les fichiers de l'ordinateur peuvent être importés"});
    // Neither the repeated file nor the refused address changed the count.
    EXPECT_EQ(model.count(), 2);
}

TEST_F(LibraryModelTest, TwoDropsAtOnceEachReportTheirOwnCounts)
{
    const QString a = writePicture("a.png");
    const QString b = writePicture("b.png");
    const QString c = writePicture("c.png");
    // The second drop starts without waiting for the first and shares b.png with it. It must
    // report 1 added, neither 2 nor a total of 3, so the counts belong to each drop and b.png is
    // stored once.
    drop({a, b});
    drop({b, c});
    ASSERT_TRUE(settled());
    EXPECT_EQ(notices, (QStringList{"2 ajoutés à Mes fonds.", "1 ajouté à Mes fonds."}));
    EXPECT_EQ(model.count(), 3);
}

TEST_F(LibraryModelTest, ReportTable)
{
    struct Case
    {
        MyWallpapers::ImportResult result;
        QStringList posted;
    };
    // An empty text leaves `error` as the result was built with it, so those rows stand for
    // imports without an error.
    const auto result = [](int added, int skipped, const QString &error = {}) {
        MyWallpapers::ImportResult r;
        r.added = added;
        r.skipped = skipped;
        if (!error.isEmpty())
            r.error = error;
        return r;
    };
    // One result gives at most one message, in this order: an error hides the counts, added files
    // hide skipped ones, skipped files speak when nothing was added, and a result with nothing in
    // it stays silent.
    QList<Case> cases;
    cases.append({result(3, 0), {"3 ajoutés à Mes fonds."}});
    cases.append({result(1, 0), {"1 ajouté à Mes fonds."}});
    cases.append({result(0, 2), {"Déjà dans Mes fonds."}});
    cases.append({result(0, 0), {}});
    cases.append({result(2, 1, "x.png : image illisible"), {"error: x.png : image illisible"}});
    for (const auto &c : cases) {
        notices.clear();
        // Each row starts without the notice of the row before. Clearing adds nothing to
        // `notices`, as the fixture ignores an empty notice.
        services.engine->clearNotice();
        model.report(c.result);
        EXPECT_EQ(notices, c.posted) << c.result.added << " " << c.result.skipped;
    }
    // the open dialog cancelled: nothing to import, nothing said
    notices.clear();
    model.importChosen({});
    spin();
    EXPECT_TRUE(notices.isEmpty());
    // files chosen in it: imported and told
    model.importChosen({url(writePicture("choisie.png"))});
    ASSERT_TRUE(settled());
    EXPECT_EQ(notices, QStringList{"1 ajouté à Mes fonds."});
}

TEST_F(LibraryModelTest, SliderAndPresetsFollowTheStoredInstant)
{
    // The value before anything is stored.
    EXPECT_EQ(model.thumbSecond(), 0.5);
    // The default locale belongs to the whole process, so it is kept here and put back right after
    // the check; otherwise later tests would format numbers in French.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(model.thumbSecondText(), QStringLiteral("0,5 s")) << "in the interface's language";
    QLocale::setDefault(before);
    // 3.7 s is stored as 3.5, and the slider reads its place back from the stored value: 0.35, not
    // the 0.37 it was given.
    model.setSliderFraction(0.37);
    EXPECT_EQ(services.defaults.number("thumbSecond"), 3.5);
    EXPECT_DOUBLE_EQ(model.sliderFraction(), 0.35);
    // Gathers every highlighted preset, so two highlighted at once would fail the comparison too.
    const auto chosen = [&] {
        QList<double> out;
        for (const auto &p : model.presets())
            if (p.toMap().value("chosen").toBool())
                out << p.toMap().value("seconds").toDouble();
        return out;
    };
    // 3.5 s is none of the presets.
    EXPECT_TRUE(chosen().isEmpty());
    model.setThumbSecond(2);
    EXPECT_EQ(chosen(), QList<double>{2});
    // Set directly, the value is not brought to half seconds as the slider's is, so this one stays
    // just off the preset.
    model.setThumbSecond(2.0000001);
    EXPECT_TRUE(chosen().isEmpty()) << "only an exact match is highlighted";
}

TEST_F(LibraryModelTest, MenusPoseOnEveryDisplayAndTellThePostedPiece)
{
    drop({writePicture("mer.png"), writePicture("ciel.png")});
    ASSERT_TRUE(settled());
    // The pair comes back as ciel, mer: tile 0 is the one posed below, tile 1 the one watched.
    const QString sky = tile(0).value("id").toString();
    EXPECT_EQ(tile(0).value("poseTitle"), QStringLiteral("Mettre en fond d'écran"));
    EXPECT_TRUE(tile(0).value("poseEnabled").toBool());

    // Stays empty if the signal never comes while a pose runs, so the check below fails instead of
    // passing on a default. The connection is made before pose() so that the start is not missed.
    std::optional<bool> enabledWhileApplying;
    QObject::connect(services.engine.get(), &WallpaperService::applyingPieceIDChanged, [&] {
        if (model.isApplying())
            enabledWhileApplying = tile(1).value("poseEnabled").toBool();
    });
    model.pose(sky);
    // Both conditions are needed: the piece must be the current one and the pose over, or the menu
    // would still be read as disabled.
    ASSERT_TRUE(waitUntil([&] { return services.engine->currentPieceID() == sky && !services.engine->isApplying(); }));
    EXPECT_EQ(enabledWhileApplying, false) << "disabled while a pose runs";
    // A display without a piece yields an empty one, whose id cannot match.
    for (const auto &display : services.displays.displays())
        EXPECT_EQ(services.engine->postedPiece(WallpaperService::id(display)).value_or(Piece()).id, sky);
    EXPECT_EQ(tile(0).value("poseTitle"), QStringLiteral("Sur ton bureau"));
    EXPECT_FALSE(tile(0).value("poseEnabled").toBool());
    EXPECT_TRUE(tile(1).value("poseEnabled").toBool());
}

TEST_F(LibraryModelTest, RenameTrimsIgnoresBlanksAndTellsAFailure)
{
    drop({writePicture("mer.png")});
    ASSERT_TRUE(settled());
    const QString id = tile(0).value("id").toString();
    notices.clear();

    // Nothing but white space is left empty by the trim: refused without a word, and the title is
    // kept.
    EXPECT_FALSE(model.rename(id, "   \n"));
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_TRUE(model.rename(id, "  Lac  "));
    EXPECT_EQ(model.titleOf(id), QStringLiteral("Lac"));
    EXPECT_EQ(notices, QStringList{"Fond renommé en « Lac »."});

    notices.clear();
    // The part of the id after its first slash names the import's own folder. It stays locked to
    // the end of the test, so the new name cannot be written.
    ReadOnlyFolder locked(*MyWallpapers::directory() + "/" + id.section('/', 1));
    if (!locked.held())
        GTEST_SKIP() << "this file system cannot lock a folder";
    EXPECT_FALSE(model.rename(id, "Autre"));
    // The title shown must stay the stored one when the write fails.
    EXPECT_EQ(model.titleOf(id), QStringLiteral("Lac"));
    EXPECT_EQ(notices, QStringList{"error: Le nom de « Lac » n'a pas pu être enregistré."});
}

TEST_F(LibraryModelTest, RemovalTellsOrRestoresTheDesktopAndKeepsAPieceItCouldNotDelete)
{
    drop({writePicture("mer.png"), writePicture("ciel.png"), writePicture("lune.png")});
    ASSERT_TRUE(settled());
    // Dropped as mer, ciel, lune, the three come back as ciel, lune, mer, which the titles in the
    // notices below confirm.
    const QString sky = tile(0).value("id").toString();
    const QString moon = tile(1).value("id").toString();
    const QString sea = tile(2).value("id").toString();

    // an import on the second display, then a catalogue scene, the current one, on the first
    const Piece lake = CardServices::scene(QStringLiteral("lac"), QStringLiteral("Le lac"));
    const auto first = services.displays.displays().value(0);
    const auto second = services.displays.displays().value(1);
    // apply() takes a whole piece, while the tile gives an id, so the piece is looked up in the
    // store.
    Piece moonPiece;
    for (const auto &p : mine.pieces())
        if (p.id == moon)
            moonPiece = p;
    ASSERT_TRUE(await(services.engine->apply(moonPiece, {second}, &services.catalog.downloader(), true)));
    ASSERT_TRUE(await(services.engine->apply(lake, {first}, &services.catalog.downloader(), true)));
    // Makes sure the import is not the current piece, or the last step would not be testing a
    // piece shown on the second display alone.
    ASSERT_EQ(services.engine->currentPieceID(), QStringLiteral("lac"));
    notices.clear();

    // on no display: its own notice
    EXPECT_TRUE(model.remove(sky));
    EXPECT_EQ(notices, QStringList{"« ciel » retiré de Mes fonds."});
    EXPECT_EQ(model.count(), 2);

    // a copy that cannot be deleted: an error, the piece stays, the desktop untouched
    notices.clear();
    // Compared again after a spin, so that a restore started by mistake has time to show.
    const auto statesBefore = services.engine->states();
    {
        // The inner scope unlocks the folder before the next step. Where it cannot be locked, this
        // part alone is left out and the test goes on.
        ReadOnlyFolder locked(*MyWallpapers::directory() + "/" + sea.section('/', 1));
        if (locked.held()) {
            EXPECT_FALSE(model.remove(sea));
            EXPECT_EQ(notices, QStringList{"error: « mer » n'a pas pu être retiré de Mes fonds."});
            EXPECT_EQ(model.count(), 2);
            spin();
            EXPECT_EQ(services.engine->states(), statesBefore);
        }
    }

    // shown on the secondary display only: the desktop is restored, the page says nothing itself
    notices.clear();
    EXPECT_TRUE(model.remove(moon));
    // The restore finishes later, and it clears the first display's scene as well as the removed
    // import: no state may remain.
    ASSERT_TRUE(waitUntil([&] { return services.engine->states().isEmpty(); }));
    // Checks for the page's own sentence alone, since the engine may post words about the restore.
    EXPECT_FALSE(notices.contains("« lune » retiré de Mes fonds."));
    EXPECT_EQ(model.count(), 1);
}

TEST_F(LibraryModelTest, OpenFolderShowsTheImportsFolder)
{
    model.openFolder();
    // The file manager is asked some time after openFolder() returns, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return !files.opened().isEmpty(); }));
    EXPECT_EQ(files.opened(), QStringList{*MyWallpapers::directory()});
}

TEST_F(LibraryModelTest, CaptionsMarkVideosAndWarnOfCrops)
{
    drop({writePicture("haute.png", {300, 400})});
    ASSERT_TRUE(settled());
    // the first display of the engine is 1920 × 1080
    EXPECT_EQ(tile(0).value("cropWarning"), QStringLiteral("sera rognée sur le bureau"));
    EXPECT_EQ(tile(0).value("accessibleCaption"), QStringLiteral("haute, 300 × 400, sera rognée sur le bureau"));
    EXPECT_FALSE(tile(0).value("isVideo").toBool());
    EXPECT_FALSE(model.hasVideo());
}
