#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1: serves a folder (streamed, never held
// whole in memory) and answers chosen paths with canned or misbehaving
// replies (cut, silent, trickled, or declaring a huge body). Every request
// is recorded. Used by the sample-content server and
// by the tests.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QString path;      // decoded path, without the query
        QByteArray target; // the request target exactly as sent
        QMap<QByteArray, QByteArray> headers; // names in lower case
    };

    enum class Behaviour {
        Normal,
        CloseMidBody, // send the headers and half of the body, then close
        NeverAnswer,  // read the request and keep silent
        NoLength,     // send the body without Content-Length, ending it by closing
    };

    struct Reply
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/octet-stream";
        Behaviour behaviour = Behaviour::Normal;
        QList<std::pair<QByteArray, QByteArray>> headers;
        // Serve this file instead of `body` (streamed).
        QString file;
        // When set, the length the headers declare (unless NoLength): the
        // body is followed by spaces up to it, sent as the client takes them,
        // so that a huge body costs the server no memory.
        std::optional<qint64> declaredLength;
        // When above zero, the body goes out `trickleBytes` at a time, one
        // piece per interval, for as long as the client listens.
        std::chrono::milliseconds trickleInterval{0};
        qint64 trickleBytes = 1;
    };

    using Handler = std::function<Reply(const Request &)>;

    explicit LoopbackHttpServer(QObject *parent = nullptr);
    ~LoopbackHttpServer() override;

    // Listens on 127.0.0.1 at `port` (0 picks a free one).
    bool start(quint16 port = 0);
    quint16 port() const;
    // "http://127.0.0.1:<port>"
    QUrl baseUrl() const;

    // Files under `root` are served at `prefix` + their relative path.
    void serveFolder(const QString &root, const QString &prefix = QStringLiteral("/"));
    // A handler for one exact path; it wins over the folder.
    void route(const QString &path, Handler handler);
    void reply(const QString &path, Reply reply);
    void clearRoutes();

    QList<Request> requests() const { return m_requests; }
    int count(const QString &path) const;
    void clearRequests() { m_requests.clear(); }

Q_SIGNALS:
    void requestReceived(const QString &path);

private:
    struct Connection;

    void accept();
    void readFrom(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request);
    Reply resolve(const Request &request) const;
    void pump(QTcpSocket *socket);
    // The next at most `size` bytes of the body; empty at its end.
    QByteArray nextBody(Connection &c, qint64 size);

    QTcpServer m_server;
    QString m_root;
    QString m_prefix = QStringLiteral("/");
    QHash<QString, Handler> m_routes;
    QList<Request> m_requests;
    QHash<QTcpSocket *, Connection *> m_connections;
};
