// The sound catalogue, "audio.json", as any server may send it, placed both
// under a remote sound root and under one on disk.
#include "FuzzInput.h"

#include "Model/AudioCatalog.h"

#include <QDir>

// Builds the same decoded catalogue twice, since the kind of root decides whether there is
// anything to download.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto root = AudioCatalog::decode(fuzzInput(data, size), QStringLiteral("fr"));
    if (!root)
        return 0;
    const QString media = QStringLiteral("/nonexistent/morivane/audio");
    const auto remote = AudioCatalog::build(*root, QUrl(QStringLiteral("https://exemple.fr/v2/audio/")), media,
                                            QStringLiteral("fr"));
    for (auto it = remote.manifest.cbegin(); it != remote.manifest.cend(); ++it) {
        FUZZ_CHECK(it.key().isLocalFile());
        // cleanPath() resolves ".." before the comparison: "audio/../x" becomes
        // "/nonexistent/morivane/x" and fails. The final slash also refuses a sibling such as
        // "audio-old".
        FUZZ_CHECK(QDir::cleanPath(it.key().toLocalFile()).startsWith(media + QLatin1Char('/')));
        const QUrl address = it.value().remote();
        FUZZ_CHECK(address.scheme() == QLatin1String("https") && address.host() == QLatin1String("exemple.fr"));
    }
    const auto local = AudioCatalog::build(*root, QUrl::fromLocalFile(QStringLiteral("/nonexistent/sons/audio.json")),
                                           std::nullopt, QStringLiteral("en"));
    // Sounds already on disk, with no media folder given, must leave nothing to fetch.
    FUZZ_CHECK(local.manifest.isEmpty());
    // Sorted as a copy, so the untouched list still gives the count that sorting must preserve.
    auto sounds = local.sounds;
    AudioCatalog::sortForDisplay(sounds);
    FUZZ_CHECK(sounds.size() == local.sounds.size());
    return 0;
}
