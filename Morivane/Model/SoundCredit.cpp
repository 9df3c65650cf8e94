/*
 * Decides which credit addresses may be opened, and hashes credits over the fields that equality
 * compares.
 */
#include "Model/SoundCredit.h"

std::optional<QUrl> SoundCredit::link() const
{
    const auto scheme = url.scheme();
    // A relative address has an empty scheme, so it gives none.
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return std::nullopt;
    return url;
}

size_t qHash(const SoundCredit &credit, size_t seed) noexcept
{
    return qHashMulti(seed, credit.sound, credit.title, credit.author, credit.url, credit.license, credit.isMusic);
}
