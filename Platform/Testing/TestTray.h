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
    void setMenu(const QList<MenuEntry> &entries) override { menu = entries; }
    std::optional<QRect> iconGeometry() const override { return geometry; }

    void click() { Q_EMIT activated(); }
    // Chooses the menu row with that title; false when there is none.
    bool choose(const QString &title)
    {
        for (const auto &entry : menu) {
            if (entry.title == title) {
                entry.action();
                return true;
            }
        }
        return false;
    }

    bool available = true;
    bool shown = false;
    QString icon;
    QString tooltip;
    QStringList icons; // every icon set, in order
    QList<MenuEntry> menu;
    std::optional<QRect> geometry;
};

} // namespace Platform::Testing
