/*
 * Turns the end of a network reply, by finishing or by deletion, into a future that a coroutine
 * can await.
 */
#include "Services/NetworkReplyWait.h"

#include <QCoro/QCoroFuture>
#include <QNetworkReply>
#include <QPromise>

namespace NetworkReplyWait {

QCoro::Task<> untilEnded(QNetworkReply *reply)
{
    QPromise<void> settled;
    settled.start();
    auto future = settled.future();
    QObject context; // the connections end with the wait
    const auto settle = [&settled] {
        if (!settled.future().isFinished())
            settled.finish();
    };
    QObject::connect(reply, &QNetworkReply::finished, &context, settle);
    QObject::connect(reply, &QObject::destroyed, &context, settle);
    // Checked after connecting: a reply that finished earlier will not signal again, and the wait
    // would hang.
    if (reply->isFinished())
        settle();
    co_await future;
}

} // namespace NetworkReplyWait
