#pragma once

#include "App/IntentBridge.h"

class RotationService;

// What the intents may do with the automatic rotation.
class RotationIntents : public IntentBridge::Rotation
{
public:
    explicit RotationIntents(RotationService &rotation);

    bool isRotating() const override;
    QCoro::Task<> rotate(QString reason, bool byUser) override;
    std::optional<QString> lastMessage() const override;

private:
    RotationService &m_rotation;
};
