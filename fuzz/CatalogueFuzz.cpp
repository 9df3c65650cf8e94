// The scene catalogue, "catalog.json", as any server may send it.
#include "FuzzInput.h"

#include "Model/RemoteCatalog.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString cache = QStringLiteral("/nonexistent/morivane/cache");
    const auto parsed = RemoteCatalog::parse(fuzzInput(data, size), QStringLiteral("https://exemple.fr/v2/"), cache,
                                             QStringLiteral("fr"));
    if (!parsed)
        return 0;
    // whatever the file says, a download writes inside the cache folder and
    // fetches from the catalogue's own server
    for (auto it = parsed->manifest.cbegin(); it != parsed->manifest.cend(); ++it) {
        FUZZ_CHECK(it.key().isLocalFile());
        FUZZ_CHECK(QDir::cleanPath(it.key().toLocalFile()).startsWith(cache + QLatin1Char('/')));
        const QUrl remote = it.value().remote();
        FUZZ_CHECK(remote.scheme() == QLatin1String("https") && remote.host() == QLatin1String("exemple.fr"));
    }
    return 0;
}
