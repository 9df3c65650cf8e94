#pragma once

#include <QObject>

namespace Platform {

// Whether the user asked the desktop for fewer animations.
class MotionPreference : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~MotionPreference() override = default;

    virtual bool reduceMotion() const = 0;

Q_SIGNALS:
    void reduceMotionChanged();
};

} // namespace Platform
