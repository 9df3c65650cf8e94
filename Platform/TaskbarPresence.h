#pragma once

class QWindow;

namespace Platform {

// Whether a window shows in the desktop's taskbar and pager. Where the
// desktop gives programs no say (Wayland), nothing happens.
class TaskbarPresence
{
public:
    virtual ~TaskbarPresence() = default;

    virtual void setHidden(QWindow &window, bool hidden) = 0;
};

} // namespace Platform
