#pragma once

#include "Model/RawValue.h"

#include <QHashFunctions>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>

// One ambient sound of the sound catalogue; `id` is the key ambiances, scene
// recipes and the mixer use.
struct Sound
{
    enum class Kind {
        loop,  // played continuously
        event, // played once, then again after a pause
    };

    // The range, in seconds, from which the pause between two plays of an
    // event sound is drawn: 0 ≤ lower ≤ upper.
    struct Interval
    {
        double lower = 0;
        double upper = 0;

        // Two numbers from the catalogue: a negative lower bound counts as
        // 0, an upper bound below the lower one as the lower one.
        static Interval clamped(double lower, double upper);

        friend bool operator==(const Interval &, const Interval &) = default;
    };

    QString id;
    QString title; // in the interface language
    Kind kind = Kind::loop;
    QUrl url;      // the local file
    qint64 bytes = 0;
    double seconds = 0;
    std::optional<Interval> interval; // none: the sound layer's own default
    bool sceneOnly = false;           // offered to the user only while it plays

    friend bool operator==(const Sound &, const Sound &) = default;
};

size_t qHash(const Sound &sound, size_t seed = 0) noexcept;

inline constexpr std::array<Sound::Kind, 2> allSoundKinds = {Sound::Kind::loop, Sound::Kind::event};
QString toRaw(Sound::Kind kind);
template <>
std::optional<Sound::Kind> fromRaw<Sound::Kind>(QStringView raw);
