#include "App/RotationIntents.h"

#include "Services/Sky/RotationService.h"

RotationIntents::RotationIntents(RotationService &rotation)
    : m_rotation(rotation)
{
}

bool RotationIntents::isRotating() const
{
    return m_rotation.isRotating();
}

QCoro::Task<> RotationIntents::rotate(QString reason, bool byUser)
{
    return m_rotation.rotate(std::move(reason), byUser);
}

std::optional<QString> RotationIntents::lastMessage() const
{
    return m_rotation.lastMessage();
}
