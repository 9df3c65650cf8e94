#pragma once

#include "Shared/SharedDate.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// What the application shows and plays right now, as "widget.json" in the
// shared container: written by the application, read by the widget.
struct WidgetSnapshot
{
    // One sound the widget offers to switch on or off.
    struct Item
    {
        QString id;
        QString title;
        bool on = false;

        friend bool operator==(const Item &, const Item &) = default;
    };

    // The widget's fixed links.
    struct Link
    {
        // Opens the application's ambiance page.
        static QUrl sound() { return QUrl(QStringLiteral("morivane://sound")); }
    };

    std::optional<QString> pieceTitle;
    std::optional<QString> momentLine;
    std::optional<QString> musicTitle;
    std::optional<QString> soundsLine;
    std::optional<QString> ambianceTitle;
    QList<Item> sounds;
    QList<Item> activeSounds;
    double elapsed = 0;  // seconds into the current track
    double duration = 0; // seconds
    bool isPlaying = false;
    std::optional<bool> musicOn;
    SharedDate updated = SharedDate::distantPast();
    std::optional<QString> sourceLine;
    std::optional<SharedDate> startedAt;
    std::optional<SharedDate> timerEnds;
    std::optional<double> timerRemaining; // seconds
    std::optional<qint64> timerChoice;    // minutes
    std::optional<bool> canSkip;          // a reader takes absent as true
    std::optional<bool> canGoBack;        // a reader takes absent as true

    friend bool operator==(const WidgetSnapshot &, const WidgetSnapshot &) = default;

    // The shared container; none when this process has no data folder.
    static std::optional<QString> container();
    static std::optional<QUrl> fileURL();  // "widget.json"
    static std::optional<QUrl> thumbURL(); // "widget-thumb.jpg"

    QByteArray encode() const;
    // None when the bytes are not a snapshot.
    static std::optional<WidgetSnapshot> decode(const QByteArray &bytes);

    // Writes "widget.json" in one step, creating the container. None on
    // success, otherwise why it failed; nothing is written then.
    [[nodiscard]] std::optional<QString> save() const;
    // The snapshot in "widget.json"; none without a container, file or valid document.
    static std::optional<WidgetSnapshot> load();
};
