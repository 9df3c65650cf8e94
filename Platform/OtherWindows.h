#pragma once

#include <QList>
#include <QtGlobal>

namespace Platform {

// The windows of the other programs on the desktop, put out of sight while
// Morivane shows a scene on the bare desktop and brought back afterwards.
// Where the desktop gives programs no say over others' windows (Wayland),
// nothing is hidden.
class OtherWindows
{
public:
    using Window = quint32;

    virtual ~OtherWindows() = default;

    // Minimises the ordinary windows of other processes that show now, and
    // answers those, in stacking order from the bottom; windows already
    // minimised or hidden are left out.
    virtual QList<Window> hide() = 0;
    // Brings back the windows `hide` answered, keeping their stacking order;
    // a window that has gone since is skipped.
    virtual void show(const QList<Window> &windows) = 0;
};

} // namespace Platform
