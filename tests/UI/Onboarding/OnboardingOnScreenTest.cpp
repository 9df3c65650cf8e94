/*
 * Drives the onboarding sheet with real key presses and clicks, then checks its steps, layout,
 * texts and effect on the wallpaper. The fixture's constructor prepares the settings, the stills
 * and the server's replies, so a test that wants another reply or language sets it before `open()`
 * builds the app. From there the tests read state through `sheet()`, move with `key()` and
 * `click()`, and call `save()`, which keeps a picture and also checks the texts. Sizes of items
 * are logical, while anything read from a grabbed picture goes through `sheetRect()`.
 */
#include "UI/Onboarding/OnboardingModel.h"

#include "Services/Catalog/Downloader.h"
#include "Services/Wallpaper/WallpaperService.h"

#include "WindowFixture.h"
#include "Foundation/AppLanguage.h"
#include "../TextFit.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QScopeGuard>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Fourth in the catalogue below, yet expected as the preselected opening, so the choice can't come
// from taking the first entry.
const QString kKoi = QStringLiteral("anime/maison-de-the-jardin-koi");

// The first-run sheet over the real gallery window on the test display, its
// catalogue the five scenes it shows, each still a picture on disk.
class OnboardingOnScreen : public WindowFixture
{
protected:
    OnboardingOnScreen()
    {
        // With the flag left from an earlier run, the sheet would not count as a first run.
        defaults.remove(QStringLiteral("hasOnboarded"));
        QJsonArray entries;
        const QList<std::pair<QString, QColor>> scenes = {
            {QStringLiteral("japon/miyajima-torii-mer"), QColor(0x2F, 0x6F, 0x9A)},
            {QStringLiteral("japon/kyoto-gion-heure-bleue"), QColor(0x24, 0x33, 0x6B)},
            {QStringLiteral("japon/fuji-pagode-chureito"), QColor(0xC0, 0x5A, 0x3A)},
            {kKoi, QColor(0x3F, 0x7A, 0x4C)},
            {QStringLiteral("montagnes/cervin-riffelsee-aube"), QColor(0xD8, 0x9A, 0x8C)},
        };
        // Besides returning the JSON, `entry()` writes the still to the cache and registers its
        // reply.
        for (const auto &[id, colour] : scenes)
            entries.append(entry(id, colour));
        server.reply(QStringLiteral("/v2/catalog.json"), {200, CatalogFixtures::catalogue(entries), "application/json"});
    }

    // A scene of the catalogue whose still (a sky over a darker ground) is
    // served and already in the cache.
    QJsonObject entry(const QString &id, QColor colour)
    {
        QImage image(1280, 720, QImage::Format_RGB32);
        image.fill(colour);
        QPainter painter(&image);
        painter.fillRect(QRect(0, 480, 1280, 240), colour.darker(220));
        // Painting has to end before the image is encoded and goes out of scope.
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 90);
        // One relative path serves three places: the cache file, the URL under /v2/ and the
        // catalogue entry. For instance, scenes/japon/miyajima-torii-mer/still.jpg.
        const QString path = QStringLiteral("scenes/") + id + QStringLiteral("/still.jpg");
        const QString local = Downloader::cacheDirectory().value() + QLatin1Char('/') + path;
        // QFile creates the file but not its parent directories.
        QDir().mkpath(QFileInfo(local).absolutePath());
        QFile out(local);
        // EXPECT, since a fatal ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        server.reply(QStringLiteral("/v2/") + path, {200, bytes, "image/jpeg"});
        auto e = CatalogFixtures::entry(id, id.section(QLatin1Char('/'), 0, 0));
        // Size and hash come from the very bytes cached and served, so the three agree whatever
        // the JPEG encoder produces.
        e.insert(QStringLiteral("files"),
                 QJsonObject{{QStringLiteral("still"),
                              QJsonObject{{QStringLiteral("path"), path},
                                          {QStringLiteral("bytes"), bytes.size()},
                                          {QStringLiteral("sha256"),
                                           QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())}}}});
        return e;
    }

    void open()
    {
        build();
        window = openGallery();
        ASSERT_NE(window, nullptr);
        spin(300ms);
    }
    // Null while no sheet is on screen, which lets the tests poll it. The pointer belongs to one
    // presentation: fetch it again after the sheet has closed and reopened.
    OnboardingModel *sheet() const
    {
        QQuickItem *view = item(QStringLiteral("onboardingSheet"));
        return view ? view->property("model").value<OnboardingModel *>() : nullptr;
    }
    void key(int key)
    {
        QTest::keyClick(window, Qt::Key(key));
        spin(50ms);
    }
    void click(const QString &objectName)
    {
        QQuickItem *target = item(objectName);
        ASSERT_NE(target, nullptr) << objectName.toStdString();
        ASSERT_TRUE(target->isVisible()) << objectName.toStdString();
        // The click lands at the item's centre in window coordinates and goes through normal
        // delivery, so an item covering the target would receive it instead.
        const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseClick(window, Qt::LeftButton, {}, centre);
        spin(50ms);
    }
    // The sheet as the user sees it, with the dimmed gallery around it.
    void save(const QString &name)
    {
        spin(400ms); // the dots and the scheme settle
        const QString out = qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/test-output/pages");
        QDir().mkpath(out);
        const QImage shot = window->grabWindow();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(out + QStringLiteral("/onboarding-%1.png").arg(name)));
        // every text of the sheet whole, and none over another
        const QStringList faults = TextFit::faults(item(QStringLiteral("onboardingSheet")), {
            {"openingCaption", "an opening tile's caption holds one line (the test's titles are long)"},
        });
        // A fault doesn't stop the walk: the remaining steps are still pictured, and each failure
        // lists all its faults under the picture's name.
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << '\n' << faults.join(u'\n').toStdString();
    }
    // The sheet's rectangle in the window's picture.
    QRect sheetRect() const
    {
        // Call only while the sheet is shown, as the item isn't checked for null. The result is in
        // device pixels: at a ratio of 2, the 880 by 520 sheet gives 1760 by 1040.
        QQuickItem *view = item(QStringLiteral("onboardingSheet"));
        const qreal ratio = window->effectiveDevicePixelRatio();
        const QRectF r = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
        return QRect((r.topLeft() * ratio).toPoint(), (r.size() * ratio).toSize());
    }

    // Null until `open()` has run; the helpers that send input or grab pictures need it.
    QQuickWindow *window = nullptr;
};

} // namespace

