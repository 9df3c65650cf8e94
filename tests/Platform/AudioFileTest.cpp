#include "Platform/AudioFile.h"

#include "SoundFixtures.h"
#include "TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>

using Platform::AudioFile;

namespace {

const QString kTone = QStringLiteral("0.5*cos(2*PI*441*t)");

// a sound file made by ffmpeg: its name and encoding arguments
struct Case
{
    const char *name;
    QStringList encoding;
};

TEST(AudioFile, TheExpectedContainersDecodeToTheirStatedLengthInFloatStereo)
{
    const QList<Case> cases{
        {"tone.wav", {}},
        {"tone.m4a", {QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("192k")}},
        {"tone.mp4", {QStringLiteral("-c:a"), QStringLiteral("aac")}},
        {"tone.mp3", {QStringLiteral("-c:a"), QStringLiteral("libmp3lame")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = TestEnvironment::path(QString::fromLatin1(c.name));
        ASSERT_EQ(makeSound(path, kTone, 1.0, c.encoding), QString());
        QString error;
        auto file = AudioFile::open(path, &error);
        ASSERT_TRUE(file) << error.toStdString();
        const auto samples = file->readAll();
        // AAC: the priming is gone and the padding cut, to the sample
        const bool mp3 = QByteArray(c.name).endsWith(".mp3");
        if (mp3) {
            EXPECT_NEAR(double(samples.size()) / 2, 44100, 1200);
            EXPECT_EQ(file->frames(), -1);
        } else {
            EXPECT_EQ(samples.size(), size_t(2 * 44100));
            EXPECT_EQ(file->frames(), 44100);
        }
        // the tone starts at its peak: no silence was left in front
        ASSERT_GT(samples.size(), 2u);
        if (!mp3) {
            EXPECT_NEAR(samples[0], 0.5f, 0.2f);
        }
        double sum = 0;
        for (float s : samples)
            sum += double(s) * s;
        EXPECT_NEAR(std::sqrt(sum / double(samples.size())), 0.5 / std::sqrt(2.0), mp3 ? 0.03 : 0.01);
    }
}

TEST(AudioFile, AnythingElseIsRefused)
{
    const QString flac = TestEnvironment::path(QStringLiteral("tone.flac"));
    ASSERT_EQ(makeSound(flac, kTone, 0.2), QString());
    const QString ogg = TestEnvironment::path(QStringLiteral("tone.m4a")); // an Ogg file dressed as m4a
    ASSERT_EQ(makeSound(ogg, kTone, 0.2, {QStringLiteral("-f"), QStringLiteral("ogg")}), QString());
    const QString text = TestEnvironment::path(QStringLiteral("liste.m4a"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#EXTM3U\nhttp://127.0.0.1:9/son.mp3\n");
    }
    for (const QString &path : {flac, ogg, text, TestEnvironment::path(QStringLiteral("absent.wav")),
                                QStringLiteral("http://127.0.0.1:9/son.mp3")}) {
        QString error;
        EXPECT_FALSE(AudioFile::open(path, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty()) << path.toStdString();
    }
}

// Leaves words on the stack under the caller that read as a channel layout
// of the custom order (2) with a map at a bogus address: what a variable
// left unset there would find.
[[gnu::noinline]] void paintStack()
{
    volatile std::uint32_t words[8192];
    for (std::size_t i = 0; i < std::size(words); ++i)
        words[i] = 2;
}

TEST(AudioFile, OpensWhateverTheStackHeldBefore)
{
    const QList<Case> cases{
        {"stereo.wav", {}},
        {"stereo.m4a", {QStringLiteral("-c:a"), QStringLiteral("aac")}},
        {"mono.wav", {QStringLiteral("-ac"), QStringLiteral("1")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = TestEnvironment::path(QString::fromLatin1(c.name));
        ASSERT_EQ(makeSound(path, kTone, 0.2, c.encoding), QString());
        for (int i = 0; i < 20; ++i) {
            paintStack();
            QString error;
            EXPECT_TRUE(AudioFile::open(path, &error)) << error.toStdString();
        }
    }
}

} // namespace
