#include "Linux/GSettingsDesktopPictures.h"

#include "ChildProgram.h"
#include "DesktopPictureCalls.h"
#include "MainThreadWatch.h"
#include "TestEnvironment.h"
#include "TestPictures.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Platform;
using Flavor = GSettingsDesktopPictures::Flavor;

namespace {

// The real gsettings program on its keyfile backend, in the test's own
// configuration folder: what the desktop would read.
class GSettingsDesktopPicturesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Child processes inherit the variable, so the code under test and the helpers below work
        // on the same keyfile and leave the user's own settings alone.
        m_previousBackend = qgetenv("GSETTINGS_BACKEND");
        qputenv("GSETTINGS_BACKEND", "keyfile");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the program.
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("gsettings")).isEmpty());
        // Two displays of 320×180 side by side make a composed picture of 640×180, with the middle
        // of the left one at x = 160 and of the right one at x = 480.
        m_layout = {display(QStringLiteral("LEFT"), {0, 0, 320, 180}), display(QStringLiteral("RIGHT"), {320, 0, 320, 180})};
    }
    void TearDown() override { qputenv("GSETTINGS_BACKEND", m_previousBackend); }

    static DisplayInfo display(const QString &name, QRect geometry)
    {
        DisplayInfo d;
        d.name = name;
        d.geometry = geometry;
        return d;
    }

    GSettingsDesktopPictures::Layout layout()
    {
        // m_layout is read when the function is called, not when it is handed over, so a test can
        // move a display under a living object. The function holds this and must not outlive the
        // fixture.
        return [this] { return m_layout; };
    }

    // Starts a gsettings process of its own, so the answer is what is stored and not what the
    // object under test remembers. Output that is no quoted string comes back as an empty one.
    static QString get(const QString &schema, const QString &key)
    {
        const auto answer = ChildProgram::run(QStringLiteral("gsettings"), {QStringLiteral("get"), schema, key}, 15000);
        return GSettingsDesktopPictures::parseGVariantString(QString::fromUtf8(answer.out)).value_or(QString());
    }
    // gsettings parses the value as GVariant text, hence the quoting. A failed ASSERT leaves only
    // this helper: the test is marked as failed, but its body runs on.
    static void userSets(const QString &schema, const QString &key, const QString &value)
    {
        const auto answer = ChildProgram::run(
            QStringLiteral("gsettings"), {QStringLiteral("set"), schema, key, GSettingsDesktopPictures::gvariantString(value)}, 15000);
        ASSERT_TRUE(answer.ok()) << answer.err.toStdString();
    }

    static QString picture(const QString &name, QColor colour)
    {
        return TestPictures::save(TestPictures::solid(colour), TestEnvironment::path(name));
    }
    static QUrl url(const QString &path) { return QUrl::fromLocalFile(path); }
    // Each desktop has a folder of its own for the files made for it, so a leftover shows as a
    // folder that is not empty.
    static QString pictureFolder(const QString &desktop)
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Morivane/desktop-pictures/")
            + desktop;
    }

    QList<DisplayInfo> m_layout;

private:
    QByteArray m_previousBackend;
};

// Background and lock screen use the same key names, picture-uri and picture-options, in two
// schemas; the dark style is a further key of the first.
const QString kBackground = QStringLiteral("org.gnome.desktop.background");
const QString kLock = QStringLiteral("org.gnome.desktop.screensaver");

} // namespace

