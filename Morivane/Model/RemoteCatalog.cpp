#include "Model/RemoteCatalog.h"

#include "App/AppLanguage.h"
#include "App/Defaults.h"
#include "App/Log.h"
#include "App/Texts.h"
#include "Model/Category.h"
#include "Services/ContentAddress.h"
#include "Services/WorkerPool.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QPromise>
#include <QtConcurrent>

namespace RemoteCatalog {

namespace {

// Where a value sits in the file, spelt out only when something is wrong
// there: the happy path builds no text.
struct Where
{
    const Where *parent = nullptr;
    const char *name = nullptr;      // a fixed key
    const QString *mapKey = nullptr; // a key of a dictionary
    qsizetype index = -1;            // an array index

    Where key(const char *key) const { return {this, key, nullptr, -1}; }
    Where key(const QString &key) const { return {this, nullptr, &key, -1}; }
    Where at(qsizetype i) const { return {this, nullptr, nullptr, i}; }

    QString text() const
    {
        QString out = parent ? parent->text() : QString();
        if (index >= 0)
            return out + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
        const QString part = name ? QString::fromLatin1(name) : mapKey ? *mapKey : QString();
        if (part.isEmpty() && !mapKey)
            return out;
        return out.isEmpty() ? part : out + QLatin1Char('.') + part;
    }
};

class Decoder
{
public:
    QString error;

    bool missing(const Where &where)
    {
        error = Texts::tr("fichier du catalogue illisible (« %1 » manque).").arg(where.text());
        return false;
    }

    bool wrongShape(const Where &where)
    {
        error = Texts::tr("fichier du catalogue illisible (« %1 » n'a pas la forme attendue).").arg(where.text());
        return false;
    }

    // A required key: missing or null fails.
    template<typename T, typename Read>
    bool required(const QJsonObject &object, const char *key, const Where &where, T &out, Read read)
    {
        const auto value = object.value(QLatin1String(key));
        const auto here = where.key(key);
        if (value.isUndefined() || value.isNull())
            return missing(here);
        return (this->*read)(value, here, out);
    }

    // An optional key: missing or null leaves `out` empty.
    template<typename T, typename Read>
    bool optional(const QJsonObject &object, const char *key, const Where &where, std::optional<T> &out, Read read)
    {
        const auto value = object.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            return true;
        T decoded;
        if (!(this->*read)(value, where.key(key), decoded))
            return false;
        out = std::move(decoded);
        return true;
    }

    bool text(const QJsonValue &value, const Where &where, QString &out)
    {
        if (!value.isString())
            return wrongShape(where);
        out = value.toString();
        return true;
    }

    bool integer(const QJsonValue &value, const Where &where, qint64 &out)
    {
        if (!value.isDouble())
            return wrongShape(where);
        const qint64 whole = value.toInteger();
        if (double(whole) != value.toDouble())
            return wrongShape(where);
        out = whole;
        return true;
    }

    bool number(const QJsonValue &value, const Where &where, double &out)
    {
        if (!value.isDouble())
            return wrongShape(where);
        out = value.toDouble();
        return true;
    }

    bool boolean(const QJsonValue &value, const Where &where, bool &out)
    {
        if (!value.isBool())
            return wrongShape(where);
        out = value.toBool();
        return true;
    }

    bool file(const QJsonValue &value, const Where &where, File &out)
    {
        if (!value.isObject())
            return wrongShape(where);
        const auto object = value.toObject();
        return required(object, "path", where, out.path, &Decoder::text)
               && required(object, "bytes", where, out.bytes, &Decoder::integer)
               && required(object, "sha256", where, out.sha256, &Decoder::text);
    }

    bool moment(const QJsonValue &value, const Where &where, Moment &out)
    {
        if (!value.isObject())
            return wrongShape(where);
        const auto object = value.toObject();
        return required(object, "name", where, out.name, &Decoder::text)
               && required(object, "dayFraction", where, out.dayFraction, &Decoder::number)
               && required(object, "dark", where, out.dark, &Decoder::boolean)
               && required(object, "file", where, out.file, &Decoder::file);
    }

