#pragma once

class QWindow;

namespace Platform {

// How the desktop treats our small windows that are neither the gallery nor
// a dialog.
class WindowKinds
{
public:
    virtual ~WindowKinds() = default;

    // A small utility window kept above the others, on every workspace, out
    // of the task bar and the pager. Called once the window exists and
    // before it first shows.
    virtual void markFloating(QWindow &window) = 0;
};

} // namespace Platform