TEST_F(GSettingsDesktopPicturesTest, DisplaysWithDifferentPicturesShareOneComposedPictureSpannedAcrossThem)
{
    const auto a = picture(QStringLiteral("a.png"), Qt::red);
    const auto b = picture(QStringLiteral("b.png"), Qt::blue);
    const auto before = picture(QStringLiteral("before.png"), Qt::green);
    userSets(kBackground, QStringLiteral("picture-uri"), url(before).toString());

    GSettingsDesktopPictures pictures(Flavor::Gnome, layout());
    const auto left = m_layout.at(0);
    const auto right = m_layout.at(1);
    // Nothing has been set through the object yet, so it must answer with the picture the key
    // already names.
    ASSERT_EQ(current(pictures, left), url(before));

    QString error;
    ASSERT_TRUE(set(pictures, url(a), left, &error)) << qPrintable(error);
    // Kept for the second set, after which the key must name another file and this one must be
    // gone.
    const auto firstComposite = get(kBackground, QStringLiteral("picture-uri"));
    EXPECT_EQ(get(kBackground, QStringLiteral("picture-options")), QStringLiteral("spanned"));
    // the right display keeps the picture it had
    EXPECT_EQ(current(pictures, left), url(a));
    EXPECT_EQ(current(pictures, right), url(before));

    ASSERT_TRUE(set(pictures, url(b), right, &error)) << qPrintable(error);
    const auto composite = get(kBackground, QStringLiteral("picture-uri"));
    EXPECT_NE(composite, firstComposite) << "the desktop ignores a picture under the same name";
    EXPECT_FALSE(QFileInfo::exists(QUrl(firstComposite).toLocalFile())) << "the old composed picture is left behind";
    // dark style and lock screen show the same
    EXPECT_EQ(get(kBackground, QStringLiteral("picture-uri-dark")), composite);
    EXPECT_EQ(get(kLock, QStringLiteral("picture-uri")), composite);
    EXPECT_EQ(get(kLock, QStringLiteral("picture-options")), QStringLiteral("spanned"));

    const QImage shown(QUrl(composite).toLocalFile());
    ASSERT_EQ(shown.size(), QSize(640, 180));
    // Each sample is the middle of one display: x = 160 within 0 to 319, x = 480 within 320 to
    // 639.
    EXPECT_TRUE(TestPictures::near(shown.pixelColor(160, 90), Qt::red));
    EXPECT_TRUE(TestPictures::near(shown.pixelColor(480, 90), Qt::blue));
    EXPECT_EQ(current(pictures, left), url(a));
    EXPECT_EQ(current(pictures, right), url(b));

    // the same picture everywhere: the file itself, zoomed, and nothing composed is kept
    ASSERT_TRUE(set(pictures, url(b), left, &error)) << qPrintable(error);
    // The key holds the URI percent-encoded, so the expected text has to be encoded the same way.
    EXPECT_EQ(get(kBackground, QStringLiteral("picture-uri")), url(b).toString(QUrl::FullyEncoded));
    EXPECT_EQ(get(kBackground, QStringLiteral("picture-options")), QStringLiteral("zoom"));
    EXPECT_EQ(get(kLock, QStringLiteral("picture-uri")), url(b).toString(QUrl::FullyEncoded));
    // With the source file itself in the keys, no composed image is in use and the folder must be
    // empty again.
    EXPECT_TRUE(QDir(pictureFolder(QStringLiteral("gnome"))).isEmpty());
    EXPECT_EQ(current(pictures, left), url(b));
    EXPECT_EQ(current(pictures, right), url(b));
}

