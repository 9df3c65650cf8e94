/*
 * Relays the catalogue's source changes as remoteChanged and starts its load again on demand.
 */
#include "UI/Design/CatalogRetry.h"

#include "Services/Catalog/Catalog.h"

QObject *CatalogRetry::catalogObject() const
{
    return m_catalog;
}

void CatalogRetry::setCatalogObject(QObject *object)
{
    // An object of another type casts to null and so unsets the catalogue.
    auto *catalog = qobject_cast<Catalog *>(object);
    if (catalog == m_catalog)
        return;
    // Read before the swap, since isRemote asks the current catalogue; remoteChanged then goes out
    // only if the answer differs.
    const bool wasRemote = isRemote();
    disconnect(m_sourceLink);
    m_catalog = catalog;
    if (m_catalog)
        m_sourceLink = connect(m_catalog, &Catalog::sourceChanged, this, &CatalogRetry::remoteChanged);
    Q_EMIT catalogChanged();
    if (wasRemote != isRemote())
        Q_EMIT remoteChanged();
}

bool CatalogRetry::isRemote() const
{
    return m_catalog && m_catalog->source() == Catalog::Source::remote;
}

void CatalogRetry::retry()
{
    if (!m_catalog)
        return;
    if (m_catalog->source() != Catalog::Source::remote)
        m_catalog->setSource(Catalog::Source::remote);
    // runs on the main thread until its first wait; nothing here waits for it
    m_catalog->load();
}
