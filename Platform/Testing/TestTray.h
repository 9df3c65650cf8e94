#pragma once

#include "Tray.h"

#include <QStringList>

namespace Platform::Testing {

// A tray held in memory: the test says whether one exists and clicks it.
class TestTray : public Tray
{
    Q_OBJECT
public:
    using Tray::Tray;

    bool isAvailable() const override { return available; }
    void show(const QString &iconName, const QString &tooltip) override
    {
        shown = true;
        icon = iconName;
        this->tooltip = tooltip;
        icons.append(iconName);
    }
    void setIcon(const QString &iconName) override
    {
        icon = iconName;
        icons.append(iconName);
    }
    void hide() override { shown = false; }

    void click() { Q_EMIT activated(); }

    bool available = true;
    bool shown = false;
    QString icon;
    QString tooltip;
    QStringList icons; // every icon set, in order
};

} // namespace Platform::Testing
