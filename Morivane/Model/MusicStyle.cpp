/*
 * Maps music families to raw words and titles, and works out a family from older or indirect data.
 * Stored words go through read() and named(), which accept exact words only. fromLegacy() guesses
 * from an identifier and moods, and forCategory() from a scene category; these two always return a
 * family.
 */
#include "Model/MusicStyle.h"

#include "Model/Texts.h"

QString toRaw(MusicStyle style)
{
    switch (style) {
    case MusicStyle::lofi: return QStringLiteral("lofi");
    case MusicStyle::ambient: return QStringLiteral("ambient");
    case MusicStyle::japon: return QStringLiteral("japon");
    case MusicStyle::guitare: return QStringLiteral("guitare");
    case MusicStyle::orchestral: return QStringLiteral("orchestral");
    case MusicStyle::piano: return QStringLiteral("piano");
    case MusicStyle::cordes: return QStringLiteral("cordes");
    case MusicStyle::jazz: return QStringLiteral("jazz");
    case MusicStyle::synthwave: return QStringLiteral("synthwave");
    }
    Q_UNREACHABLE();
    return {};
}

template <>
std::optional<MusicStyle> fromRaw<MusicStyle>(QStringView raw)
{
    return caseWithRaw(allMusicStyles, raw);
}

size_t qHash(MusicStyle style, size_t seed) noexcept
{
    // Hashing the raw word keeps the hash independent of the enumerators' order.
    return qHash(toRaw(style), seed);
}

QString title(MusicStyle style)
{
    switch (style) {
    case MusicStyle::lofi: return Texts::tr("Lo-fi");
    case MusicStyle::ambient: return Texts::tr("Ambient");
    case MusicStyle::japon: return Texts::tr("Japon");
    case MusicStyle::guitare: return Texts::tr("Guitare");
    case MusicStyle::orchestral: return Texts::tr("Orchestral");
    case MusicStyle::piano: return Texts::tr("Piano");
    case MusicStyle::cordes: return Texts::tr("Cordes");
    case MusicStyle::jazz: return Texts::tr("Jazz");
    case MusicStyle::synthwave: return Texts::tr("Synthwave");
    }
    Q_UNREACHABLE();
    return {};
}

namespace MusicStyles {

const QList<std::pair<QString, MusicStyle>> &legacy()
{
    // The order matters to fromLegacy(), which takes the first word found: an identifier holding
    // both "calme" and "violon" is ambient.
    static const QList<std::pair<QString, MusicStyle>> table = {
        {QStringLiteral("cafe"), MusicStyle::lofi},        {QStringLiteral("calme"), MusicStyle::ambient},
        {QStringLiteral("chillwave"), MusicStyle::synthwave}, {QStringLiteral("citypop"), MusicStyle::synthwave},
        {QStringLiteral("epique"), MusicStyle::orchestral}, {QStringLiteral("etude"), MusicStyle::lofi},
        {QStringLiteral("melancolie"), MusicStyle::lofi},  {QStringLiteral("violon"), MusicStyle::cordes},
    };
    return table;
}

// Gives nothing for an unknown word, leaving the caller to choose between an error, as read()
// does, and a default.
std::optional<MusicStyle> named(QStringView word)
{
    if (const auto style = fromRaw<MusicStyle>(word))
        return style;
    for (const auto &[older, style] : legacy()) {
        if (older == word)
            return style;
    }
    return std::nullopt;
}

Decoded<MusicStyle> read(const QString &word)
{
    if (const auto style = named(word))
        return *style;
    // Unlike fromLegacy(), an unknown word is an error here and not lofi, and the message carries
    // the word as it was read.
    return Decoded<MusicStyle>::failure(QStringLiteral("famille inconnue : ") + word);
}

MusicStyle fromLegacy(const QStringList &moods, QStringView id)
{
    // Family words before older words, "lofi" last: an identifier holding
    // "calme" and "piano" is piano.
    for (const auto style : allMusicStyles) {
        // The order of allMusicStyles decides, not the place in the identifier: "jazz-piano" is
        // piano. Lofi is skipped so that "lofi-jazz" is jazz. The match is a case-sensitive
        // substring, so a word inside a longer one counts too.
        if (style != MusicStyle::lofi && id.contains(toRaw(style)))
            return style;
    }
    for (const auto &[older, style] : legacy()) {
        if (id.contains(older))
            return style;
    }
    // Reached only when no other family word and no older word matched: "lofi-violon" has already
    // become cordes.
    if (id.contains(u"lofi"))
        return MusicStyle::lofi;
    // Moods count only when the identifier says nothing. "nuit" and "voyage" are tested before
    // "calme", so a track with both "nuit" and "calme" is synthwave.
    if (moods.contains(QStringLiteral("nuit")) || moods.contains(QStringLiteral("voyage")))
        return MusicStyle::synthwave;
    if (moods.contains(QStringLiteral("calme")))
        return MusicStyle::ambient;
    return MusicStyle::lofi;
}

MusicStyle forCategory(const std::optional<QString> &category)
{
    if (!category)
        return MusicStyle::ambient;
    if (*category == u"japon")
        return MusicStyle::japon;
    if (*category == u"villes")
        return MusicStyle::jazz;
    if (*category == u"cotes" || *category == u"anime")
        return MusicStyle::synthwave;
    if (*category == u"cosy" || *category == u"abstrait")
        return MusicStyle::lofi;
    // Catches the categories not named above, such as "montagnes", "forets" or "espace", and any
    // unknown identifier.
    return MusicStyle::ambient;
}

} // namespace MusicStyles
