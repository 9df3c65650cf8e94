#pragma once

#include "Model/AmbianceSpec.h"
#include "Model/Category.h"
#include "Model/DayMoment.h"
#include "Model/RawValue.h"
#include "Model/Season.h"
#include "Model/Weather.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUrl>

#include <array>
#include <optional>

class SkyContext;

// One scene the application can pose: a still, an optional loop, an optional
// time-of-day series, optional variant stills and loops for weathers, seasons
// and moments, an optional thumbnail and an optional sound recipe. An
// immutable value made by the catalogue parser and the import store. Every
// URL is a local file URL in the cache folders (the file may not be on disk
// yet); a piece never holds a remote address.
struct Piece
{
    // One frame of a time-of-day series.
    struct Moment
    {
        QUrl url;
        QString name;            // a moment or position name, or "cle" for the reference image
        double dayFraction = 0;  // 0 = midnight, 0.5 = noon, up to 1
        bool isDark = false;

        friend bool operator==(const Moment &, const Moment &) = default;
    };

    // The shelves of the browse and home pages. Raw values are stored by
    // other parts ("Tous", "Fixes", "Animés", "Vivants").
    enum class Shelf { all, still, loop, living };
    static constexpr std::array<Shelf, 4> allShelves = {Shelf::all, Shelf::still, Shelf::loop, Shelf::living};

    // The badges of a scene card, in this order.
    enum class Tag { loop, living };

    // Discovery: the moods and dominant colours derived from what a scene has.
    enum class Mood { rain, calmNight, cosy, snow };
    static constexpr std::array<Mood, 4> allMoods = {Mood::rain, Mood::calmNight, Mood::cosy, Mood::snow};
    enum class DominantColor { amber, midnight, emerald, twilight, frost };
    static constexpr std::array<DominantColor, 5> allDominantColors = {
        DominantColor::amber, DominantColor::midnight, DominantColor::emerald, DominantColor::twilight,
        DominantColor::frost};

    // The current and the next frame of a series.
    struct Frames
    {
        Moment now;
        Moment next;

        friend bool operator==(const Frames &, const Frames &) = default;
    };

    QString id;                               // identity everywhere (settings, favourites, pages)
    Category category;
    QString key;                              // the catalogue's short key, searched by discovery
    QString title;                            // already in the interface language
    QUrl still;                               // always present
    std::optional<QUrl> loop;
    QList<Moment> moments;                    // the base series, by increasing day fraction
    QMap<QString, QUrl> states;               // state key → variant still
    std::optional<QUrl> thumb;
    QMap<QString, QUrl> loopStates;           // state key → variant loop
    std::optional<AmbianceSpec> ambiance;
    QMap<QString, QList<Moment>> seasonMoments; // season word → series for that season

    friend bool operator==(const Piece &, const Piece &) = default;

    // Classification
    bool isLiving() const { return !states.isEmpty(); }
    bool hasSeries() const { return moments.size() >= 2; }
    bool isAnimated() const { return loop.has_value() || !loopStates.isEmpty(); }
    QSet<Shelf> shelves() const;
    QList<Tag> tags() const;
    QStringList badges() const;

    // The state key of a variant: [season word "-"] weather word "-" moment
    // raw word, or position name as given.
    static QString stateKey(Weather weather, DayMoment moment, std::optional<Season> season = std::nullopt);
    static QString stateKey(Weather weather, const QString &position, std::optional<Season> season = std::nullopt);