    template<typename T>
    bool list(const QJsonValue &value, const Where &where, QList<T> &out, bool (Decoder::*read)(const QJsonValue &, const Where &, T &))
    {
        if (!value.isArray())
            return wrongShape(where);
        const auto array = value.toArray();
        out.clear();
        out.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            T item;
            if (!(this->*read)(array.at(i), where.at(i), item))
                return false;
            out.append(std::move(item));
        }
        return true;
    }

    template<typename T>
    bool map(const QJsonValue &value, const Where &where, QMap<QString, T> &out, bool (Decoder::*read)(const QJsonValue &, const Where &, T &))
    {
        if (!value.isObject())
            return wrongShape(where);
        const auto object = value.toObject();
        out.clear();
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString key = it.key();
            T item;
            if (!(this->*read)(it.value(), where.key(key), item))
                return false;
            out.insert(key, std::move(item));
        }
        return true;
    }

    bool moments(const QJsonValue &value, const Where &where, QList<Moment> &out) { return list(value, where, out, &Decoder::moment); }
    bool texts(const QJsonValue &value, const Where &where, QMap<QString, QString> &out) { return map(value, where, out, &Decoder::text); }
    bool fileMap(const QJsonValue &value, const Where &where, QMap<QString, File> &out) { return map(value, where, out, &Decoder::file); }
    bool seasonMoments(const QJsonValue &value, const Where &where, QMap<QString, QList<Moment>> &out)
    {
        return map(value, where, out, &Decoder::moments);
    }

    bool ambiance(const QJsonValue &value, const Where &where, AmbianceSpec &out)
    {
        auto decoded = AmbianceSpec::fromJson(value);
        if (!decoded) {
            error = Texts::tr("fichier du catalogue illisible (%1, dans « %2 »).").arg(decoded.error(), where.text());
            return false;
        }
        out = std::move(decoded).value();
        return true;
    }

    bool entry(const QJsonValue &value, const Where &where, Entry &out)
    {
        if (!value.isObject())
            return wrongShape(where);
        const auto object = value.toObject();
        return required(object, "id", where, out.id, &Decoder::text)
               && required(object, "category", where, out.category, &Decoder::text)
               && required(object, "key", where, out.key, &Decoder::text)
               && required(object, "title", where, out.title, &Decoder::texts)
               && required(object, "kind", where, out.kind, &Decoder::text)
               && required(object, "files", where, out.files, &Decoder::fileMap)
               && optional(object, "moments", where, out.moments, &Decoder::moments)
               && optional(object, "states", where, out.states, &Decoder::fileMap)
               && optional(object, "loopStates", where, out.loopStates, &Decoder::fileMap)
               && optional(object, "ambiance", where, out.ambiance, &Decoder::ambiance)
               && optional(object, "seasonMoments", where, out.seasonMoments, &Decoder::seasonMoments);
    }

    bool entries(const QJsonValue &value, const Where &where, QList<Entry> &out) { return list(value, where, out, &Decoder::entry); }

    bool root(const QJsonObject &object, Root &out)
    {
        const Where top;
        return required(object, "version", top, out.version, &Decoder::integer)
               && required(object, "pieces", top, out.pieces, &Decoder::entries)
               && optional(object, "minAppVersion", top, out.minAppVersion, &Decoder::text);
    }
};

// Turns the media files of the entries into local cache files, and records
// the remote twin of each accepted one.
class Builder
{
public:
    Builder(const QString &base, const QString &cacheFolder)
        : m_root(QDir::cleanPath(cacheFolder))
        , m_prefix(m_root.endsWith(QLatin1Char('/')) ? m_root : m_root + QLatin1Char('/'))
    {
        const QUrl url(base);
        if (url.isValid() && !url.isRelative() && !url.host().isEmpty())
            m_base = url;
    }

