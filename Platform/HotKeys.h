#pragma once

#include <QKeyCombination>
#include <QObject>

namespace Platform {

// Key combinations taken for the whole desktop: their presses reach this
// application whichever window has the keyboard. Main thread only.
class HotKeys : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~HotKeys() override = default;

    // Takes `combination` under `id`; false when the desktop refused it (for
    // instance because another program holds it) or has no such facility.
    virtual bool grab(quint32 id, QKeyCombination combination) = 0;
    // Gives back what `id` holds; nothing when it holds nothing.
    virtual void release(quint32 id) = 0;

Q_SIGNALS:
    void pressed(quint32 id);
};

} // namespace Platform
