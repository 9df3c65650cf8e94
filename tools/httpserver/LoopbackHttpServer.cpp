/*
 * Answers at most one request per connection. accept() gives each socket a Connection, readFrom()
 * gathers bytes until the blank line that ends the head, resolve() turns the request into a Reply,
 * and answer() writes the head. The body then leaves through pump(), which bytesWritten calls
 * again as the socket drains, or through a timer when the reply is trickled. Both take their bytes
 * from nextBody(), which counts Connection::remaining down, and the flags answered and closing
 * keep later signals from parsing or sending again.
 */
#include "LoopbackHttpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {
// Size of one read from the body. pump() stops queueing once four of these, 1 MiB, wait in the
// socket, so through pump() less than 1.25 MiB is queued.
constexpr qint64 kChunk = 256 * 1024;
constexpr qint64 kMaxHeader = 64 * 1024;

QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

QByteArray contentTypeFor(const QString &path)
{
    const auto suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("json")) return "application/json";
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) return "image/jpeg";
    if (suffix == QLatin1String("png")) return "image/png";
    if (suffix == QLatin1String("heic")) return "image/heic";
    if (suffix == QLatin1String("mp4") || suffix == QLatin1String("mov")) return "video/mp4";
    if (suffix == QLatin1String("m4a")) return "audio/mp4";
    if (suffix == QLatin1String("html")) return "text/html; charset=utf-8";
    return "application/octet-stream";
}
} // namespace

// Lives as long as its socket's entry in m_connections, which owns it through a raw pointer; the
// disconnected handler or the destructor deletes it.
struct LoopbackHttpServer::Connection
{
    QByteArray buffer;
    bool answered = false;
    std::unique_ptr<QFile> file; // the body, when it is a file
    QByteArray body;             // the body, when it is not
    qint64 remaining = 0;        // bytes of the body still to send, filler included
    bool padded = false;         // spaces follow the body up to the declared length
    bool closing = false;
    std::unique_ptr<QTimer> trickle;
};

LoopbackHttpServer::LoopbackHttpServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::accept);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    m_server.close();
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        // The disconnect comes first because abort() emits disconnected, whose handler would take
        // the entry out of the hash during this loop and delete the same Connection.
        it.key()->disconnect(this);
        it.key()->abort();
        delete it.value();
    }
}