TEST_F(GSettingsDesktopPicturesTest, ComposedPictureIsNoLongerClaimedWhenTheDisplaysMoveOrTheUserChangesIt)
{
    const auto a = picture(QStringLiteral("a.png"), Qt::red);
    const auto b = picture(QStringLiteral("b.png"), Qt::blue);
    GSettingsDesktopPictures pictures(Flavor::Gnome, layout());
    QString error;
    ASSERT_TRUE(set(pictures, url(a), m_layout.at(0), &error)) << qPrintable(error);
    ASSERT_TRUE(set(pictures, url(b), m_layout.at(1), &error)) << qPrintable(error);
    ASSERT_EQ(current(pictures, m_layout.at(0)), url(a));

    // the right display now sits below: the composed picture no longer fits
    m_layout[1].geometry = QRect(0, 180, 320, 180);
    // The image was composed for 640×180 and no longer matches the layout, so there is no answer
    // for either display, not even for the one that stayed in place.
    EXPECT_EQ(current(pictures, m_layout.at(0)), std::nullopt);
    EXPECT_EQ(current(pictures, m_layout.at(1)), std::nullopt);
    ASSERT_TRUE(set(pictures, url(a), m_layout.at(0), &error)) << qPrintable(error);
    // Stacked displays: 320 wide and 180 + 180 = 360 high.
    EXPECT_EQ(QImage(QUrl(get(kBackground, QStringLiteral("picture-uri"))).toLocalFile()).size(), QSize(320, 360));
    // b comes back although current() had no answer for this display a moment ago, so the choice
    // for each display must be remembered even while the composed picture does not fit.
    EXPECT_EQ(current(pictures, m_layout.at(1)), url(b));

    // the user picks another picture in the desktop's settings
    const auto theirs = picture(QStringLiteral("theirs.png"), Qt::yellow);
    userSets(kBackground, QStringLiteral("picture-uri"), url(theirs).toString());
    // The key names a file that was not set through the object, so the remembered choices no
    // longer count and both displays answer with the user's picture.
    EXPECT_EQ(current(pictures, m_layout.at(0)), url(theirs));
    EXPECT_EQ(current(pictures, m_layout.at(1)), url(theirs));
}

TEST_F(GSettingsDesktopPicturesTest, EachDesktopKeepsThePictureUnderItsOwnKeys)
{
    struct Case
    {
        Flavor flavor;
        const char *schema;
        const char *key;
        // True where the key takes a plain file path, false where it takes a file URI.
        bool path;
        const char *folder;
    };
    const Case cases[] = {
        {Flavor::Gnome, "org.gnome.desktop.background", "picture-uri", false, "gnome"},
        {Flavor::Cinnamon, "org.cinnamon.desktop.background", "picture-uri", false, "cinnamon"},
        {Flavor::Mate, "org.mate.background", "picture-filename", true, "mate"},
    };
    // With a single display there is nothing to compose, so each case shows how the file itself is
    // written to the key.
    m_layout = {display(QStringLiteral("DP-1"), {0, 0, 320, 180})};
    for (const auto &c : cases) {
        const auto schema = QString::fromLatin1(c.schema);
        const auto key = QString::fromLatin1(c.key);
        // Brings a path into the form the key holds. The accents, space and apostrophe in the file
        // names below make the difference between path and encoded URI count.
        const auto value = [&](const QString &path) { return c.path ? path : url(path).toString(QUrl::FullyEncoded); };
        // a name that must survive quoting
        const auto still = picture(QStringLiteral("l'aube d'été.png"), Qt::red);
        const auto heic = TestPictures::heic(TestPictures::solid(Qt::blue), TestEnvironment::path(QStringLiteral("série.heic")));
        ASSERT_FALSE(heic.isEmpty());
        GSettingsDesktopPictures pictures(c.flavor, layout());
        QString error;

        ASSERT_TRUE(set(pictures, url(still), m_layout.at(0), &error)) << c.schema << qPrintable(error);
        EXPECT_EQ(get(schema, key), value(still)) << c.schema;
        EXPECT_EQ(get(schema, QStringLiteral("picture-options")), QStringLiteral("zoom")) << c.schema;
        EXPECT_EQ(current(pictures, m_layout.at(0)), url(still)) << c.schema;

        // desktops cannot read HEIC: they get a decoded copy, and it is answered as the HEIC
        ASSERT_TRUE(set(pictures, url(heic), m_layout.at(0), &error)) << c.schema << qPrintable(error);
        const auto shown = get(schema, key);
        // Reduces both forms to a local path, so that the folder, the pixels and the later removal
        // are checked alike for each desktop.
        const auto shownPath = c.path ? shown : QUrl(shown).toLocalFile();
        EXPECT_TRUE(shownPath.startsWith(pictureFolder(QString::fromLatin1(c.folder)))) << qPrintable(shown);
        EXPECT_TRUE(TestPictures::near(QImage(shownPath).pixelColor(10, 10), Qt::blue)) << c.schema;
        EXPECT_EQ(current(pictures, m_layout.at(0)), url(heic)) << c.schema;

        // the user set the very file by hand: our update gets a name of its own
        userSets(schema, key, value(still));
        // The key already holds this very file, so writing it again would change nothing. The new
        // name must still show the red picture, and current() must still answer with the original.
        ASSERT_TRUE(set(pictures, url(still), m_layout.at(0), &error)) << c.schema << qPrintable(error);
        const auto renamed = c.path ? get(schema, key) : QUrl(get(schema, key)).toLocalFile();
        EXPECT_NE(renamed, still) << c.schema;
        EXPECT_TRUE(TestPictures::near(QImage(renamed).pixelColor(10, 10), Qt::red)) << c.schema;
        EXPECT_EQ(current(pictures, m_layout.at(0)), url(still)) << c.schema;
        // shownPath is the copy decoded from the HEIC; the keys have moved on to another file, so
        // it has to be deleted.
        EXPECT_FALSE(QFileInfo::exists(shownPath)) << "the decoded copy is left behind";
    }
}