    // Variants and media
    // The weathers other than clair for which the piece has its own stills.
    QList<Weather> shownWeathers() const;
    // The seasons with a usable series, in season order.
    QList<Season> shownSeasons() const;
    // The season list has at least two frames and covers every base frame name but "cle".
    bool hasSeason(Season season) const;
    // The season whose images stand for the requested one.
    Season shownSeason(Season season) const;
    // The series for a season: that season's own when usable, else the base series.
    QList<Moment> momentsFor(std::optional<Season> season) const;
    // `momentsFor(season)` re-timed from the sun of `date` at the place.
    QList<Moment> adjustedMoments(std::optional<double> latitude, std::optional<double> longitude,
                                  const QDateTime &date, std::optional<Season> season,
                                  const QTimeZone &zone = QTimeZone::systemTimeZone()) const;
    // The variant still for a sky, nothing when no variant fits.
    std::optional<QUrl> state(Weather weather, DayMoment moment, std::optional<Season> season = std::nullopt,
                              const std::optional<QString> &position = std::nullopt) const;
    // The loop to play for a sky; the base loop when the piece has no loop variants.
    std::optional<QUrl> loopState(Weather weather, DayMoment moment, std::optional<Season> season = std::nullopt,
                                  const std::optional<QString> &position = std::nullopt) const;
    // The files that must be on disk to pose that sky.
    QList<QUrl> requiredFiles(Weather weather, DayMoment moment, std::optional<Season> season = std::nullopt,
                              const std::optional<QString> &position = std::nullopt) const;
    // Every file the piece names but its thumbnail; may repeat a URL.
    QList<QUrl> allFiles() const;
    // Every file but the variants and series of other seasons.
    QList<QUrl> prefetchFiles(Season season) const;
    // The files of the frame the series switches to next.
    QList<QUrl> nextTransitionFiles(Weather weather, std::optional<Season> season, std::optional<double> latitude,
                                    std::optional<double> longitude, const QDateTime &now,
                                    const QTimeZone &zone = QTimeZone::systemTimeZone()) const;
    // The still to show at `now` for the sky in force, or for a hovered position.
    QUrl activeStillURL(const SkyContext &sky, const std::optional<QString> &hoveredPosition, const QDateTime &now,
                        const QTimeZone &zone = QTimeZone::systemTimeZone()) const;
    // The loop that fits now, downloaded or not.
    std::optional<QUrl> candidateLoopURL(const SkyContext &sky,
                                         const std::optional<QString> &hoveredPosition = std::nullopt) const;
    // The same loop, only once its file is on disk.
    std::optional<QUrl> activeLoopURL(const SkyContext &sky,
                                      const std::optional<QString> &hoveredPosition = std::nullopt) const;

    // Series clock
    // The part of the day a clock time has run, from its whole minutes:
    // (h·60 + m) / 1440, so that 19:12 is exactly 0.8 and not just below.
    static double dayFraction(QTime time);
    // The frame in force at `at` and the one after it; nothing for no frames.
    static std::optional<Frames> current(const QList<Moment> &frames, const QDateTime &at,
                                         const QTimeZone &zone = QTimeZone::systemTimeZone());
    // The clock time at which a frame starts, in the user's locale ("06:00").
    static QString switchTime(const Moment &moment);

    // Discovery
    QSet<Mood> moods() const;
    QSet<DominantColor> dominantColors() const;
    // Every word of the query begins some word of the title, key, category,
    // shelves, moods or colours, or one of its synonyms does; accents and
    // capitals aside.
    bool matches(const QString &search) const;
    // The folded words of a text: lower case, without accents, split at every
    // character that is not a letter or a digit.
    static QStringList words(const QString &text);
    // Search word → the words it also stands for.
    static const QHash<QString, QStringList> &synonyms();
};

size_t qHash(const Piece::Moment &moment, size_t seed = 0) noexcept;
size_t qHash(const Piece &piece, size_t seed = 0) noexcept;

QString toRaw(Piece::Shelf shelf);
template <>
std::optional<Piece::Shelf> fromRaw<Piece::Shelf>(QStringView raw);
size_t qHash(Piece::Shelf shelf, size_t seed = 0) noexcept;
QString title(Piece::Shelf shelf);

QString title(Piece::Tag tag);

QString toRaw(Piece::Mood mood);
template <>
std::optional<Piece::Mood> fromRaw<Piece::Mood>(QStringView raw);
size_t qHash(Piece::Mood mood, size_t seed = 0) noexcept;
QString title(Piece::Mood mood);

QString toRaw(Piece::DominantColor color);
template <>
std::optional<Piece::DominantColor> fromRaw<Piece::DominantColor>(QStringView raw);
size_t qHash(Piece::DominantColor color, size_t seed = 0) noexcept;
QString title(Piece::DominantColor color);