    Downloader::Manifest manifest;

    // The local cache file of `file`, or nothing when its path is absolute
    // or does not resolve to a file inside the cache folder.
    std::optional<QUrl> local(const File &file)
    {
        if (file.path.startsWith(QLatin1Char('/')))
            return std::nullopt;
        const QString path = QDir::cleanPath(m_prefix + file.path);
        if (!path.startsWith(m_prefix))
            return std::nullopt; // outside the folder, or the folder itself
        QUrl url = QUrl::fromLocalFile(path);
        if (m_base) {
            // The remote address keeps the path as written, each segment encoded.
            const QUrl remote = ContentAddress::appending(*m_base, file.path);
            if (remote.isValid())
                manifest.insert(url, Downloader::Entry{remote, file.bytes, file.sha256});
        }
        return url;
    }

    QList<Piece::Moment> moments(const QList<Moment> &list)
    {
        QList<Piece::Moment> out;
        out.reserve(list.size());
        for (const auto &moment : list) {
            if (auto url = local(moment.file))
                out.append(Piece::Moment{std::move(*url), moment.name, moment.dayFraction, moment.dark});
        }
        return out;
    }

    QMap<QString, QUrl> files(const std::optional<QMap<QString, File>> &map)
    {
        QMap<QString, QUrl> out;
        if (!map)
            return out;
        for (auto it = map->cbegin(); it != map->cend(); ++it) {
            if (auto url = local(it.value()))
                out.insert(it.key(), std::move(*url));
        }
        return out;
    }

    std::optional<QUrl> role(const Entry &entry, const QString &name)
    {
        const auto it = entry.files.constFind(name);
        if (it == entry.files.cend())
            return std::nullopt;
        return local(*it);
    }

private:
    QString m_root;
    QString m_prefix;
    std::optional<QUrl> m_base;
};

QString titleOf(const Entry &entry, const QString &language)
{
    for (const auto &code : {language, QStringLiteral("en"), QStringLiteral("fr")}) {
        const auto it = entry.title.constFind(code);
        if (it != entry.title.cend())
            return *it;
    }
    return entry.key;
}

QThreadPool &pool()
{
    return WorkerPool::files();
}

} // namespace

QString fileName()
{
    return QStringLiteral("catalog.json");
}

QString cachedBaseKey()
{
    return QStringLiteral("catalogBaseURLCached");
}

Decoded<Root> decode(const QByteArray &bytes)
{
    QJsonParseError parseError;
    const auto document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return Decoded<Root>::failure(
            Texts::tr("fichier du catalogue illisible (JSON invalide à l'octet %1).").arg(parseError.offset));
    if (!document.isObject())
        return Decoded<Root>::failure(Texts::tr("fichier du catalogue illisible (objet attendu)."));
    Decoder decoder;
    Root root;
    if (!decoder.root(document.object(), root))
        return Decoded<Root>::failure(decoder.error);
    return root;
}