// Distributions give GNOME an XML slideshow as its picture (several sizes of
// one still, or stills timed through the day); the user's earlier picture
// must come back on each display in turn, and never as black.
TEST_F(GSettingsDesktopPicturesTest, ASlideshowSharesTheDesktopThroughItsStillAndComesBackOnEachDisplay)
{
    // The colours tell which still was drawn: yellow for 640×360, green for the larger 1920×1080.
    const auto small = picture(QStringLiteral("theme-640.png"), Qt::yellow);
    const auto large = picture(QStringLiteral("theme-1920.png"), Qt::green);
    const auto slideshow = TestEnvironment::path(QStringLiteral("theme.xml"));
    {
        // The block ends the life of the QFile, which flushes and closes it before anything reads
        // the slideshow.
        QFile xml(slideshow);
        ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
        xml.write(QStringLiteral("<background><static><duration>8640000.0</duration><file>"
                                 "<size width=\"640\" height=\"360\">%1</size>"
                                 "<size width=\"1920\" height=\"1080\">%2</size>"
                                 "</file></static></background>\n")
                      .arg(small, large)
                      .toUtf8());
    }
    userSets(kBackground, QStringLiteral("picture-uri"), url(slideshow).toString());
    const auto a = picture(QStringLiteral("a.png"), Qt::red);
    GSettingsDesktopPictures pictures(Flavor::Gnome, layout());
    const auto left = m_layout.at(0);
    const auto right = m_layout.at(1);
    QString error;

    // one display takes the scene: the other keeps the slideshow's largest still
    ASSERT_TRUE(set(pictures, url(a), left, &error)) << qPrintable(error);
    QImage shown(QUrl(get(kBackground, QStringLiteral("picture-uri"))).toLocalFile());
    ASSERT_EQ(shown.size(), QSize(640, 180));
    EXPECT_TRUE(TestPictures::near(shown.pixelColor(160, 90), Qt::red));
    EXPECT_TRUE(TestPictures::near(shown.pixelColor(480, 90), Qt::green)) << qPrintable(shown.pixelColor(480, 90).name());
    // The still is only what gets drawn; the display must go on answering with the slideshow, or
    // the user's earlier picture could not be restored from that answer.
    EXPECT_EQ(current(pictures, right), url(slideshow));
    // Both displays now have a.png, so the slideshow is off the desktop entirely and the steps
    // below have to bring it back from its URL.
    ASSERT_TRUE(set(pictures, url(a), right, &error)) << qPrintable(error);

    // the earlier picture back, one display after the other
    ASSERT_TRUE(set(pictures, url(slideshow), left, &error)) << qPrintable(error);
    shown = QImage(QUrl(get(kBackground, QStringLiteral("picture-uri"))).toLocalFile());
    ASSERT_EQ(shown.size(), QSize(640, 180));
    EXPECT_TRUE(TestPictures::near(shown.pixelColor(160, 90), Qt::green));
    EXPECT_TRUE(TestPictures::near(shown.pixelColor(480, 90), Qt::red));
    EXPECT_EQ(current(pictures, left), url(slideshow));
    ASSERT_TRUE(set(pictures, url(slideshow), right, &error)) << qPrintable(error);
    // Once both displays have the slideshow, the key names the XML itself and no longer a composed
    // image with one still.
    EXPECT_EQ(get(kBackground, QStringLiteral("picture-uri")), url(slideshow).toString(QUrl::FullyEncoded));
    EXPECT_EQ(get(kBackground, QStringLiteral("picture-options")), QStringLiteral("zoom"));
    EXPECT_EQ(current(pictures, right), url(slideshow));

    // a slideshow without a still to draw cannot share the desktop
    const auto empty = TestEnvironment::path(QStringLiteral("empty.xml"));
    {
        QFile xml(empty);
        ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
        xml.write("<background><starttime><year>2024</year></starttime></background>\n");
    }
    // Puts a different picture on the right, so the next slideshow would have to be drawn into a
    // composed image, and it names no file to draw.
    ASSERT_TRUE(set(pictures, url(a), right, &error)) << qPrintable(error);
    error.clear();
    EXPECT_FALSE(set(pictures, url(empty), left, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(GSettingsDesktopPicturesTest, APictureThatCannotBeShownFailsAndLeavesTheDesktopAsItWas)
{
    const auto before = picture(QStringLiteral("before.png"), Qt::green);
    userSets(kBackground, QStringLiteral("picture-uri"), url(before).toString());
    GSettingsDesktopPictures pictures(Flavor::Gnome, layout());
    struct Case
    {
        const char *what;
        QUrl file;
    };
    const Case cases[] = {
        {"missing", url(TestEnvironment::path(QStringLiteral("gone.jpg")))},
        {"corrupt", url(TestPictures::corrupt(TestEnvironment::path(QStringLiteral("broken.jpg"))))},
        {"corrupt HEIC", url(TestPictures::corrupt(TestEnvironment::path(QStringLiteral("broken.heic"))))},
        {"not a file", QUrl(QStringLiteral("https://example.org/a.jpg"))},
    };
    for (const auto &c : cases) {
        // Each file is tried on each display, eight refusals in all. The key must keep exactly the
        // text the user wrote, and current() must still answer with that picture.
        for (const auto &d : m_layout) {
            QString error;
            EXPECT_FALSE(set(pictures, c.file, d, &error)) << c.what;
            EXPECT_FALSE(error.isEmpty()) << c.what;
            EXPECT_EQ(get(kBackground, QStringLiteral("picture-uri")), url(before).toString()) << c.what;
            EXPECT_EQ(current(pictures, d), url(before)) << c.what;
        }
    }
    // Refused pictures may leave no composed or decoded file behind.
    EXPECT_TRUE(QDir(pictureFolder(QStringLiteral("gnome"))).isEmpty());
}

TEST_F(GSettingsDesktopPicturesTest, ASlowGSettingsNeverHoldsUpTheMainThread)
{
    using namespace std::chrono_literals;
    // a gsettings that takes its time, first on the path
    const auto bin = TestEnvironment::path(QStringLiteral("slow-bin"));
    QDir().mkpath(bin);
    // Writes a script that sleeps and then passes its arguments on to the real program, so answers
    // are right but late. The absolute path keeps the script from finding itself on PATH. A later
    // call replaces it with a slower one.
    const auto slow = [&](const char *seconds) {
        QFile program(bin + QStringLiteral("/gsettings"));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly | QIODevice::Truncate));
        program.write(QByteArray("#!/bin/sh\nsleep ") + seconds + "\nexec /usr/bin/gsettings \"$@\"\n");
        // Closed before the first use, so the script is completely written and no longer open for
        // writing when it is run.
        program.close();
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    slow("0.4");
    const auto path = qgetenv("PATH");
    // The folder goes in front, so a lookup by name finds the slow script before the real program.
    qputenv("PATH", QFile::encodeName(bin) + ':' + path);
    // A failed ASSERT returns from the test body at once; the guard restores PATH on that way out
    // too, so later tests do not run the slow script.
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });

    // large displays with different pictures: a large picture composed across them
    m_layout = {display(QStringLiteral("LEFT"), {0, 0, 2560, 1440}), display(QStringLiteral("RIGHT"), {2560, 0, 2560, 1440})};
    // 3000×2000 pixels have to be decoded, scaled and drawn into an image of 5120×1440, so the
    // picture work could hold up the thread as well as the program.
    const auto a = TestPictures::save(TestPictures::solid(Qt::red, {3000, 2000}), TestEnvironment::path(QStringLiteral("grand.png")));
    const auto before = picture(QStringLiteral("before.png"), Qt::green);
    userSets(kBackground, QStringLiteral("picture-uri"), url(before).toString());
    GSettingsDesktopPictures pictures(Flavor::Gnome, layout());
    {
        MainThreadWatch watch;
        QString error;
        ASSERT_TRUE(set(pictures, url(a), m_layout.at(0), &error)) << qPrintable(error);
        // Proves that the delay was really met: 2.9 s is more than seven sleeps of 0.4 s, so the
        // gap check is not passed by a quick run. Both figures are read before the get() calls,
        // which wait for the slow program themselves.
        EXPECT_GE(watch.watched(), 2900ms);
        EXPECT_LT(watch.longestGap(), MainThreadWatch::kHeldUp);
        EXPECT_EQ(get(kBackground, QStringLiteral("picture-options")), QStringLiteral("spanned"));
        // Two displays of 2560×1440 side by side, so the large image was indeed composed.
        EXPECT_EQ(QImage(QUrl(get(kBackground, QStringLiteral("picture-uri"))).toLocalFile()).size(), QSize(5120, 1440));
    }

    // a program that answers after 3 s, a time-out of 1 s: refused with the time-out
    slow("3");
    // With 1 s allowed, a program that sleeps for 3 s is cut off before it answers, so the refusal
    // must come from the time-out.
    pictures.setTimeout(1s);
    MainThreadWatch watch;
    QString error;
    EXPECT_FALSE(set(pictures, url(before), m_layout.at(1), &error));
    // The reason is matched by its French wording, so a change to that message has to be made here
    // too.
    EXPECT_TRUE(error.contains(QStringLiteral("gsettings ne répond pas"))) << qPrintable(error);
    // The thread must keep turning while a time-out runs down, not just while a call succeeds.
    EXPECT_LT(watch.longestGap(), MainThreadWatch::kHeldUp);
}

TEST(GVariantText, QuotesAndReadsBackAnyText)
{
    // Each text must survive quoting and reading: a single quote, a backslash with double quotes,
    // a line break with accents, and the empty text, which must come back as an empty string and
    // not as nullopt.
    for (const QString &text : {QStringLiteral("file:///home/a/l'aube.png"), QStringLiteral("back\\slash \"quoted\""),
                               QStringLiteral("été\nligne"), QString()}) {
        EXPECT_EQ(GSettingsDesktopPictures::parseGVariantString(GSettingsDesktopPictures::gvariantString(text)), text);
    }
    // gsettings prints with double quotes when the text holds a single quote
    EXPECT_EQ(GSettingsDesktopPictures::parseGVariantString(QStringLiteral("\"file:///a'b.png\"\n")),
              QStringLiteral("file:///a'b.png"));
    EXPECT_EQ(GSettingsDesktopPictures::parseGVariantString(QStringLiteral("'\\u00e9t\\u00e9'")), QStringLiteral("été"));
    // Text without quotes is refused, not passed through; get() turns this nullopt into an empty
    // string.
    EXPECT_EQ(GSettingsDesktopPictures::parseGVariantString(QStringLiteral("nothing quoted")), std::nullopt);
}
