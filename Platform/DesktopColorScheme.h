#pragma once

#include <QObject>

namespace Platform {

// Whether the desktop asks applications for a dark or a light look.
class DesktopColorScheme : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~DesktopColorScheme() override = default;

    virtual bool isDark() const = 0;

Q_SIGNALS:
    void isDarkChanged();
};

} // namespace Platform
