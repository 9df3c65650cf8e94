#pragma once

#include "IntentTransport.h"

#include <QList>

#include <utility>

namespace Platform::Testing {

// A transport in memory: the test sends the requests another program would
// and answers the calls this process makes.
class TestIntentTransport : public IntentTransport
{
public:
    bool serve(Handler handler) override
    {
        m_handler = std::move(handler);
        return true;
    }
    QCoro::Task<Reply> call(QString method, std::optional<QString> argument) override
    {
        m_calls.append({method, argument});
        co_return Reply(m_answer); // a copy: QCoro 0.8 moves from a non-const lvalue
    }

    bool serving() const { return bool(m_handler); }
    // A request from another program, as the transport would hand it in.
    QCoro::Task<Reply> request(QString method, QString argument = {}) { return m_handler(std::move(method), std::move(argument)); }

    void setAnswer(Reply reply) { m_answer = std::move(reply); }
    QList<std::pair<QString, std::optional<QString>>> calls() const { return m_calls; }

private:
    Handler m_handler;
    Reply m_answer;
    QList<std::pair<QString, std::optional<QString>>> m_calls;
};

} // namespace Platform::Testing
