#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QTimer>

#include <chrono>
#include <functional>

// A service object on a test bus that answers every method call made to it
// (its path and the paths below) only after `delay`, as a busy or hung
// service would, without holding up the thread that serves it. `answer`
// makes the reply from the call, e.g. `call.createReply(value)`; it may
// answer org.freedesktop.DBus.Properties calls too.
class SlowBusObject : public QDBusVirtualObject
{
public:
    using Answer = std::function<QDBusMessage(const QDBusMessage &call)>;

    SlowBusObject(std::chrono::milliseconds delay, Answer answer)
        : m_delay(delay)
        , m_answer(std::move(answer))
    {
    }

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        ++m_calls;
        message.setDelayedReply(true);
        QTimer::singleShot(m_delay, this, [connection, reply = m_answer(message)]() mutable {
            connection.send(reply);
        });
        return true;
    }

    int calls() const { return m_calls; }

private:
    std::chrono::milliseconds m_delay;
    Answer m_answer;
    int m_calls = 0;
};
