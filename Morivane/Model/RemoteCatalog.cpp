#include "Model/RemoteCatalog.h"

#include "App/AppLanguage.h"
#include "App/Defaults.h"
#include "App/Log.h"
#include "App/Texts.h"
#include "Model/Category.h"
#include "Services/ContentAddress.h"
#include "Services/NetworkReplyWait.h"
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

// One media file as the catalogue lists it.
struct File
{
    QString path;
    qint64 bytes = 0;
    QString sha256;
};

struct Moment
{
    QString name;
    double dayFraction = 0;
    bool dark = false;
    File file;
};

using Files = QList<std::pair<QString, File>>; // key → file, as listed

// Reads the file strictly and builds the pieces in the same pass: every key
// of every entry is checked, kept or not, and the first fault ends the pass.
class Parser
{
public:
    Parser(const QString &base, const QString &cacheFolder)
        : m_language(AppLanguage::code())
        , m_prefix(QDir::cleanPath(cacheFolder))
    {
        if (!m_prefix.endsWith(QLatin1Char('/')))
            m_prefix += QLatin1Char('/');
        const QUrl url(base);
        if (url.isValid() && !url.isRelative() && !url.host().isEmpty())
            m_base = url;
    }

    QString error;
    Parsed parsed;

    bool root(const QJsonObject &object)
    {
        const Where top;
        qint64 version = 0;
        if (!required(object, "version", top, version, &Parser::integer))
            return false;
        const auto pieces = object.value(QLatin1String("pieces"));
        const auto where = top.key("pieces");
        if (pieces.isUndefined() || pieces.isNull())
            return missing(where);
        if (!pieces.isArray())
            return wrongShape(where);
        const auto entries = pieces.toArray();
        parsed.pieces.reserve(entries.size());
        parsed.manifest.reserve(entries.size() * 4);
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (!entry(entries.at(i), where.at(i)))
                return false;
        }
        return optional(object, "minAppVersion", top, parsed.minAppVersion, &Parser::text);
    }

