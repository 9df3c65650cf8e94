#pragma once

#include <QCoreApplication>
#include <QString>

// Why an intent did nothing: a French message for the user, and a short
// name for the programs that asked ("NotReady").
class IntentError
{
    Q_DECLARE_TR_FUNCTIONS(IntentError)
public:
    enum class Kind {
        NotReady,        // the services are not built yet
        Empty,           // no scene to choose from
        UnknownAmbiance, // the ambiance is no longer saved
        PoseFailed,      // the engine could not pose the scene
        InvalidValue,    // a request's value names no choice
        NotLoaded,       // the catalogue is still loading or failed to load
        NotPlaying,      // the sound could not start
        NothingNext,     // no other track to skip to
    };

    static IntentError notReady() { return IntentError(Kind::NotReady); }
    static IntentError empty() { return IntentError(Kind::Empty); }
    static IntentError unknownAmbiance() { return IntentError(Kind::UnknownAmbiance); }
    // `reason`: the engine's own error text.
    static IntentError poseFailed(QString reason) { return IntentError(Kind::PoseFailed, std::move(reason)); }
    static IntentError invalidValue(QString message) { return IntentError(Kind::InvalidValue, std::move(message)); }
    // `reason`: the catalogue's load error; none while it is still loading.
    static IntentError notLoaded(std::optional<QString> reason)
    {
        return IntentError(Kind::NotLoaded, reason.value_or(QString()));
    }
    // `reason`: the audio engine's error.
    static IntentError notPlaying(QString reason) { return IntentError(Kind::NotPlaying, std::move(reason)); }
    // `playing`: a track plays, which stays.
    static IntentError nothingNext(bool playing)
    {
        return IntentError(Kind::NothingNext, playing ? QStringLiteral("playing") : QString());
    }

    Kind kind() const { return m_kind; }
    QString message() const;
    QString name() const;

    friend bool operator==(const IntentError &, const IntentError &) = default;

private:
    explicit IntentError(Kind kind, QString detail = {})
        : m_kind(kind)
        , m_detail(std::move(detail))
    {
    }

    Kind m_kind;
    QString m_detail;
};
