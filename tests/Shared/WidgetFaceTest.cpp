/*
 * Checks the one-word file that remembers which face the widget shows. Saving replaces the word,
 * and loading gives it back trimmed, or "play" when the file is missing, unreadable or too old.
 * The age comes from the file's modification time, so the tests set that time by hand after each
 * write.
 */
#include "Shared/WidgetFace.h"

#include "SharedTestFiles.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "Shared/SharedPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

QString faceFile()
{
    return WidgetFace::url()->toLocalFile();
}

// Puts `bytes` in the face file as if written `age` seconds before `now`.
void writeFace(const QByteArray &bytes, SharedDate now, double age)
{
    // The write comes first, since it would reset the times set below. A negative age puts the
    // file in the future.
    SharedTestFiles::write(faceFile(), bytes);
    const double written = now.seconds - age + SharedDate::referenceFrom1970;
    const double whole = std::floor(written);
    // Splits the Unix time into whole seconds and nanoseconds: 1710072000.25 becomes 1710072000
    // and 250000000. Using floor keeps the second part from going negative, which utimensat would
    // reject.
    const struct timespec time{time_t(whole), long((written - whole) * 1e9)};
    const struct timespec times[2] = {time, time};
    ::utimensat(AT_FDCWD, QFile::encodeName(faceFile()).constData(), times, 0);
}

} // namespace

TEST(WidgetFace, SaveWritesTheWordAloneInAPrivateFile)
{
    EXPECT_EQ(WidgetFace::url(), QUrl::fromLocalFile(SharedPaths::container() + QStringLiteral("/widget-face.txt")));
    WidgetFace::save(QStringLiteral("sounds"));
    EXPECT_EQ(SharedTestFiles::read(faceFile()), "sounds");
    EXPECT_EQ(SharedTestFiles::mode(faceFile()), 0600u);
    WidgetFace::save(QStringLiteral("n’importe"));
    EXPECT_EQ(SharedTestFiles::read(faceFile()), QStringLiteral("n’importe").toUtf8());
}

TEST(WidgetFace, LoadFallsBackToPlayForNothingReadableOrAStaleFace)
{
    // Taken once and used for both the file times and the load, so the ages are exact however
    // slowly the cases run.
    const auto now = SharedDate::fromSystemTime(std::chrono::system_clock::now());
    EXPECT_EQ(WidgetFace::load(now), QStringLiteral("play")); // no file yet

    struct Case
    {
        QByteArray content;
        double age;
        const char *expected;
    };
    // The limit lies at five minutes: 299 s is fresh, 300.5 s is stale. The word is not checked
    // against a list, so an unknown one comes back as it is while fresh. Blank content and invalid
    // UTF-8 fall back even when just written.
    const std::vector<Case> cases{
        {"sounds\n", 10, "sounds"},
        {" \ttimer\r\n", 10, "timer"},
        {"timer", 299, "timer"},
        {"timer", 301, "play"},
        {"sounds", 300.5, "play"},
        {"sounds", -60, "sounds"}, // written "in the future" by a clock ahead
        {"play", 1e6, "play"},
        {"   \n", 1, "play"},
        {"", 1, "play"},
        {"bizarre", 60, "bizarre"}, // shown as the playback face by the widget
        {"bizarre", 400, "play"},
        {"\xff\xfe sounds", 1, "play"}, // not UTF-8
    };
    for (const auto &c : cases) {
        writeFace(c.content, now, c.age);
        EXPECT_EQ(WidgetFace::load(now), QString::fromUtf8(c.expected))
            << c.content.toStdString() << " written " << c.age << " s ago";
    }
}

TEST(WidgetFace, OnlyARegularFileOfReasonableSizeIsRead)
{
    const auto now = SharedDate::fromSystemTime(std::chrono::system_clock::now());
    const auto outside = TestEnvironment::path("outside.txt");
    SharedTestFiles::write(outside, "sounds");
    // The container must exist before a link can be made inside it.
    ASSERT_EQ(SharedPaths::ensurePrivateFolder(SharedPaths::container()), std::nullopt);
    ASSERT_TRUE(QFile::link(outside, faceFile()));
    EXPECT_EQ(WidgetFace::load(now), QStringLiteral("play"));

    // Removes the link, not its target; left in place, the next write could go through it.
    QFile::remove(faceFile());
    // Trimmed, this would be a fresh and valid "sounds", so the size alone makes it fall back.
    writeFace("sounds" + QByteArray(100 * 1024, ' '), now, 1);
    EXPECT_EQ(WidgetFace::load(now), QStringLiteral("play"));
}
