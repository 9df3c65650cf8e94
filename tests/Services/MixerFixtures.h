/*
 * Builds JSON entries for sounds and tracks, and a harness that writes them to disk, loads them
 * and puts a mixer on top. A test describes its entries with sound() and track() and hands them to
 * Harness::load(), which must run before the mixer is used. Clock and expected dates both begin at
 * start(), so times can be checked exactly.
 */
#pragma once

#include "App/Defaults.h"
#include "Await.h"
#include "Platform/Testing/ManualClock.h"
#include "Services/Audio/AudioLibrary.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Audio/SoundVault.h"
#include "TestEnvironment.h"
#include "TestFiles.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

// A sound catalogue in a folder of the test, read in place, and a mixer over
// it that renders offline on a clock the test moves.
namespace MixerFixtures {

// Without a file name the id gives it, so "pluie" reads "pluie.wav" with the title "Son pluie".
// The interval key is left out altogether when none is given.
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

// A fixed noon in UTC, so sums such as start().addSecs(1500) do not depend on the machine's time
// zone.
inline QDateTime start()
{
    return QDateTime(QDate(2025, 3, 14), QTime(12, 0), QTimeZone::utc());
}

// Order matters: the vault is built from the defaults declared above it, and the mixer, which is
// given all the others, comes last and is destroyed first.
struct Harness
{
    Platform::Testing::ManualClock clock{start()};
    Defaults defaults{TestEnvironment::path(QStringLiteral("settings.json"))};
    SoundVault vault{defaults, TestEnvironment::path(QStringLiteral("scratch"))};
    AudioLibrary library{nullptr};
    std::unique_ptr<AudioMixer> mixer;

    QString folder() const { return TestEnvironment::path(QStringLiteral("sons")); }
    QString file(const QString &relative) const { return folder() + QLatin1Char('/') + relative; }

    // Writes and loads the catalogue, then builds the mixer.
    void load(const QJsonArray &sounds, const QJsonArray &music, bool manualRendering = true)
    {
        writeFile(file(QStringLiteral("audio.json")), catalogue(sounds, music));
        await(library.load(QUrl::fromLocalFile(folder())));
        ASSERT_EQ(library.lastError(), std::nullopt) << library.lastError()->toStdString();
        mixer = std::make_unique<AudioMixer>(library, vault, defaults, clock, manualRendering);
    }
};

} // namespace MixerFixtures