TEST_F(OnboardingOnScreen, AFirstRunShowsTheSheetWhoseStepsReturnWalksAndWhoseEndPosesTheChoice)
{
    open();
    ASSERT_TRUE(waitUntil([&] { return sheet() != nullptr; }));
    EXPECT_TRUE(host->gallerySheetOpen());
    QQuickItem *view = item(QStringLiteral("onboardingSheet"));
    EXPECT_EQ(view->width(), 880);
    EXPECT_EQ(view->height(), 520);
    EXPECT_TRUE(app->wallpaper().states().isEmpty()) << "nothing is posed while the sheet shows";

    // The order matters: the light pass finishes and poses a scene, and the dark pass then checks
    // that skipping leaves that scene in place.
    for (const QString &scheme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        SCOPED_TRACE(scheme.toStdString());
        appearance->setSetting(scheme);
        if (!host->showOnboarding())
            host->setShowOnboarding(true); // shown again, as from the credits sheet
        ASSERT_TRUE(waitUntil([&] { return sheet() && sheet()->step() == 0; }));
        OnboardingModel *model = sheet();
        ASSERT_TRUE(waitUntil([&] { return model->artworkLayer() == OnboardingModel::ArtworkLayer::Picture; }));
        EXPECT_EQ(model->selectedOpeningID(), kKoi);
        for (int step = 0; step < 4; ++step) {
            SCOPED_TRACE(step);
            ASSERT_EQ(model->step(), step);
            // the skip button only on the welcome step, the back button after it
            EXPECT_EQ(item(QStringLiteral("skipButton"))->isVisible(), step == 0);
            EXPECT_EQ(item(QStringLiteral("backButton"))->isVisible(), step > 0);
            EXPECT_EQ(sheetRect().size(), QSize(880, 520) * window->effectiveDevicePixelRatio());
            // the welcome, which has no body, holds its header in the middle
            // of the column above the footer; the other steps at its top
            // the sheet of this presentation: each one is built anew
            QQuickItem *shown = item(QStringLiteral("onboardingSheet"));
            ASSERT_NE(shown, nullptr);
            // A missing part gives an empty rectangle, which the check on the header turns into a
            // failure.
            const auto inSheet = [&](const char *name) {
                QQuickItem *part = item(QString::fromLatin1(name));
                return part ? shown->mapRectFromItem(part, QRectF(0, 0, part->width(), part->height())) : QRectF();
            };
            const QRectF header = inSheet("stepHeader"), primary = inSheet("primaryButton");
            ASSERT_FALSE(header.isEmpty());
            if (step == 0) {
                EXPECT_GT(header.top(), 120) << "the welcome's header is left at the top";
                // The space above, less the 28 margin, matches the space below within 20. A header
                // from 158 to 298 over a button at 440 has 130 above and 142 below, and passes.
                EXPECT_NEAR(header.top() - 28, primary.top() - header.bottom(), 20);
            } else {
                EXPECT_NEAR(header.top(), 28, 1);
            }
            save(QStringLiteral("%1-%2").arg(step + 1).arg(scheme));
            // No Return on the last step, where it would finish and close the sheet before a tile
            // is picked.
            if (step < 3)
                key(Qt::Key_Return);
        }
        if (scheme == QStringLiteral("light")) {
            // a tile picks the scene the column shows; Return finishes
            click(QStringLiteral("opening-montagnes/cervin-riffelsee-aube"));
            EXPECT_EQ(model->artworkKey(), QStringLiteral("montagnes/cervin-riffelsee-aube"));
            key(Qt::Key_Return);
            ASSERT_TRUE(waitUntil([&] { return !host->showOnboarding() && !host->gallerySheetOpen(); }));
            EXPECT_EQ(defaults.boolean(QStringLiteral("hasOnboarded")), true);
            // The scene may become current well after the sheet has closed, hence the long limit.
            ASSERT_TRUE(waitUntil([&] {
                return app->wallpaper().currentPieceID() == QStringLiteral("montagnes/cervin-riffelsee-aube");
            }, 20s));
        } else {
            // Escape skips from any step; a posed desktop stays as it is
            key(Qt::Key_Escape);
            ASSERT_TRUE(waitUntil([&] { return !host->showOnboarding() && !host->gallerySheetOpen(); }));
            // A wait on the ID would succeed at once, as it already holds. The pause leaves time
            // for a wrongly posed scene to show: this sheet had the koi scene selected, so posing
            // it would change the ID.
            spin(300ms);
            EXPECT_EQ(app->wallpaper().currentPieceID(), QStringLiteral("montagnes/cervin-riffelsee-aube"));
        }
    }
}

