#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What a start of `morivane` asks of the running instance: a page
// (`--page NAME`), a "morivane:" link and the tray panel (`--panel`), nothing
// else. A later start hands only these over; with none, it reopens the window.
struct LaunchRequest
{
    std::optional<QString> page;
    std::optional<QString> link;
    bool panel = false;

    bool isEmpty() const { return !page && !link && !panel; }
    // Read from a program's arguments (the program's name first).
    static LaunchRequest fromArguments(const QStringList &arguments);
    // The arguments that carry it, to hand over.
    QStringList arguments() const;

    friend bool operator==(const LaunchRequest &, const LaunchRequest &) = default;
};
