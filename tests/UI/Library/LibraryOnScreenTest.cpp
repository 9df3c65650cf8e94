#include "UI/Library/ImportChooser.h"
#include "UI/Library/LibraryModel.h"
#include "Platform/Testing/TestFileChooser.h"

#include "WindowFixture.h"
#include "../TextFit.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Where the screenshots go: under the build folder named by the environment, or under the
// temporary folder when that is not set.
QString output()
{
    const QString folder = qEnvironmentVariable("MORIVANE_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/test-output/library");
    QDir().mkpath(folder);
    return folder;
}

// Makes the folder, not the file. The name may climb out with "..": the chooser test uses that to
// put a picture in the pictures folder.
QString incoming(const QString &name)
{
    const QString path = TestEnvironment::path(QStringLiteral("incoming/") + name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

// The format is given apart from the name, so a suffix in capitals does not decide how the file is
// encoded.
QString writePicture(const QString &name, QColor colour, QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = incoming(name);
    EXPECT_TRUE(image.save(path, format));
    return path;
}

// Makes one second of moving test pattern, 192 × 108 at 10 frames a second, so an ffmpeg program
// must be on the path. If it cannot start, the wait returns false, the exit code is not looked at
// and the test is marked as failed.
QString writeVideo(const QString &name)
{
    const QString path = incoming(name);
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                            "testsrc=s=192x108:r=10:d=1", "-c:v", "mpeg4", "-q:v", "3", path});
    EXPECT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
    return path;
}

// The library page of the real gallery window on the test display.
class LibraryOnScreen : public WindowFixture
{
protected:
    // The page is chosen before the window opens, so the gallery comes up on it. The fixed size
    // matters: the chooser test clicks and samples pixels at offsets from the window's centre. The
    // closing pause lets the page settle before a test acts on it.
    void SetUp() override
    {
        build();
        QObject::connect(&app->wallpaper(), &WallpaperService::noticeChanged, [this] {
            if (const auto notice = app->wallpaper().notice())
                notices << notice->text;
        });
        app->navigator().go(QStringLiteral("mine"));
        window = openGallery();
        ASSERT_NE(window, nullptr);
        window->resize(1180, 760);
        ASSERT_TRUE(waitUntil([&] { return page() != nullptr; }));
        spin(600ms);
    }

    // the user's pictures folder, as the desktop's user folders name it
    const QString pictures = [] {
        // A member initialiser, so it runs when the fixture is constructed, before SetUp() builds
        // the application: the file is in place by the time the application can look for it. The
        // folder is an absolute path in quotes, as the user-dirs format wants.
        const QString folder = TestEnvironment::path(QStringLiteral("Mes images"));
        QDir().mkpath(folder);
        QFile dirs(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs"));
        EXPECT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_PICTURES_DIR=\"" + folder.toUtf8() + "\"\n");
        return folder;
    }();

