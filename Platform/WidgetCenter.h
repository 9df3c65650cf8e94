#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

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

    // Asks which kinds of widget are on the desktop now; `done` runs later on
    // this thread, with none when the question failed or took too long. The
    // answer is not kept: each call asks again.
    using KindsAnswer = std::function<void(std::optional<QStringList> kinds)>;
    virtual void currentKinds(KindsAnswer done) = 0;

Q_SIGNALS:
    void widgetPresenceChanged(bool present);
};

} // namespace Platform
