#include "Services/Catalog/RemoteCatalogFetch.h"

#include "Foundation/AppLanguage.h"
#include "Foundation/Defaults.h"
#include "Foundation/Log.h"
#include "Model/ContentPath.h"
#include "Model/Texts.h"
#include "Services/Catalog/CacheManager.h"
#include "Services/Catalog/Downloader.h"
#include "Services/Catalog/NetworkReplyWait.h"
#include "Foundation/WorkerPool.h"
#include "Platform/PoolRun.h"

#include <QCoro/QCoroFuture>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QtConcurrent>

namespace RemoteCatalog {

namespace {

// Parses, then keeps the bytes as the cached copy: a file that does not
// parse never replaces the copy, and the copy is replaced in one step.
Decoded<Parsed> parseAndKeep(const QByteArray &bytes, const QString &base, const QString &language)
{
    const auto folder = Downloader::cacheDirectory();
    if (!folder)
        return Decoded<Parsed>::failure(Texts::tr("dossier du cache inaccessible."));
    auto parsed = parse(bytes, base, *folder, language);
    if (!parsed)
        return parsed;
    QSaveFile copy(*folder + QLatin1Char('/') + fileName());
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit()) {
        qCWarning(lcCatalog, "copie du catalogue impossible : %s", qUtf8Printable(copy.errorString()));
        return Decoded<Parsed>::failure(Texts::tr("impossible d'enregistrer le catalogue dans le cache."));
    }
    return parsed;
}

} // namespace

QString cachedBaseKey()
{
    return QStringLiteral("catalogBaseURLCached");
}

QCoro::Task<Decoded<Parsed>> load(QNetworkAccessManager &network, Defaults &defaults, QString base,
                                  FetchLimits limits)
{
    const QUrl address = ContentPath::appending(QUrl(base), fileName());
    if (!address.isValid())
        co_return Decoded<Parsed>::failure(Texts::tr("adresse du catalogue invalide."));

    QNetworkRequest request(address);
    request.setTransferTimeout(int(limits.silence.count()));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QPointer<QNetworkReply> reply = network.get(request);

    // The body is taken as it arrives, so that the network layer never holds
    // more of it than the limit.
    QByteArray body;
    std::optional<QString> refusal;
    const auto refuse = [&](QString why) {
        if (refusal)
            return;
        refusal = std::move(why);
        // Qt does not expect a reply to be aborted from inside its own signals
        QMetaObject::invokeMethod(reply, [reply] {
            if (reply && reply->isRunning())
                reply->abort();
        }, Qt::QueuedConnection);
    };
    {
        QObject context; // the connections and the deadline end with the wait
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &context, [&] {
            const auto declared = reply->header(QNetworkRequest::ContentLengthHeader);
            if (declared.isValid() && declared.toLongLong() > limits.maxBytes)
                refuse(Texts::tr("le serveur annonce un catalogue de %1, plus que les %2 qu'un catalogue peut faire.")
                           .arg(CacheManager::format(declared.toLongLong()), CacheManager::format(limits.maxBytes)));
        });
        QObject::connect(reply, &QNetworkReply::readyRead, &context, [&] {
            if (refusal) {
                reply->skip(reply->bytesAvailable());
                return;
            }
            body += reply->read(std::min(reply->bytesAvailable(), limits.maxBytes + 1 - body.size()));
            if (body.size() > limits.maxBytes) {
                body.clear();
                refuse(Texts::tr("le serveur envoie un catalogue de plus de %1.").arg(CacheManager::format(limits.maxBytes)));
            }
        });
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &context, [&] {
            refuse(Texts::tr("le serveur n'a pas envoyé le catalogue en %1 s.").arg(qlonglong(limits.deadline.count() / 1000)));
        });
        deadline.start(limits.deadline);
        co_await NetworkReplyWait::untilEnded(reply); // the reply may be gone with its manager
    }
    if (!reply)
        co_return Decoded<Parsed>::failure(Texts::tr("erreur réseau."));
    reply->deleteLater();

    if (refusal) {
        qCWarning(lcCatalog, "catalogue refusé : %s", qUtf8Printable(*refusal));
        co_return Decoded<Parsed>::failure(*refusal);
    }
    if (const auto failure = NetworkReplyWait::failureText(*reply)) {
        const auto status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        qCWarning(lcCatalog, "catalogue : HTTP %d, %s", status, qUtf8Printable(reply->errorString()));
        co_return Decoded<Parsed>::failure(*failure);
    }
    body += reply->readAll(); // what came with the end
    if (body.size() > limits.maxBytes)
        co_return Decoded<Parsed>::failure(Texts::tr("le serveur envoie un catalogue de plus de %1.").arg(CacheManager::format(limits.maxBytes)));

    // g++ 12 destroys the temporaries of a co_await expression twice: the
    // future is made in a statement of its own.
    auto parsing = Platform::runOn(WorkerPool::files(), parseAndKeep, body, base, AppLanguage::code());
    auto parsed = co_await parsing;
    if (parsed)
        defaults.set(cachedBaseKey(), base);
    else
        qCWarning(lcCatalog, "catalogue refusé : %s", qUtf8Printable(parsed.error()));
    co_return parsed;
}

} // namespace RemoteCatalog
