#pragma once

namespace Platform {

// The desktop widget's side of the session: it only reads the shared files,
// so the application tells it when they changed and it must draw again.
class WidgetCenter
{
public:
    virtual ~WidgetCenter() = default;

    // Every widget of the application rebuilds its content from the files.
    virtual void reloadAllTimelines() = 0;
};

} // namespace Platform