    QQuickItem *page() const { return item(QStringLiteral("libraryPage")); }
    // Looked up at each call and null while there is no page.
    LibraryModel *model() const { return page() ? page()->property("model").value<LibraryModel *>() : nullptr; }
    // Waits first so that running animations do not end up in the picture. A failed save counts as
    // a test failure, whatever the picture shows.
    void save(const QString &name)
    {
        spin(400ms);
        const QImage image = window->grabWindow();
        EXPECT_TRUE(image.save(output() + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    // Drags files from outside over the window, as a file manager does.
    void dragOver(const QList<QUrl> &urls, QPoint at)
    {
        // The data is a member because the events keep just a pointer to it, and the drop that
        // follows needs the same files. The move lands 4 pixels from the entry, so the page sees a
        // drag that travels.
        mime.setUrls(urls);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &enter);
        QDragMoveEvent move(at + QPoint(4, 4), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &move);
        spin(50ms);
    }
    // Call after dragOver() with the same point: it drops the files left in `mime` where the last
    // move ended. It does not wait, so the caller waits for the import.
    void dropHere(QPoint at)
    {
        QDropEvent drop(at + QPoint(4, 4), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window, &drop);
    }
    // Ends a drag without a drop, as when the pointer leaves the window.
    void leave()
    {
        QDragLeaveEvent leaving;
        QCoreApplication::sendEvent(window, &leaving);
        spin(50ms);
    }
    // The named item is a holder and its first child is the ring itself, so the child's visibility
    // is what counts. A missing item or child reads as not shown.
    bool ringShown(const QString &name) const
    {
        auto *ring = item(name);
        return ring && ring->childItems().value(0) && ring->childItems().value(0)->isVisible();
    }

    QQuickWindow *window = nullptr;
    QMimeData mime;
    QStringList notices;
};

} // namespace

TEST_F(LibraryOnScreen, FilesDroppedOnTheWindowBecomeTiles)
{
    ASSERT_NE(model(), nullptr);
    EXPECT_TRUE(model()->isEmpty());
    ASSERT_NE(item(QStringLiteral("libraryEmpty")), nullptr);
    EXPECT_TRUE(item(QStringLiteral("libraryEmpty"))->isVisible());
    save(QStringLiteral("mine-empty"));

    // A wide PNG, a tall JPEG with its name in capitals and a video: the three together cover both
    // picture formats, both orientations and the video path.
    const QList<QUrl> files = {QUrl::fromLocalFile(writePicture("aube.png", QColor(0xE0, 0x90, 0x60), {1600, 1000}, "png")),
                               QUrl::fromLocalFile(writePicture("FALAISE.JPG", QColor(0x40, 0x70, 0xA0), {900, 1400}, "jpeg")),
                               QUrl::fromLocalFile(writeVideo("vagues.mp4"))};
    const QPoint centre(window->width() / 2, window->height() / 2);
    dragOver(files, centre);
    // The empty page and the filled grid each have their own ring; this is the empty page's.
    EXPECT_TRUE(ringShown(QStringLiteral("emptyDropRing")));
    save(QStringLiteral("mine-empty-dragging"));
    dropHere(centre);
    // The count alone is not enough, as the import must also have ended. The long limit leaves
    // room for reading the video.
    ASSERT_TRUE(waitUntil([&] { return model()->count() == 3 && !model()->isImporting(); }, 30s));
    EXPECT_TRUE(notices.contains(QStringLiteral("3 ajoutés à Mes fonds."))) << notices.join(" | ").toStdString();
    EXPECT_FALSE(ringShown(QStringLiteral("emptyDropRing")));
    save(QStringLiteral("mine-filled"));
    // the page's texts whole and apart, in both schemes
    for (const QString &scheme : {QStringLiteral("dark"), QStringLiteral("light")}) {
        // Changing the stored setting restyles the open window, and the pause lets the new colours
        // settle before the texts are measured.
        defaults.set(QStringLiteral("appearance"), scheme);
        spin(600ms);
        // at the top, then scrolled down to the rows under the grid
        for (const bool bottom : {false, true}) {
            auto *grid = item(QStringLiteral("libraryGrid"));
            ASSERT_NE(grid, nullptr);
            // These are methods of the grid view, called by name because the test holds it as a
            // plain item. Rows below the grid are out of view until it is scrolled to its end.
            QMetaObject::invokeMethod(grid, bottom ? "positionViewAtEnd" : "positionViewAtBeginning");
            spin(300ms);
            const QStringList faults = TextFit::faults(window->contentItem(), {{"libraryTile", "a tile's name holds one line"}});
            EXPECT_TRUE(faults.isEmpty()) << scheme.toStdString() << '\n' << faults.join(u'\n').toStdString();
            // One picture per scheme, taken at the end of the list; the top is measured but not
            // saved here.
            if (bottom)
                save(QStringLiteral("mine-rules-") + scheme);
        }
    }

    // dragging again over the grid: the ring and the drop tile's accent
    dragOver({QUrl::fromLocalFile(incoming("aube.png"))}, centre);
    // With tiles present, the grid's ring answers instead of the empty page's.
    EXPECT_TRUE(ringShown(QStringLiteral("gridDropRing")));
    save(QStringLiteral("mine-filled-dragging"));
    // Left without a drop, so the ring has to go by the leave alone.
    leave();
    EXPECT_FALSE(ringShown(QStringLiteral("gridDropRing")));

    // plain text alone is not taken
    QMimeData text;
    // The text looks like a path but carries no address, so the page must not take it for a file.
    // It has its own mime data, and the event is sent by hand, because dragOver() would put
    // addresses in.
    text.setText(QStringLiteral("/etc/hostname"));
    QDragEnterEvent enter(centre, Qt::CopyAction, &text, Qt::LeftButton, {});
    QCoreApplication::sendEvent(window, &enter);
    spin(50ms);
    EXPECT_FALSE(ringShown(QStringLiteral("gridDropRing")));
    // Closes this drag too, while the local mime data it points to is still alive.
    QDragLeaveEvent leaving;
    QCoreApplication::sendEvent(window, &leaving);
}

TEST_F(LibraryOnScreen, TheOpenDialogAsksForSeveralFilesAndACancelSaysNothing)
{
    // The dialog is a property of the page and is reached as a plain object, its properties and
    // methods by name.
    auto *dialog = page()->property("fileDialog").value<QObject *>();
    ASSERT_NE(dialog, nullptr);
    // no chooser of the desktop here: the toolkit's dialog

    // cancelled
    QMetaObject::invokeMethod(page(), "importFiles");
    // The pauses let the dialog open before it is rejected, and let a notice appear, if there were
    // one, before its absence is checked.
    spin(300ms);
    QMetaObject::invokeMethod(dialog, "reject");
    spin(300ms);
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_TRUE(model()->isEmpty());

    // opened again: the dialog comes up with the import types and the
    // wording of the page, in the pictures folder
    QMetaObject::invokeMethod(page(), "importFiles");
    spin(300ms);
    EXPECT_TRUE(dialog->property("visible").toBool());
    save(QStringLiteral("import-dialog"));
    // The folder written to the user-dirs file by the fixture, so this also shows that the
    // desktop's setting is followed.
    EXPECT_EQ(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(pictures));
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Choisis des images ou des vidéos à ajouter à Mes fonds."));
    EXPECT_EQ(dialog->property("acceptLabel").toString(), QStringLiteral("Importer"));
    // 1 is the OpenFiles value of the toolkit's FileMode, read here as a plain number.
    EXPECT_EQ(dialog->property("fileMode").toInt(), 1) << "several files";
    QMetaObject::invokeMethod(dialog, "reject");
    spin(300ms);
    EXPECT_TRUE(notices.isEmpty());
}

// Where the desktop has a file chooser, importing asks it: in the pictures
// folder, for several files of the import types, over the window; what it
// gives is imported, a cancel says nothing, and a desktop without one gets
// the toolkit's dialog.
TEST_F(LibraryOnScreen, ImportingAsksTheDesktopsChooser)
{
    // The page's own import object is kept, and just the desktop chooser behind it is replaced, so
    // the rest of the path runs as in use.
    auto *import = qobject_cast<ImportChooser *>(page()->property("chooser").value<QObject *>());
    ASSERT_NE(import, nullptr);
    Platform::Testing::TestFileChooser chooser;
    import->setChooser(&chooser);
    auto *dialog = page()->property("fileDialog").value<QObject *>();
    using Outcome = Platform::FileChooser::Outcome;

    const QString picture = writePicture(QStringLiteral("plage.png"), QColor(40, 160, 200), {320, 200}, "PNG");
    // The answer is set before the import is asked for, as the request takes whatever answer is
    // standing.
    chooser.setAnswer({Outcome::chosen, {QUrl::fromLocalFile(picture)}});
    QMetaObject::invokeMethod(page(), "importFiles");
    ASSERT_TRUE(waitUntil([&] { return model()->count() == 1; }));
    ASSERT_EQ(chooser.requests().size(), 1);
    const auto request = chooser.requests().first();
    EXPECT_EQ(request.title, QStringLiteral("Choisis des images ou des vidéos à ajouter à Mes fonds."));
    EXPECT_EQ(request.acceptLabel, QStringLiteral("Importer"));
    EXPECT_EQ(request.folder, pictures);
    EXPECT_TRUE(request.multiple);
    // The desktop's dialogs name an X11 parent as "x11:" and the window's number in hexadecimal,
    // hence the base 16. It lets the chooser be placed over this window.
    EXPECT_EQ(request.parentWindow, QStringLiteral("x11:") + QString::number(window->winId(), 16));
    ASSERT_EQ(request.filters.size(), 1);
    EXPECT_EQ(request.filters.first().name, QStringLiteral("Images et vidéos"));
    // Patterns of this kind can be matched by case, so *.jpg and *.JPG must both be there for a
    // camera's PHOTO.JPG to be offered.
    for (const char *pattern : {"*.jpg", "*.JPG", "*.png", "*.heic", "*.mov"})
        EXPECT_TRUE(request.filters.first().patterns.contains(QLatin1String(pattern))) << pattern;
    // The desktop's chooser answered, so the toolkit's dialog must not open as well.
    EXPECT_FALSE(dialog->property("visible").toBool());

    chooser.setAnswer({Outcome::cancelled, {}});
    // The wait above ended on the tile count; this pause lets the import's notice arrive before
    // the notices are counted, or it would look like one caused by the cancel.
    spin(500ms);
    const auto said = notices.size();
    QMetaObject::invokeMethod(page(), "importFiles");
    spin(300ms);
    // Proves that the chooser was asked a second time, so the silence below comes from the cancel
    // and not from a request that was not made.
    EXPECT_EQ(chooser.requests().size(), 2);
    EXPECT_EQ(model()->count(), 1);
    EXPECT_EQ(notices.size(), said);
    EXPECT_FALSE(dialog->property("visible").toBool());

    // Unlike a cancel, this outcome must open the toolkit's dialog.
    chooser.setAnswer({Outcome::unavailable, {}});
    // Climbs from the incoming folder to the pictures folder beside it, before the dialog opens
    // there, so that the dialog has a row to choose.
    writePicture(QStringLiteral("../Mes images/dune.png"), QColor(200, 160, 90), {64, 48}, "PNG");
    QMetaObject::invokeMethod(page(), "importFiles");
    EXPECT_TRUE(waitUntil([&] { return dialog->property("visible").toBool(); }));
    EXPECT_EQ(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(pictures));
    // its file chosen: the row's words read on the row's tint
    spin(500ms);
    // At 1180 × 760 this is the point (490, 300), on the row of the one picture in the folder. A
    // change to the window's size or the dialog's layout moves the row away from it.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(window->width() / 2 - 100, window->height() / 2 - 80));
    save(QStringLiteral("import-dialog-chosen"));
    const QImage shown = window->grabWindow();
    // A patch of 60 × 24 pixels over the row's name, from (345, 280) at the fixture's size, left
    // of the click.
    const QRect name(window->width() / 2 - 245, window->height() / 2 - 100, 60, 24);
    // The letters cover few of the pixels, so an average would say little. The darkest grey stands
    // for the words and the lightest for the tint behind them, each starting from the opposite
    // extreme. QRect's right and bottom are its last pixels, hence <= in the loops.
    int darkest = 255, tint = 0;
    for (int y = name.top(); y <= name.bottom(); ++y) {
        for (int x = name.left(); x <= name.right(); ++x) {
            darkest = std::min(darkest, qGray(shown.pixel(x, y)));
            tint = std::max(tint, qGray(shown.pixel(x, y)));
        }
    }
    // The two limits together demand a gap of more than 140 grey levels between words and row:
    // pale words on the tint fail, and so does a dark row.
    EXPECT_GT(tint, 200) << "the chosen row's pale tint";
    EXPECT_LT(darkest, 60) << "the chosen row's name in dark words";
    QMetaObject::invokeMethod(dialog, "reject");
    spin(200ms);
}

namespace {

// Scene coordinates are the window's own, which is what the mouse clicks take. The item must not
// be null, so callers check first where it may be missing.
QPoint middleOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace

// "Retirer de mes fonds…" from either menu of a tile asks first: "Annuler"
// keeps the import, "Retirer" takes it away with its copy.
TEST_F(LibraryOnScreen, RemovingFromATileMenuAsksFirst)
{
    const QPoint centre(window->width() / 2, window->height() / 2);
    dragOver({QUrl::fromLocalFile(writePicture("aube.png", QColor(0xE0, 0x90, 0x60), {1600, 1000}, "png"))}, centre);
    dropHere(centre);
    ASSERT_TRUE(waitUntil([&] { return model()->count() == 1 && !model()->isImporting(); }, 30s));
    // Counts the folders under the imports folder, one for each import, so the test sees the copy
    // on disk and not just the model.
    const auto folders = [] {
        return QDir(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Morivane/mes-fonds"))
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
            .size();
    };
    ASSERT_EQ(folders(), 1);
    // Lets the new tile settle, since the clicks go to positions worked out once.
    spin(1s);
    auto *dialog = page()->property("removeDialog").value<QObject *>();
    ASSERT_NE(dialog, nullptr);

    // The cancelled pass has to come first, because the confirmed one removes the single tile.
    // Each pass also uses a different way into the menu.
    for (const bool confirming : {false, true}) {
        SCOPED_TRACE(confirming ? "context menu, confirmed" : "\"…\" menu, cancelled");
        auto *tile = item(QStringLiteral("libraryTile"));
        ASSERT_NE(tile, nullptr);
        // A right click on the card opens the context menu, a left click on the tile's button
        // opens the same menu.
        if (confirming)
            QTest::mouseClick(window, Qt::RightButton, {}, middleOf(tile->property("card").value<QQuickItem *>()));
        else
            QTest::mouseClick(window, Qt::LeftButton, {}, middleOf(find(tile, QStringLiteral("moreButton"))));
        // the one menu of the tile, made by the first click
        QObject *menu = tile->property("menu").value<QObject *>();
        ASSERT_NE(menu, nullptr);
        // `opened` turns true once the opening transition is over, so the entries no longer move
        // when they are clicked.
        ASSERT_TRUE(waitUntil([&] { return menu->property("opened").toBool(); }, 5s)) << "no menu";
        spin(300ms);
        const QStringList faults = TextFit::menuFaults(menu);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        save(confirming ? QStringLiteral("mine-tile-menu") : QStringLiteral("mine-tile-menu-more"));
        QQuickItem *remove = nullptr;
        // The entry is fetched by its place, the fourth. The name check after it catches a menu
        // whose order has changed, before the click lands on another entry.
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, remove), Q_ARG(int, 3));
        ASSERT_NE(remove, nullptr);
        ASSERT_EQ(remove->objectName(), QStringLiteral("removeItem"));
        QTest::mouseClick(window, Qt::LeftButton, {}, middleOf(remove));
        ASSERT_TRUE(waitUntil([&] { return dialog->property("opened").toBool(); }, 5s)) << "no confirmation";
        spin(300ms);
        EXPECT_TRUE(dialog->property("visible").toBool());
        save(confirming ? QStringLiteral("mine-remove-asked") : QStringLiteral("mine-remove-asked-more"));
        // Choosing the entry must do no more than ask: the copy is still there while the dialog is
        // open.
        EXPECT_EQ(folders(), 1) << "removed before the answer";

        // The answer is searched for within the dialog's own content, by the name of the button
        // for this pass.
        auto *content = dialog->property("contentItem").value<QQuickItem *>();
        auto *answer = find(content, confirming ? QStringLiteral("confirmRemove") : QStringLiteral("cancelRemove"));
        ASSERT_NE(answer, nullptr);
        QTest::mouseClick(window, Qt::LeftButton, {}, middleOf(answer));
        EXPECT_TRUE(waitUntil([&] { return !dialog->property("visible").toBool(); }, 5s));
        if (confirming) {
            // The model is emptied after the dialog closes, hence the wait. The folder is then
            // counted at once, so the copy must be gone by the time the tile is.
            EXPECT_TRUE(waitUntil([&] { return model()->isEmpty(); }, 10s));
            EXPECT_EQ(folders(), 0);
            EXPECT_TRUE(notices.contains(QStringLiteral("« aube » retiré de Mes fonds."))) << notices.join(" | ").toStdString();
        } else {
            // A cancel gives nothing to wait for, so a fixed pause leaves time for a mistaken
            // removal to show.
            spin(300ms);
            EXPECT_EQ(model()->count(), 1);
            EXPECT_EQ(folders(), 1);
        }
    }
}