Decoded<Parsed> parse(const QByteArray &bytes, const QString &base, const QString &cacheFolder)
{
    auto decoded = decode(bytes);
    if (!decoded)
        return Decoded<Parsed>::failure(decoded.error());
    const Root root = std::move(decoded).value();

    Builder builder(base, cacheFolder);
    const QString language = AppLanguage::code();
    static const QString kStill = QStringLiteral("still"), kLoop = QStringLiteral("loop"), kThumb = QStringLiteral("thumb");

    Parsed parsed;
    parsed.minAppVersion = root.minAppVersion;
    parsed.pieces.reserve(root.pieces.size());
    for (const auto &entry : root.pieces) {
        auto category = Category::named(entry.category);
        if (!category)
            continue;
        auto still = builder.role(entry, kStill);
        if (!still)
            continue;
        Piece piece;
        piece.id = entry.id;
        piece.category = std::move(*category);
        piece.key = entry.key;
        piece.still = std::move(*still);
        if (entry.moments)
            piece.moments = builder.moments(*entry.moments);
        piece.states = builder.files(entry.states);
        piece.title = titleOf(entry, language);
        piece.loop = builder.role(entry, kLoop);
        piece.thumb = builder.role(entry, kThumb);
        piece.loopStates = builder.files(entry.loopStates);
        if (entry.seasonMoments) {
            for (auto it = entry.seasonMoments->cbegin(); it != entry.seasonMoments->cend(); ++it) {
                auto frames = builder.moments(it.value());
                if (!frames.isEmpty())
                    piece.seasonMoments.insert(it.key(), std::move(frames));
            }
        }
        piece.ambiance = entry.ambiance;
        parsed.pieces.append(std::move(piece));
    }
    parsed.manifest = std::move(builder.manifest);
    return parsed;
}

namespace {

QString transportError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // how the transfer time-out ends a reply
        return Texts::tr("le serveur ne répond pas.");
    case QNetworkReply::RemoteHostClosedError:
        return Texts::tr("la connexion a été coupée avant la fin du fichier.");
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return Texts::tr("serveur injoignable.");
    default:
        return Texts::tr("erreur réseau.");
    }
}

// Parses, then keeps the bytes as the cached copy: a file that does not
// parse never replaces the copy, and the copy is replaced in one step.
Decoded<Parsed> parseAndKeep(const QByteArray &bytes, const QString &base)
{
    const auto folder = Downloader::cacheDirectory();
    if (!folder)
        return Decoded<Parsed>::failure(Texts::tr("dossier du cache inaccessible."));
    auto parsed = parse(bytes, base, *folder);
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

QCoro::Task<Decoded<Parsed>> load(QNetworkAccessManager &network, QString base, std::chrono::milliseconds timeout)
{
    const QUrl address = ContentAddress::appending(QUrl(base), fileName());
    if (!address.isValid())
        co_return Decoded<Parsed>::failure(Texts::tr("adresse du catalogue invalide."));

    QNetworkRequest request(address);
    request.setTransferTimeout(int(timeout.count()));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QPointer<QNetworkReply> reply = network.get(request);
    {
        // Resumes once the reply has finished or is gone with its manager,
        // always from the event loop.
        QPromise<void> settled;
        settled.start();
        auto future = settled.future();
        QObject context;
        const auto settle = [&settled] {
            if (!settled.future().isFinished())
                settled.finish();
        };
        QObject::connect(reply, &QNetworkReply::finished, &context, settle);
        QObject::connect(reply, &QObject::destroyed, &context, settle);
        if (reply->isFinished())
            settle();
        co_await future;
    }
    if (!reply)
        co_return Decoded<Parsed>::failure(Texts::tr("erreur réseau."));
    reply->deleteLater();

    const auto status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        qCWarning(lcCatalog, "catalogue : HTTP %d", status.toInt());
        co_return Decoded<Parsed>::failure(Texts::tr("le serveur a répondu HTTP %1.").arg(status.toInt()));
    }
    if (reply->error() != QNetworkReply::NoError) {
        qCWarning(lcCatalog, "catalogue : %s", qUtf8Printable(reply->errorString()));
        co_return Decoded<Parsed>::failure(transportError(reply->error()));
    }
    const QByteArray body = reply->readAll();

    // g++ 12 destroys the temporaries of a co_await expression twice: the
    // future is made in a statement of its own.
    auto parsing = QtConcurrent::run(&pool(), parseAndKeep, body, base);
    auto parsed = co_await parsing;
    if (parsed)
        Defaults::standard().set(cachedBaseKey(), base);
    else
        qCWarning(lcCatalog, "catalogue refusé : %s", qUtf8Printable(parsed.error()));
    co_return parsed;
}

} // namespace RemoteCatalog
