/*
 * Relays rotation requests to the rotation service and turns the catalogue's state into the error
 * an intent reports.
 */
#include "App/RotationIntents.h"

#include "Services/Catalog/Catalog.h"
#include "Services/Sky/RotationService.h"

RotationIntents::RotationIntents(RotationService &rotation, const Catalog &catalog)
    : m_rotation(rotation)
    , m_catalog(catalog)
{
}

bool RotationIntents::isRotating() const
{
    return m_rotation.isRotating();
}

QCoro::Task<bool> RotationIntents::rotate(QString reason, bool byUser)
{
    return m_rotation.rotate(std::move(reason), byUser);
}

std::optional<QString> RotationIntents::lastMessage() const
{
    return m_rotation.lastMessage();
}

std::optional<IntentError> RotationIntents::catalogueProblem() const
{
    // Pieces already there are enough, even during a reload or after an error. Without them, a
    // load under way hides an earlier error, and "empty" is left for a catalogue with neither.
    if (!m_catalog.pieces().isEmpty())
        return std::nullopt;
    if (m_catalog.isLoading())
        return IntentError::notLoaded(std::nullopt);
    if (const auto error = m_catalog.lastError())
        return IntentError::notLoaded(*error);
    return IntentError::empty();
}
