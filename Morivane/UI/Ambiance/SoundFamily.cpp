#include "UI/Ambiance/SoundFamily.h"

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<SoundFamily, const char16_t *>, 6> words{{
    {SoundFamily::all, u"Tous"},
    {SoundFamily::active, u"Actifs"},
    {SoundFamily::water, u"Eau"},
    {SoundFamily::sky, u"Ciel"},
    {SoundFamily::nature, u"Nature"},
    {SoundFamily::life, u"Vie"},
}};
} // namespace

QString toRaw(SoundFamily family)
{
    for (const auto &[f, word] : words)
        if (f == family)
            return QString::fromUtf16(word);
    return {};
}

std::optional<SoundFamily> soundFamilyFromRaw(const QString &raw)
{
    for (const auto &[f, word] : words)
        if (raw == QStringView(word))
            return f;
    return std::nullopt;
}
