#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <optional>

namespace Platform {

// One connected display as the system describes it. `number` is the system's
// number for the output (the RandR output on X11; none on Wayland); `uuid` is
// a name-based identifier made from the monitor's own EDID facts (the
// connector joins them when the monitor has no serial number), so that it
// survives restarts and re-plugging; absent when the monitor reports nothing.
struct DisplayInfo
{
    QString name;                   // connector or monitor name, shown to the user
    std::optional<quint32> number;  // the output's number, when the system has one
    std::optional<QString> uuid;    // 36 characters, upper case
    QString manufacturer;
    QString model;
    QString serialNumber;
    QRect geometry;                 // logical pixels, in the virtual desktop
    qreal devicePixelRatio = 1.0;

    friend bool operator==(const DisplayInfo &, const DisplayInfo &) = default;
};

// The connected displays in the system's order (the primary display first),
// and a signal whenever that list or a display's geometry changes. Read on
// the main thread.
class Displays : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~Displays() override = default;

    virtual QList<DisplayInfo> displays() const = 0;

    // The stable identifier of the display with that number, when it has one.
    virtual std::optional<QString> uuidForNumber(quint32 number) const = 0;

Q_SIGNALS:
    void changed();
};

} // namespace Platform
