/*
 * Gives the intents access to the rotation service, and to the catalogue for reading only; both
 * are held by reference and must outlive this object.
 */
#pragma once

#include "App/IntentBridge.h"

class Catalog;
class RotationService;

// What the intents may do with the automatic rotation.
class RotationIntents : public IntentBridge::Rotation
{
public:
    RotationIntents(RotationService &rotation, const Catalog &catalog);

    bool isRotating() const override;
    QCoro::Task<bool> rotate(QString reason, bool byUser) override;
    std::optional<IntentError> catalogueProblem() const override;
    std::optional<QString> lastMessage() const override;

private:
    RotationService &m_rotation;
    const Catalog &m_catalog;
};
