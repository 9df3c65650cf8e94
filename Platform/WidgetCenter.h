#pragma once

#include <QObject>

namespace Platform {

// The desktop widget's side of the session: it only reads the shared files,
// so the application tells it when they changed and it must draw again; and
// the application can tell whether a widget is on the desktop.
class WidgetCenter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~WidgetCenter() override = default;

    // Every widget of the application rebuilds its content from the files.
    virtual void reloadAllTimelines() = 0;

    // At least one widget runs, of any size. Known without waiting: false
    // until the session has answered.
    virtual bool isWidgetPresent() const = 0;

Q_SIGNALS:
    void widgetPresenceChanged(bool present);
};

} // namespace Platform
