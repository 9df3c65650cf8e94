#pragma once

#include "Model/Decoded.h"
#include "Model/RawValue.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

// The closed list of music families, in the order every list of families is
// shown and gone through.
enum class MusicStyle { lofi, ambient, japon, guitare, orchestral, piano, cordes, jazz, synthwave };

inline constexpr std::array<MusicStyle, 9> allMusicStyles = {
    MusicStyle::lofi,  MusicStyle::ambient, MusicStyle::japon, MusicStyle::guitare, MusicStyle::orchestral,
    MusicStyle::piano, MusicStyle::cordes,  MusicStyle::jazz,  MusicStyle::synthwave};

QString toRaw(MusicStyle style);
// The exact raw word only; older words are read with `MusicStyles::named`.
template <>
std::optional<MusicStyle> fromRaw<MusicStyle>(QStringView raw);
size_t qHash(MusicStyle style, size_t seed = 0) noexcept;
// The localised title ("Lo-fi", "Cordes"…).
QString title(MusicStyle style);

// The rules that turn words, track identifiers and scene categories into a
// family.
namespace MusicStyles {

// The older family words still accepted wherever a family is read, in
// ascending order of the word.
const QList<std::pair<QString, MusicStyle>> &legacy();
// The family whose raw word is `word`, else the one an older word stands
// for; exact and case-sensitive.
std::optional<MusicStyle> named(QStringView word);
// A stored family word: `named`, or a failure that names the word.
Decoded<MusicStyle> read(const QString &word);
// The family of a track that names none: the first family word, then older
// word, then "lofi" found inside `id`; else synthwave for the moods "nuit"
// or "voyage", ambient for "calme", lofi otherwise.
MusicStyle fromLegacy(const QStringList &moods, QStringView id);
// The default family of a scene category (none: no scene).
MusicStyle forCategory(const std::optional<QString> &category);

} // namespace MusicStyles