bool LoopbackHttpServer::start(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

quint16 LoopbackHttpServer::port() const
{
    return m_server.serverPort();
}

QUrl LoopbackHttpServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

void LoopbackHttpServer::serveFolder(const QString &root, const QString &prefix)
{
    // The canonical path has its links resolved, so resolve() can compare it with a canonical file
    // path. A folder that does not exist gives an empty string, and an unrouted GET then gets 404.
    m_root = QDir(root).canonicalPath();
    // The closing slash keeps a prefix of /media from matching /media2/a.jpg.
    m_prefix = prefix.endsWith(QLatin1Char('/')) ? prefix : prefix + QLatin1Char('/');
}

void LoopbackHttpServer::route(const QString &path, Handler handler)
{
    m_routes.insert(path, std::move(handler));
}

void LoopbackHttpServer::reply(const QString &path, Reply reply)
{
    route(path, [reply](const Request &) { return reply; });
}

void LoopbackHttpServer::clearRoutes()
{
    m_routes.clear();
}

int LoopbackHttpServer::count(const QString &path) const
{
    int n = 0;
    for (const auto &r : m_requests)
        n += r.path == path ? 1 : 0;
    return n;
}

void LoopbackHttpServer::accept()
{
    // One signal can stand for several waiting clients, so the queue is emptied here.
    while (auto *socket = m_server.nextPendingConnection()) {
        m_connections.insert(socket, new Connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { pump(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // take() removes the entry before the delete, so a late signal finds no Connection and
            // returns. The socket is the sender here and has to outlive the call.
            delete m_connections.take(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackHttpServer::readFrom(QTcpSocket *socket)
{
    auto *c = m_connections.value(socket);
    if (!c)
        return;
    c->buffer += socket->readAll();
    if (c->answered)
        return;
    // The search covers the whole buffer each time, since the blank line may arrive split over two
    // reads.
    const auto end = c->buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (c->buffer.size() > kMaxHeader)
            socket->abort();
        return;
    }
    c->answered = true;

    Request request;
    const auto lines = c->buffer.left(end).split('\n');
    const auto parts = lines.value(0).trimmed().split(' ');
    request.method = parts.value(0);
    request.target = parts.value(1);
    const QUrl url(QString::fromLatin1(request.target));
    request.path = url.path(QUrl::FullyDecoded);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Cutting at the first colon keeps the rest in the value: "Host: localhost:8080" gives
        // host and localhost:8080. A repeated name overwrites the earlier one.
        const auto colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // Recorded before the answer, so a request that gets silence still counts.
    m_requests.append(request);
    Q_EMIT requestReceived(request.path);
    answer(socket, request);
}

LoopbackHttpServer::Reply LoopbackHttpServer::resolve(const Request &request) const
{
    if (const auto it = m_routes.constFind(request.path); it != m_routes.cend())
        return (*it)(request);

    Reply r;
    if (request.method != "GET" && request.method != "HEAD") {
        r.status = 405;
        return r;
    }
    if (m_root.isEmpty() || !request.path.startsWith(m_prefix)) {
        r.status = 404;
        return r;
    }
    const auto relative = request.path.mid(m_prefix.size());
    const auto candidate = QDir::cleanPath(m_root + QLatin1Char('/') + relative);
    const QFileInfo info(candidate);
    // never serve anything outside the folder, links included
    const auto canonical = info.canonicalFilePath();
    // A missing file has an empty canonical path. The slash after the root keeps a sibling such as
    // /data/site2 from passing for /data/site.
    if (!info.isFile() || !canonical.startsWith(m_root + QLatin1Char('/'))) {
        r.status = 404;
        r.contentType = "text/plain";
        r.body = "not found\n";
        return r;
    }
    r.file = canonical;
    r.contentType = contentTypeFor(canonical);
    return r;
}

void LoopbackHttpServer::answer(QTcpSocket *socket, const Request &request)
{
    auto *c = m_connections.value(socket);
    const Reply r = resolve(request);
    if (r.behaviour == Behaviour::NeverAnswer)
        return;

    qint64 length = r.body.size();
    if (!r.file.isEmpty()) {
        c->file = std::make_unique<QFile>(r.file);
        if (!c->file->open(QIODevice::ReadOnly)) {
            c->file.reset();
            socket->write("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        length = c->file->size();
    } else {
        c->body = r.body;
    }
    if (r.declaredLength) {
        // The declared length can only lengthen the body: 10 real bytes declared as 1000 go out
        // with 990 spaces, while a figure below 10 leaves the length at 10.
        length = std::max(length, *r.declaredLength);
        c->padded = true;
    }

    QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + reason(r.status) + "\r\n";
    head += "Content-Type: " + r.contentType + "\r\n";
    if (r.behaviour != Behaviour::NoLength)
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    for (const auto &[name, value] : r.headers)
        head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);

    if (request.method == "HEAD") {
        c->closing = true;
        socket->disconnectFromHost();
        return;
    }
    if (r.behaviour == Behaviour::CloseMidBody) {
        // before the write: flushing may ask for more at once
        c->closing = true;
        c->remaining = length;
        socket->write(nextBody(*c, length / 2));
        socket->flush();
        socket->disconnectFromHost();
        return;
    }
    c->remaining = length;
    if (r.trickleInterval.count() > 0) {
        c->trickle = std::make_unique<QTimer>();
        // At least one byte per tick, or remaining would not reach zero.
        const qint64 piece = std::max<qint64>(1, r.trickleBytes);
        connect(c->trickle.get(), &QTimer::timeout, socket, [this, socket, piece] {
            auto *c = m_connections.value(socket);
            if (!c)
                return;
            socket->write(nextBody(*c, piece));
            if (c->remaining == 0) {
                c->trickle.release()->deleteLater(); // it is the sender
                c->closing = true;
                socket->disconnectFromHost();
            }
        });
        c->trickle->start(r.trickleInterval);
        return;
    }
    pump(socket);
}

QByteArray LoopbackHttpServer::nextBody(Connection &c, qint64 size)
{
    size = std::min(size, c.remaining);
    QByteArray out;
    if (c.file) {
        out = c.file->read(size);
    } else {
        out = c.body.left(size);
        c.body.remove(0, out.size());
    }
    // past the real body: filler up to the declared length
    if (out.size() < size && c.padded)
        out.append(QByteArray(size - out.size(), ' '));
    c.remaining -= out.size();
    return out;
}

void LoopbackHttpServer::pump(QTcpSocket *socket)
{
    auto *c = m_connections.value(socket);
    if (!c || c->trickle || c->closing)
        return;
    // keep a few chunks in flight, no more
    while (c->remaining > 0 && socket->bytesToWrite() < 4 * kChunk) {
        const auto chunk = nextBody(*c, kChunk);
        // Bytes are still owed but none came, for instance because the file shrank after its size
        // was declared. Aborting lets the client see a broken transfer instead of a wait.
        if (chunk.isEmpty()) {
            socket->abort();
            return;
        }
        socket->write(chunk);
    }
    // An empty body arrives here at once and closes after the head; disconnectFromHost() first
    // lets queued data go out.
    if (c->remaining == 0) {
        c->file.reset();
        c->closing = true;
        socket->disconnectFromHost();
    }
}
