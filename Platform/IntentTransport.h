#pragma once

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <utility>

namespace Platform {

// How other programs of the session run the application's actions in the
// running instance: a fixed set of methods, named in upper camel case
// ("NextWallpaper", "SleepTimer"…), each taking nothing or one text, and
// answering one sentence or an error. The texts are values only.
class IntentTransport
{
public:
    struct Reply
    {
        // Empty on success; else a short upper-camel-case name of the error ("NotReady").
        QString error;
        // The answer's sentence, or the error's message.
        QString text;
        // "SavedAmbiances" only: identifier and name of each choice, in order.
        QList<std::pair<QString, QString>> choices;

        bool ok() const { return error.isEmpty(); }
        static Reply success(QString text) { return {QString(), std::move(text), {}}; }
        static Reply failure(QString error, QString text) { return {std::move(error), std::move(text), {}}; }
    };

    // Runs a request: the method's name and its text (empty when it takes none).
    using Handler = std::function<QCoro::Task<Reply>(QString method, QString argument)>;

    virtual ~IntentTransport() = default;

    // Offers the methods from this process; requests go to `handler`, on the
    // main thread. False when they cannot be offered.
    virtual bool serve(Handler handler) = 0;
    // Runs `method` in the running instance and resumes with its reply; a
    // reply with the error "Unreachable" when none answered, "Refused" when
    // the instance offers no such method or value.
    virtual QCoro::Task<Reply> call(QString method, std::optional<QString> argument) = 0;
};

} // namespace Platform
