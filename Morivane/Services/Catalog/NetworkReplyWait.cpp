/*
 * Turns the end of a network reply, whether it completes or is deleted, into a future that a
 * coroutine can await, and words the outcome for the user. The two functions share no state: a
 * caller waits first, checks that the reply still exists, then asks for its failure text.
 */
#include "Services/Catalog/NetworkReplyWait.h"

#include "Model/Texts.h"
#include "Services/Catalog/Downloader.h"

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
        // A reply that finishes and is destroyed before the coroutine resumes calls this twice;
        // only the first call may finish the promise.
        if (!settled.future().isFinished())
            settled.finish();
    };
    QObject::connect(reply, &QNetworkReply::finished, &context, settle);
    QObject::connect(reply, &QObject::destroyed, &context, settle);
    // A reply that finished earlier does not emit the signal again.
    if (reply->isFinished())
        settle();
    co_await future;
}

std::optional<QString> failureText(const QNetworkReply &reply)
{
    const auto status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Tested before the error code, so a 404 gives the HTTP text although Qt reports an error for
    // it too.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        return Texts::tr("le serveur a répondu HTTP %1.").arg(status.toInt());
    if (reply.error() == QNetworkReply::NoError)
        return std::nullopt;
    using Kind = Downloader::Failure::Kind;
    switch (Downloader::Failure::kindOf(reply.error())) {
    case Kind::TimedOut:
        return Texts::tr("le serveur ne répond pas.");
    case Kind::Interrupted:
        return Texts::tr("la connexion a été coupée avant la fin du fichier.");
    case Kind::Unreachable:
        return Texts::tr("serveur injoignable.");
    default:
        return Texts::tr("erreur réseau.");
    }
}

} // namespace NetworkReplyWait
