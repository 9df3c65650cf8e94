/*
 * Checks the thumbnail loader against local files and the fixture's server, then the function that
 * decides what a key press does. The loader tests set a URL and wait for the outcome to settle,
 * because loading goes on while the event loop spins. What they pin down is which picture stays
 * when a load fails or is overtaken. The key test needs no loader: it hands plain structs to
 * PieceKeys::decide.
 */
#include "SceneFixture.h"

#include "UI/Scene/MomentThumbLoader.h"
#include "UI/Scene/PieceKeys.h"

using namespace std::chrono_literals;

class MomentThumbTest : public SceneFixture
{
protected:
    MomentThumbTest()
    {
        // Catalogue, size and activation come before a test gives its URL, so setUrl is then
        // enough to start a load.
        thumb.setCatalog(&catalog);
        thumb.setMaxPixels(40);
        thumb.setActive(true);
    }

    QColor colour() const
    {
        const QImage image = thumb.image();
        // The centre pixel stands for the whole picture; a null image gives an invalid QColor,
        // since it has no pixel to read.
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    }

    MomentThumbLoader thumb;
};

TEST_F(MomentThumbTest, AMissingLocalFileKeepsThePlaceholderAndFetchesNothing)
{
    thumb.setUrl(QUrl::fromLocalFile(TestEnvironment::path(QStringLiteral("absent.jpg"))));
    await(thumb.load());
    EXPECT_FALSE(thumb.hasImage());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(MomentThumbTest, ARemoteFileShowsOnceFetchedAtTheSizeAsked)
{
    const QUrl file = cacheFile(QStringLiteral("scenes/t/aube.jpg"));
    // The longer side is brought down to 40: 400 x 200 scaled by 0.1 gives 40 x 20.
    serveRemote(file, pictureBytes(Qt::red, {400, 200}));
    thumb.setUrl(file);
    ASSERT_TRUE(waitUntil([&] { return thumb.hasImage(); }));
    EXPECT_EQ(requestsFor(file), 1);
    EXPECT_EQ(thumb.image().size(), QSize(40, 20));
    EXPECT_TRUE(closeTo(colour(), Qt::red));
}

TEST_F(MomentThumbTest, AnUndecodableFileKeepsThePreviousPicture)
{
    thumb.setUrl(picture(QStringLiteral("t/bleu.png"), Qt::blue));
    // Without this wait there might be no earlier picture for the broken file to leave in place.
    ASSERT_TRUE(waitUntil([&] { return thumb.hasImage(); }));
    const QString broken = TestEnvironment::path(QStringLiteral("casse.jpg"));
    writeFile(broken, QByteArray("pas une image"));
    thumb.setUrl(QUrl::fromLocalFile(broken));
    await(thumb.load());
    EXPECT_TRUE(closeTo(colour(), Qt::blue));
}

TEST_F(MomentThumbTest, ANewerFileDropsTheOlderResult)
{
    const QUrl slow = cacheFile(QStringLiteral("scenes/t/lent.jpg"));
    serveRemote(slow, pictureBytes(Qt::red));
    thumb.setUrl(slow); // its download starts
    thumb.setUrl(picture(QStringLiteral("t/vert.png"), Qt::green));
    // Once the slow file is on disk its late result can arrive, and the 200 ms below give a wrong
    // red picture time to show.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(slow.toLocalFile()); }));
    ASSERT_TRUE(waitUntil([&] { return thumb.hasImage(); }));
    spin(200ms);
    EXPECT_TRUE(closeTo(colour(), Qt::green));

    // the same file at another size loads again
    thumb.setMaxPixels(20);
    ASSERT_TRUE(waitUntil([&] { return thumb.image().width() == 20; }));
}

TEST(PieceKeysTest, WhichPressesThePageTakes)
{
    using Action = PieceKeys::Action;
    const auto press = [](int key, Qt::KeyboardModifiers modifiers = {}) {
        PieceKeys::Press p;
        p.key = key;
        p.modifiers = modifiers;
        // The defaults describe a page on which both arrows act, so a row that expects Pass owes
        // it to its own change.
        p.galleryWindow = true;
        p.hasNext = true;
        p.hasPrevious = true;
        return p;
    };
    struct Row
    {
        const char *what;
        PieceKeys::Press press;
        Action action;
    };
    auto otherWindow = press(Qt::Key_Right);
    otherWindow.galleryWindow = false;
    auto dialog = press(Qt::Key_Right);
    dialog.modalOpen = true;
    auto typing = press(Qt::Key_Space);
    typing.editingText = true;
    auto single = press(Qt::Key_Right);
    single.hasNext = single.hasPrevious = false;
    auto singleLeft = single;
    singleLeft.key = Qt::Key_Left;
    // Shift and the keypad flag leave an arrow its meaning, while Ctrl, Alt and Meta turn it into
    // Pass.
    const Row rows[] = {
        {"right", press(Qt::Key_Right), Action::Next},
        {"left", press(Qt::Key_Left), Action::Previous},
        {"shift right", press(Qt::Key_Right, Qt::ShiftModifier), Action::Next},
        {"keypad right", press(Qt::Key_Right, Qt::KeypadModifier), Action::Next},
        {"ctrl right", press(Qt::Key_Right, Qt::ControlModifier), Action::Pass},
        {"alt left", press(Qt::Key_Left, Qt::AltModifier), Action::Pass},
        {"meta right", press(Qt::Key_Right, Qt::MetaModifier), Action::Pass},
        {"space", press(Qt::Key_Space), Action::ToggleFullFrame},
        {"shift space", press(Qt::Key_Space, Qt::ShiftModifier), Action::ToggleFullFrame},
        {"escape", press(Qt::Key_Escape), Action::Pass},
        {"letter", press(Qt::Key_A), Action::Pass},
        {"another window", otherWindow, Action::Pass},
        {"dialog open", dialog, Action::Pass},
        {"typing", typing, Action::Pass},
        {"one moment right", single, Action::Pass},
        {"one moment left", singleLeft, Action::Pass},
    };
    for (const auto &row : rows)
        EXPECT_EQ(PieceKeys::decide(row.press), row.action) << row.what;
}
