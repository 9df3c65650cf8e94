/*
 * Gives a piece its hash, its shelves and badges, and the keys under which its variants are filed.
 * The shelves and the tags rest on the same two tests, one for variants or a series and one for
 * loops. The raw words of shelves stay fixed, while their titles go through translation.
 */
#include "Model/Piece.h"

#include "Model/Texts.h"
#include "Model/Hashing.h"

size_t qHash(const Piece::Moment &moment, size_t seed) noexcept
{
    size_t hash = qHashMulti(seed, moment.url, moment.name);
    hash = Hashing::value(moment.dayFraction, hash);
    return qHash(moment.isDark, hash);
}

size_t qHash(const Piece &piece, size_t seed) noexcept
{
    // Each result seeds the next step. All the fields that the defaulted equality compares take
    // part, so a new field belongs here too.
    size_t hash = qHashMulti(seed, piece.id, piece.category, piece.key, piece.title, piece.still);
    hash = Hashing::value(piece.loop, hash);
    hash = qHash(piece.moments, hash);
    hash = Hashing::value(piece.states, hash);
    hash = Hashing::value(piece.thumb, hash);
    hash = Hashing::value(piece.loopStates, hash);
    hash = Hashing::value(piece.ambiance, hash);
    hash = Hashing::value(piece.seasonMoments, hash);
    return hash;
}

QSet<Piece::Shelf> Piece::shelves() const
{
    QSet<Shelf> result = {Shelf::all};
    if (isLiving() || hasSeries())
        result.insert(Shelf::living);
    if (isAnimated())
        result.insert(Shelf::loop);
    // A size of one means that neither test above added a shelf. A piece with a loop and two
    // moments gets all, living and loop, but not still.
    if (result.size() == 1)
        result.insert(Shelf::still);
    return result;
}

QList<Piece::Tag> Piece::tags() const
{
    QList<Tag> result;
    if (isLiving() || hasSeries())
        result.append(Tag::living);
    if (isAnimated())
        result.append(Tag::loop);
    return result;
}

QStringList Piece::badges() const
{
    QStringList result;
    // The :: is needed, because inside the class the member named title hides the free functions.
    for (const auto tag : tags())
        result.append(::title(tag));
    return result;
}

QString Piece::stateKey(Weather weather, DayMoment moment, std::optional<Season> season)
{
    return stateKey(weather, toRaw(moment), season);
}

QString Piece::stateKey(Weather weather, const QString &position, std::optional<Season> season)
{
    // The words hiver, pluie and soir give "hiver-pluie-soir"; without a season the key is
    // "pluie-soir". Lookups split nothing: they compare whole keys or prefixes, so the order and
    // the hyphens must stay as they are.
    QString key;
    if (season)
        key = toRaw(*season) + QLatin1Char('-');
    return key + toRaw(weather) + QLatin1Char('-') + position;
}

QString toRaw(Piece::Shelf shelf)
{
    switch (shelf) {
    case Piece::Shelf::all: return QStringLiteral("Tous");
    case Piece::Shelf::still: return QStringLiteral("Fixes");
    case Piece::Shelf::loop: return QStringLiteral("Animés");
    case Piece::Shelf::living: return QStringLiteral("Vivants");
    }
    Q_UNREACHABLE();
    return {};
}

template <>
std::optional<Piece::Shelf> fromRaw<Piece::Shelf>(QStringView raw)
{
    return caseWithRaw(Piece::allShelves, raw);
}

size_t qHash(Piece::Shelf shelf, size_t seed) noexcept
{
    return qHash(toRaw(shelf), seed);
}

QString title(Piece::Shelf shelf)
{
    switch (shelf) {
    case Piece::Shelf::all: return Texts::tr("Toutes");
    case Piece::Shelf::still: return Texts::tr("Fixes");
    case Piece::Shelf::loop: return Texts::tr("Animées");
    case Piece::Shelf::living: return Texts::tr("Vivantes");
    }
    Q_UNREACHABLE();
    return {};
}

QString title(Piece::Tag tag)
{
    switch (tag) {
    case Piece::Tag::loop: return Texts::tr("Animée");
    case Piece::Tag::living: return Texts::tr("Vivante");
    }
    Q_UNREACHABLE();
    return {};
}
