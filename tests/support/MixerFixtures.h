#pragma once

#include "Foundation/Defaults.h"
#include "Await.h"
#include "Platform/Testing/ManualClock.h"
#include "Services/Audio/AudioLibrary.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Audio/SoundVault.h"
#include "Services/Catalog/Downloader.h"
#include "SoundFixtures.h"
#include "TestEnvironment.h"
#include "TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

// A sound catalogue in a folder of the test, read in place, and a mixer over
// it that renders offline on a clock the test moves.
namespace MixerFixtures {

inline QJsonObject sound(const QString &id, const QString &kind = QStringLiteral("loop"),
                         const QString &file = {}, std::optional<std::pair<double, double>> interval = {})
{
    QJsonObject o{{QStringLiteral("id"), id},
                  {QStringLiteral("title"), QJsonObject{{QStringLiteral("fr"), QStringLiteral("Son ") + id}}},
                  {QStringLiteral("kind"), kind},
                  {QStringLiteral("file"), file.isEmpty() ? id + QStringLiteral(".wav") : file},
                  {QStringLiteral("bytes"), 1},
                  {QStringLiteral("sha256"), QString()},
                  {QStringLiteral("seconds"), 1}};
    if (interval)
        o.insert(QStringLiteral("interval"), QJsonArray{interval->first, interval->second});
    return o;
}

inline QJsonObject track(const QString &id, const QString &style, double seconds = 10, const QString &file = {})
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("title"), QStringLiteral("Morceau ") + id},
            {QStringLiteral("style"), style},
            {QStringLiteral("file"), file.isEmpty() ? QStringLiteral("musique/") + id + QStringLiteral(".wav") : file},
            {QStringLiteral("bytes"), 1},
            {QStringLiteral("sha256"), QString()},
            {QStringLiteral("seconds"), seconds}};
}

inline QByteArray catalogue(const QJsonArray &sounds, const QJsonArray &music)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("version"), 1},
                                     {QStringLiteral("sounds"), sounds},
                                     {QStringLiteral("music"), music}})
        .toJson();
}

inline QDateTime start()
{
    return QDateTime(QDate(2025, 3, 14), QTime(12, 0), QTimeZone::utc());
}

struct Harness
{
    Platform::Testing::ManualClock clock{start()};
    Defaults defaults{TestEnvironment::path(QStringLiteral("settings.json"))};
    SoundVault vault{defaults, TestEnvironment::path(QStringLiteral("scratch"))};
    Downloader downloader;
    AudioLibrary library{&downloader};
    std::unique_ptr<AudioMixer> mixer;
    // the device the mixer plays on when it does not render offline; none
    // is a session without a sound server
    Platform::AudioOutput *device = nullptr;
    std::vector<float> out; // what the engine rendered while running

    QString folder() const { return TestEnvironment::path(QStringLiteral("sons")); }
    QString file(const QString &relative) const { return folder() + QLatin1Char('/') + relative; }

    // Writes and loads the catalogue, then builds the mixer.
    void load(const QJsonArray &sounds, const QJsonArray &music, bool manualRendering = true)
    {
        writeFile(file(QStringLiteral("audio.json")), catalogue(sounds, music));
        loadFrom(QUrl::fromLocalFile(folder()), manualRendering);
    }

    void loadFrom(const QUrl &root, bool manualRendering = true)
    {
        await(library.load(root));
        ASSERT_EQ(library.lastError(), std::nullopt) << library.lastError()->toStdString();
        mixer = std::make_unique<AudioMixer>(library, vault, defaults, clock, device, manualRendering);
    }

    // A sound file of the catalogue folder: `expression` of t on both channels.
    void sound(const QString &relative, const QString &expression, double seconds)
    {
        QDir().mkpath(QFileInfo(file(relative)).absolutePath());
        ASSERT_EQ(makeSound(file(relative), expression, seconds), QString());
    }

    // Plays `style` as the scene's music and waits for its first track.
    void playStyle(MusicStyle style)
    {
        mixer->setSceneAmbiance(Ambiance::make(QStringLiteral("Essai"), style, {}, start()));
        mixer->play();
        ASSERT_TRUE(waitUntil([&] { return mixer->nowPlaying().has_value(); }));
    }

    // Moves the clock and the rendering on together, `step` at a time.
    void run(std::chrono::milliseconds total, std::chrono::milliseconds step = std::chrono::milliseconds(10))
    {
        for (auto done = std::chrono::milliseconds(0); done < total; done += step) {
            if (mixer->engine().isRunning()) {
                const auto chunk = mixer->engine().render(step.count() * 441 / 10);
                out.insert(out.end(), chunk.begin(), chunk.end());
            }
            clock.advance(step);
            QCoreApplication::processEvents();
        }
    }
};

} // namespace MixerFixtures