// In English, every step's texts whole and apart too (the walk is in `save`).
TEST_F(OnboardingOnScreen, EveryStepInEnglishShowsItsTextsWhole)
{
    // The default locale is shared by the whole process. The guard restores French even when an
    // ASSERT leaves the test early.
    const auto french = qScopeGuard([] {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        AppLanguage::updateTranslations();
    });
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppLanguage::updateTranslations();
    open();
    ASSERT_TRUE(waitUntil([&] { return sheet() != nullptr; }));
    // One pointer serves both schemes because the sheet never closes here: the last step is left
    // by going back, not with Return.
    OnboardingModel *model = sheet();
    ASSERT_TRUE(waitUntil([&] { return model->artworkLayer() == OnboardingModel::ArtworkLayer::Picture; }));
    for (const QString &scheme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        SCOPED_TRACE(scheme.toStdString());
        appearance->setSetting(scheme);
        spin(600ms);
        for (int step = 0; step < 4; ++step) {
            ASSERT_EQ(model->step(), step);
            save(QStringLiteral("en-%1-%2").arg(step + 1).arg(scheme));
            if (step < 3)
                key(Qt::Key_Return);
        }
        // Three steps back, from 3 to 0, so that the next scheme starts its walk at the welcome.
        for (int step = 3; step > 0; --step)
            model->back();
        ASSERT_TRUE(waitUntil([&] { return model->step() == 0; })) << model->step();
    }
}

TEST_F(OnboardingOnScreen, AfterAFailedCatalogueTheColumnShowsTheLantern)
{
    // Takes the place of the constructor's good reply, so it must come before `open()`. Only the
    // catalogue fails; the stills remain cached and served.
    server.reply(QStringLiteral("/v2/catalog.json"), {500, QByteArray("panne"), "text/plain"});
    open();
    ASSERT_TRUE(waitUntil([&] { return sheet() != nullptr; }));
    ASSERT_TRUE(app->catalog().lastError());
    for (const QString &scheme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        appearance->setSetting(scheme);
        EXPECT_EQ(sheet()->artworkLayer(), OnboardingModel::ArtworkLayer::Lantern);
        save(QStringLiteral("failed-%1").arg(scheme));
        // the column's middle is the gradient's dark blue, whatever the scheme
        const QImage shot = window->grabWindow();
        const QRect r = sheetRect();
        // Samples 20 device pixels inside the left edge, at half height: 260 below the top at a
        // ratio of 1. Lightness runs from 0 to 255, so under 60 is clearly dark.
        const QColor middle = shot.pixelColor(r.left() + 20, r.top() + r.height() / 2);
        EXPECT_LT(middle.lightness(), 60) << middle.name().toStdString();
    }
}