private:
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
        return required(object, "path", where, out.path, &Parser::text)
               && required(object, "bytes", where, out.bytes, &Parser::integer)
               && required(object, "sha256", where, out.sha256, &Parser::text);
    }

    bool moment(const QJsonValue &value, const Where &where, Moment &out)
    {
        if (!value.isObject())
            return wrongShape(where);
        const auto object = value.toObject();
        return required(object, "name", where, out.name, &Parser::text)
               && required(object, "dayFraction", where, out.dayFraction, &Parser::number)
               && required(object, "dark", where, out.dark, &Parser::boolean)
               && required(object, "file", where, out.file, &Parser::file);
    }

    bool moments(const QJsonValue &value, const Where &where, QList<Moment> &out)
    {
        if (!value.isArray())
            return wrongShape(where);
        const auto array = value.toArray();
        out.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            Moment item;
            if (!moment(array.at(i), where.at(i), item))
                return false;
            out.append(std::move(item));
        }
        return true;
    }

    template<typename T>
    bool map(const QJsonValue &value, const Where &where, QList<std::pair<QString, T>> &out,
             bool (Parser::*read)(const QJsonValue &, const Where &, T &))
    {
        if (!value.isObject())
            return wrongShape(where);
        const auto object = value.toObject();
        out.reserve(object.size());
        for (auto it = object.begin(); it != object.end(); ++it) {
            std::pair<QString, T> item{it.key(), T()};
            if (!(this->*read)(it.value(), where.key(item.first), item.second))
                return false;
            out.append(std::move(item));
        }
        return true;
    }

    bool files(const QJsonValue &value, const Where &where, Files &out) { return map(value, where, out, &Parser::file); }
    bool texts(const QJsonValue &value, const Where &where, QList<std::pair<QString, QString>> &out)
    {
        return map(value, where, out, &Parser::text);
    }
    bool seasonMoments(const QJsonValue &value, const Where &where, QList<std::pair<QString, QList<Moment>>> &out)
    {
        return map(value, where, out, &Parser::moments);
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

    // Reads one entry, then makes its piece unless its category is unknown
    // or its still refused.
    bool entry(const QJsonValue &value, const Where &where)
    {
        if (!value.isObject())
            return wrongShape(where);
        const auto object = value.toObject();
        QString id, categoryId, key, kind;
        QList<std::pair<QString, QString>> titles;
        Files roles;
        std::optional<QList<Moment>> frames;
        std::optional<Files> states, loopStates;
        std::optional<AmbianceSpec> recipe;
        std::optional<QList<std::pair<QString, QList<Moment>>>> seasons;
        if (!(required(object, "id", where, id, &Parser::text)
              && required(object, "category", where, categoryId, &Parser::text)
              && required(object, "key", where, key, &Parser::text)
              && required(object, "title", where, titles, &Parser::texts)
              && required(object, "kind", where, kind, &Parser::text)
              && required(object, "files", where, roles, &Parser::files)
              && optional(object, "moments", where, frames, &Parser::moments)
              && optional(object, "states", where, states, &Parser::files)
              && optional(object, "loopStates", where, loopStates, &Parser::files)
              && optional(object, "ambiance", where, recipe, &Parser::ambiance)
              && optional(object, "seasonMoments", where, seasons, &Parser::seasonMoments)))
            return false;

        auto category = Category::named(categoryId);
        if (!category)
            return true;
        auto still = role(roles, u"still");
        if (!still)
            return true;
        Piece piece;
        piece.id = std::move(id);
        piece.category = std::move(*category);
        piece.key = std::move(key);
        piece.still = std::move(*still);
        if (frames)
            piece.moments = localMoments(*frames);
        if (states)
            piece.states = localFiles(*states);
        piece.title = title(titles, piece.key);
        piece.loop = role(roles, u"loop");
        piece.thumb = role(roles, u"thumb");
        if (loopStates)
            piece.loopStates = localFiles(*loopStates);
        if (seasons) {
            for (const auto &[season, list] : *seasons) {
                auto local = localMoments(list);
                if (!local.isEmpty())
                    piece.seasonMoments.insert(season, std::move(local));
            }
        }
        piece.ambiance = std::move(recipe);
        parsed.pieces.append(std::move(piece));
        return true;
    }

    QString title(const QList<std::pair<QString, QString>> &titles, const QString &key) const
    {
        for (const auto &code : {m_language, QStringLiteral("en"), QStringLiteral("fr")}) {
            for (const auto &[language, text] : titles) {
                if (language == code)
                    return text;
            }
        }
        return key;
    }

    // The local cache file of `file`, or nothing when its path is absolute
    // or does not resolve to a file inside the cache folder; an accepted
    // file's remote twin goes into the manifest.
    std::optional<QUrl> local(const File &file)
    {
        if (file.path.startsWith(QLatin1Char('/')))
            return std::nullopt;
        QString path = m_prefix + file.path;
        if (needsCleaning(file.path)) {
            path = QDir::cleanPath(path);
            if (!path.startsWith(m_prefix))
                return std::nullopt; // outside the folder, or the folder itself
        }
        QUrl url = QUrl::fromLocalFile(path);
        if (m_base) {
            // The remote address keeps the path as written, each segment encoded.
            QUrl remote = ContentAddress::appending(*m_base, file.path);
            if (remote.isValid())
                parsed.manifest.insert(url, Downloader::Entry{std::move(remote), file.bytes, file.sha256});
        }
        return url;
    }

    // True unless the relative path is a plain run of names: no empty, "."
    // or ".." segment, no final "/".
    static bool needsCleaning(QStringView path)
    {
        if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
            return true;
        qsizetype start = 0;
        while (start <= path.size()) {
            qsizetype end = path.indexOf(QLatin1Char('/'), start);
            if (end < 0)
                end = path.size();
            const auto segment = path.sliced(start, end - start);
            if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
                return true;
            start = end + 1;
        }
        return false;
    }

    std::optional<QUrl> role(const Files &roles, QStringView name)
    {
        for (const auto &[role, file] : roles) {
            if (role == name)
                return local(file);
        }
        return std::nullopt;
    }

    QList<Piece::Moment> localMoments(const QList<Moment> &list)
    {
        QList<Piece::Moment> out;
        out.reserve(list.size());
        for (const auto &moment : list) {
            if (auto url = local(moment.file))
                out.append(Piece::Moment{std::move(*url), moment.name, moment.dayFraction, moment.dark});
        }
        return out;
    }

    QMap<QString, QUrl> localFiles(const Files &files)
    {
        QMap<QString, QUrl> out;
        for (const auto &[key, file] : files) {
            if (auto url = local(file))
                out.insert(key, std::move(*url));
        }
        return out;
    }

    QString m_language;
    QString m_prefix; // the cache folder, standardised, and "/"
    std::optional<QUrl> m_base;
};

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

Decoded<Parsed> parse(const QByteArray &bytes, const QString &base, const QString &cacheFolder)
{
    QJsonParseError parseError;
    const auto document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return Decoded<Parsed>::failure(
            Texts::tr("fichier du catalogue illisible (JSON invalide à l'octet %1).").arg(parseError.offset));
    if (!document.isObject())
        return Decoded<Parsed>::failure(Texts::tr("fichier du catalogue illisible (objet attendu)."));
    Parser parser(base, cacheFolder);
    if (!parser.root(document.object()))
        return Decoded<Parsed>::failure(parser.error);
    return std::move(parser.parsed);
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
    co_await NetworkReplyWait::untilEnded(reply); // the reply may be gone with its manager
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
