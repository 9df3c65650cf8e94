#pragma once

#include <QObject>

class QWindow;

namespace Platform {

// Whether other windows cover one of ours whole, where the desktop can tell.
class WindowCoverage : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~WindowCoverage() override = default;

    virtual bool covered(const QWindow *window) const = 0;

Q_SIGNALS:
    // Windows were shown, hidden, moved or restacked: ask again.
    void changed();
};

} // namespace Platform
