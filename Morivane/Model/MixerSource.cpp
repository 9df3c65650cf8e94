/*
 * Gives a mixer source its stored word and its hash; savedID() is null for unsaved kinds, so equal
 * sources hash alike.
 */
#include "Model/MixerSource.h"

QString MixerSource::word() const
{
    switch (m_kind) {
    case Kind::scene: return QStringLiteral("scene");
    case Kind::draft: return QStringLiteral("draft");
    case Kind::saved: return m_id.toString(QUuid::WithoutBraces).toUpper();
    }
    Q_UNREACHABLE();
    return {};
}

size_t qHash(const MixerSource &source, size_t seed) noexcept
{
    return qHashMulti(seed, int(source.kind()), source.savedID());
}
