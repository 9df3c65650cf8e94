#pragma once

#include "Shared/SharedDate.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

// One press of a widget button, left as a file in the folder
// "widget-commands" of the shared container for the application to perform.
struct WidgetCommand
{
    enum class Action {
        Toggle,      // "toggle": play or pause
        Next,        // "next": next music track
        Previous,    // "previous": previous music track
        ToggleSound, // "toggleSound": value is the sound's identifier
        Timer,       // "timer": value is the sleep-timer length in minutes, a decimal integer
        ToggleMusic, // "toggleMusic": music on or off
    };

    Action action = Action::Toggle;
    std::optional<QString> value;
    SharedDate at; // when it was issued

    friend bool operator==(const WidgetCommand &, const WidgetCommand &) = default;

    static QString toRaw(Action action);
    static std::optional<Action> actionFromRaw(QStringView word);
    // A whole signed decimal integer: an optional sign, then ASCII digits only;
    // none for anything else or a number past 64 bits.
    static std::optional<qint64> decimalInteger(QStringView text);

    // The command folder; none without a container.
    static std::optional<QUrl> queueURL();

    // The name of a new file for this command: the milliseconds from 1970 to
    // `at`, rounded, at least 13 digits; "-"; a new upper-case UUID; ".json".
    // A time before 1970 (or not a number) counts as 0, and one past 15 digits
    // as 999999999999999, so that a name always has its shape.
    QString fileName() const;

    QByteArray encode() const;
    // None when the bytes are not a command this system performs.
    static std::optional<WidgetCommand> decode(const QByteArray &bytes);

    // Writes the command into the command folder (or `folder`), which is
    // created with mode 0700; every failure is silent.
    void send() const;
    void send(const QString &folder) const;

    // Waits `interval` on the caller's clock (required: the shared formats link
    // no clock of their own; `Platform::sleepFor` gives one over `Platform::Clock`).
    using Wait = std::function<QCoro::Task<>(std::chrono::milliseconds interval)>;
    static constexpr auto answerCheckInterval = std::chrono::milliseconds(100);
    static constexpr int answerChecks = 15;
    // Sends the command, then checks every 0.1 s of `wait` whether
    // "widget.json" changed, the sign that the application has answered; gives
    // up after 15 checks and leaves the command for the application to find.
    QCoro::Task<> sendAndWait(Wait wait) const;

    // Reads and deletes the command files of the command folder (or `folder`)
    // and gives their commands, earliest first.
    static QList<WidgetCommand> drain();
    static QList<WidgetCommand> drain(const QString &folder);
};
