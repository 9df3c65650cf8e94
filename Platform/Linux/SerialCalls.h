#pragma once

#include <QFuture>
#include <QPromise>

#include <QCoro/QCoroFuture>

#include <memory>

namespace Platform {

// Lets the coroutines of one object take turns: a call takes a turn, awaits
// `previous` (every call that took a turn before it has then ended) and
// hands on when its turn is destroyed. Main thread only.
class SerialCalls
{
public:
    class Turn
    {
    public:
        explicit Turn(QFuture<void> previous, std::shared_ptr<QPromise<void>> done)
            : previous(std::move(previous))
            , m_done(std::move(done))
        {
        }
        Turn(Turn &&) = default;
        Turn &operator=(Turn &&) = default;
        ~Turn()
        {
            if (m_done)
                m_done->finish();
        }

        QFuture<void> previous;

    private:
        std::shared_ptr<QPromise<void>> m_done;
    };

    Turn take()
    {
        auto done = std::make_shared<QPromise<void>>();
        done->start();
        Turn turn(m_last, done);
        m_last = done->future();
        return turn;
    }

private:
    QFuture<void> m_last = QtFuture::makeReadyFuture();
};

} // namespace Platform
