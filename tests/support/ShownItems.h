#pragma once

// What the running program shows, asked of it over the session bus (a run
// under the test suite answers where its windows and their items are), so
// that a test can point at an item and click it as a person does, with the
// real pointer on the test display.

#include "Version.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

struct ShownItem
{
    QString window;
    QString name;
    QString text;
    QString accessible;
    QString type;
    QRect rect;  // the part of it that shows, on the screen
    QSize size;  // all of it
    bool enabled = true;
    std::optional<bool> checked;
    std::optional<bool> truncated;

    QPoint centre() const { return rect.center(); }
};

struct ShownWindow
{
    QString name;
    QRect rect;
    QRect screen;  // the screen it is on
    QList<ShownItem> items;
};

inline QRect shownRect(const QJsonArray &r)
{
    return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
}

// Empty when the program does not answer.
inline QList<ShownWindow> shownWindows(QDBusConnection bus = QDBusConnection::sessionBus())
{
    const QString service = QString::fromLatin1(Morivane::kAppId);
    const QString path = QLatin1Char('/') + QString(service).replace(QLatin1Char('.'), QLatin1Char('/')) + QStringLiteral("/TestProbe");
    const QDBusMessage answer = bus.call(
        QDBusMessage::createMethodCall(service, path, service + QStringLiteral(".TestProbe"), QStringLiteral("Items")), QDBus::Block,
        10000);
    QList<ShownWindow> windows;
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return windows;
    for (const auto &w : QJsonDocument::fromJson(answer.arguments().first().toString().toUtf8()).array()) {
        const QJsonObject window = w.toObject();
        ShownWindow shown{window.value(QStringLiteral("window")).toString(), shownRect(window.value(QStringLiteral("rect")).toArray()),
                          shownRect(window.value(QStringLiteral("screen")).toArray()), {}};
        for (const auto &i : window.value(QStringLiteral("items")).toArray()) {
            const QJsonObject item = i.toObject();
            ShownItem entry;
            entry.window = shown.name;
            entry.name = item.value(QStringLiteral("name")).toString();
            entry.text = item.value(QStringLiteral("text")).toString();
            entry.accessible = item.value(QStringLiteral("accessible")).toString();
            entry.type = item.value(QStringLiteral("type")).toString();
            entry.rect = shownRect(item.value(QStringLiteral("rect")).toArray());
            const QJsonArray size = item.value(QStringLiteral("size")).toArray();
            entry.size = QSize(qRound(size.at(0).toDouble()), qRound(size.at(1).toDouble()));
            entry.enabled = item.value(QStringLiteral("enabled")).toBool(true);
            if (item.contains(QStringLiteral("checked")))
                entry.checked = item.value(QStringLiteral("checked")).toBool();
            if (item.contains(QStringLiteral("truncated")))
                entry.truncated = item.value(QStringLiteral("truncated")).toBool();
            shown.items.append(entry);
        }
        windows.append(shown);
    }
    return windows;
}

// The shown item named `name` ("name") or, with a "text:" prefix, showing
// that text ("text:Affichage"), or with "accessible:", called so for a
// screen reader ("accessible:Pause batterie"), on top of the others: the last one found,
// since the windows list later items over earlier ones. "window|selector"
// looks in that window only ("miniPlayer|playButton").
inline std::optional<ShownItem> shownItem(QString selector, const QList<ShownWindow> &windows = shownWindows())
{
    QString inWindow;
    if (const auto bar = selector.indexOf(QLatin1Char('|')); bar > 0) {
        inWindow = selector.left(bar);
        selector = selector.mid(bar + 1);
    }
    const bool byText = selector.startsWith(QLatin1String("text:"));
    const bool byAccessible = selector.startsWith(QLatin1String("accessible:"));
    const QString wanted = byText ? selector.mid(5) : byAccessible ? selector.mid(11) : selector;
    std::optional<ShownItem> found;
    for (const ShownWindow &window : windows) {
        if (!inWindow.isEmpty() && window.name != inWindow)
            continue;
        for (const ShownItem &item : window.items) {
            if ((byText ? item.text : byAccessible ? item.accessible : item.name) == wanted)
                found = item;
        }
    }
    return found;
}

// What of the shown windows, menus and popups does not lie whole on its
// screen, or, for a menu or popup drawn inside a window, inside that window:
// one line each, empty when all do.
inline QStringList misplacedSurfaces(const QList<ShownWindow> &windows = shownWindows())
{
    QStringList misplaced;
    const auto text = [](const QRect &r) { return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); };
    for (const ShownWindow &window : windows) {
        if (!window.screen.isEmpty() && !window.screen.contains(window.rect))
            misplaced << QStringLiteral("window %1 at %2 outside its screen %3").arg(window.name, text(window.rect), text(window.screen));
        for (const ShownItem &item : window.items) {
            if (item.type != QLatin1String("PopupItem"))
                continue;
            // the shown part is cut to the window: a whole popup shows all of itself
            if (item.rect.width() < item.size.width() - 1 || item.rect.height() < item.size.height() - 1)
                misplaced << QStringLiteral("popup %1 in %2 shows %3 of %4×%5")
                                 .arg(item.name, window.name, text(item.rect))
                                 .arg(item.size.width())
                                 .arg(item.size.height());
        }
    }
    return misplaced;
}
