/*
 * Maps each music family to the scene lent as its cover, by identifier or looked up in a list of
 * scenes, and formats track times. It is stateless: the results depend on the arguments alone.
 */
#include "UI/Audio/SoundStyle.h"

#include <cmath>
#include <limits>

QString SoundStyle::coverPiece(MusicStyle style)
{
    switch (style) {
    case MusicStyle::lofi: return QStringLiteral("anime/lofi-bureau-nuit");
    case MusicStyle::ambient: return QStringLiteral("ciel/voie-lactee-lac-alpin-reflet");
    case MusicStyle::japon: return QStringLiteral("japon/arashiyama-bambou");
    case MusicStyle::guitare: return QStringLiteral("cosy/hamac-porche-ete-apres-midi");
    case MusicStyle::orchestral: return QStringLiteral("montagnes/himalaya-ama-dablam");
    case MusicStyle::piano: return QStringLiteral("cosy/chalet-baie-vitree-neige-matin");
    case MusicStyle::cordes: return QStringLiteral("montagnes/alpes-melezes-automne");
    case MusicStyle::jazz: return QStringLiteral("villes/new-york-manhattan-depuis-brooklyn");
    case MusicStyle::synthwave: return QStringLiteral("villes/dubai-skyline-desert-nuit");
    }
    Q_UNREACHABLE();
    return {};
}

std::optional<Piece> SoundStyle::cover(MusicStyle style, const QList<Piece> &pieces)
{
    const auto id = coverPiece(style);
    for (const auto &piece : pieces)
        if (piece.id == id)
            return piece;
    // A catalogue without the family's own scene still gives a cover, as long as it holds one
    // scene.
    if (pieces.isEmpty())
        return std::nullopt;
    return pieces.first();
}

QString SoundStyle::coverPieceOf(const QString &styleWord)
{
    const auto style = fromRaw<MusicStyle>(styleWord);
    return style ? coverPiece(*style) : QString();
}

QString SoundStyle::duration(double seconds)
{
    const double whole = std::floor(seconds);
    // This test must come before the cast: converting a double that int cannot hold is undefined.
    // Floor leaves NaN and infinity as they are, so they are caught here too. 125.7 becomes 125,
    // then "2:05".
    if (!std::isfinite(whole) || whole > double(std::numeric_limits<int>::max()))
        return QStringLiteral("0:00");
    const int n = whole < 0 ? 0 : int(whole);
    return QString::asprintf("%d:%02d", n / 60, n % 60);
}
