#pragma once

#include "App/Intent.h"

#include <QList>
#include <QString>
#include <QStringList>

// One ready-made shortcut: the intent it runs (without a preset value: the
// timer's length and the saved ambiance are asked for when it runs), the
// phrases that start it, its short title and its symbol.
struct AppShortcut
{
    Intent intent;
    // French phrases first, then English, whatever the interface language;
    // each ends with the application's name.
    QStringList phrases;
    QString shortTitle; // localised
    QString systemImageName;
};

// The application's eight ready-made shortcuts, in the order they are
// listed; the desktop entry's actions follow it.
class MorivaneShortcuts
{
public:
    static QList<AppShortcut> appShortcuts();
};
