#pragma once

// The scene page's model over the engine with the platform doubles, the
// catalogue's downloader and a loopback server for the media.

#include "../../Services/Wallpaper/WallpaperServiceFixture.h"

#include "UI/Scene/PieceExplorer.h"

#include <QBuffer>
#include <QPainter>

namespace {

// A picture of one colour at a path, for the stills the page decodes.
inline QByteArray pictureBytes(QColor colour, QSize size = {320, 180})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return bytes;
}

class SceneFixture : public WallpaperServiceFixture
{
protected:
    SceneFixture()
    {
        EXPECT_TRUE(server.start());
        explorer.setWallpaper(&engine());
        explorer.setCatalog(&catalog);
    }

    // Serves `bytes` for a cache file through the catalogue's downloader;
    // `status` other than 200 makes it fail.
    void serveRemote(const QUrl &file, const QByteArray &bytes, int status = 200)
    {
        const auto relative = file.toLocalFile().mid(Downloader::cacheDirectory().value().size() + 1);
        server.reply(QStringLiteral("/media/") + relative, LoopbackHttpServer::Reply{status, bytes});
        catalog.downloader().registerEntries(
            {{file, ManifestEntry(server.baseUrl(), QStringLiteral("media/") + relative, bytes.size(),
                                  Sha256Digest::fromHex(QString::fromLatin1(sha256Hex(bytes))))}});
    }
    // A file already on disk that the catalogue also knows remotely.
    void knownRemotely(const QUrl &file)
    {
        QFile f(file.toLocalFile());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        serveRemote(file, f.readAll());
    }
    int requestsFor(const QUrl &file) const
    {
        const auto relative = file.toLocalFile().mid(Downloader::cacheDirectory().value().size() + 1);
        return server.count(QStringLiteral("/media/") + relative);
    }

    static Piece::Moment moment(const QString &id, const QString &name, double fraction, QColor colour = Qt::darkGreen,
                                const QString &season = {})
    {
        return {picture(QStringLiteral("scenes/%1/%2%3.jpg").arg(id, season, name), colour), name, fraction, false};
    }
    // A series of `names`, evenly through the day from 0.2.
    static Piece series(const QString &id, const QStringList &names)
    {
        Piece p = scene(id, QStringLiteral("Série ") + id);
        for (int i = 0; i < names.size(); ++i)
            p.moments.append(moment(id, names.at(i), 0.2 + 0.7 * i / std::max<qsizetype>(1, names.size() - 1)));
        return p;
    }
    // A scene with variant stills for the weathers given, at "jour".
    static Piece living(const QString &id, const QList<std::pair<Weather, QColor>> &weathers)
    {
        Piece p = scene(id, QStringLiteral("Vivante ") + id);
        for (const auto &[weather, colour] : weathers)
            p.states.insert(Piece::stateKey(weather, QStringLiteral("jour")),
                            picture(QStringLiteral("scenes/%1/%2.jpg").arg(id, toRaw(weather)), colour));
        return p;
    }

    // The page shows `piece` and its start-up has run.
    void open(const Piece &piece, std::optional<QString> initialPosition = std::nullopt)
    {
        explorer.setPiece(piece, initialPosition);
        await(explorer.start());
        settle();
    }

    // The colour in the middle of the shown picture.
    QColor shownColour() const
    {
        const QImage image = explorer.preview();
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    }

    PieceExplorer explorer{clock};
};

inline bool closeTo(QColor a, QColor b, int tolerance = 24)
{
    return a.isValid() && std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace
