#pragma once

#include "Model/Ambiance.h"
#include "Model/MixerSource.h"
#include "Model/MusicTrack.h"
#include "Model/PauseReason.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// What the audio wording reads of the mixer and the sound catalogue, as a
// still copy: the words are worked out from it without a sound engine.
struct AudioStateView
{
    Ambiance current;                    // the ambiance in force
    bool musicOn = true;
    bool soundsOn = true;
    std::optional<MusicTrack> upcoming;  // the track playing or about to play
    MixerSource source;
    QList<Ambiance> saved;               // in stored order
    bool isPreviewing = false;
    bool hasDraft = false;
    bool isDraft = false;
    bool isPlaying = false;
    std::optional<PauseReason> pausedBy;
    bool isAudible = false;
    bool hasSomethingToPlay = false;
    std::optional<int> timerMinutes;     // whole minutes left, a started one counting
    std::optional<QString> cause;        // the mixer's word on why the sound changed
    QString title;                       // the name of what plays

    // the sound catalogue
    QHash<QString, QString> soundTitles; // sound identifier → title, first entry of each
    bool catalogueHasMusic = false;      // at least one track, of any family

    std::optional<QString> soundTitle(const QString &soundID) const;

    friend bool operator==(const AudioStateView &, const AudioStateView &) = default;
};
