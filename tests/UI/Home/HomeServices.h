#pragma once

#include "../CardServices.h"

#include "CatalogFixtures.h"
#include "Services/Catalog/ContentAddress.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

// The services of the home page: the cards' catalogue and engine, with a
// catalogue of the test's own scenes served on loopback and loaded.
struct HomeServices : CardServices
{
    using CardServices::CardServices;

    LoopbackHttpServer &http()
    {
        if (!server) {
            server = std::make_unique<LoopbackHttpServer>();
            EXPECT_TRUE(server->start());
        }
        return *server;
    }

    // Loads a catalogue of these entries; their files are under the content
    // address's base path on the server.
    void load(const QJsonArray &entries)
    {
        http().reply(QStringLiteral("/v2/catalog.json"), {200, CatalogFixtures::catalogue(entries), "application/json"});
        const auto base = http().baseUrl().toString() + QStringLiteral("/v2");
        defaults.set(ContentAddress::settingKey(), base);
        Defaults::standard().set(ContentAddress::settingKey(), base);
        await(catalog.load());
    }

    // A catalogue entry with its title in every language and, unless
    // `extra` gives its files, its still, served and, unless `onDisk` is
    // false, already in the cache.
    QJsonObject entry(const QString &id, const QString &title, const QJsonObject &extra = {}, bool onDisk = true,
                      QColor colour = QColor(0x3A, 0x6E, 0xA5))
    {
        auto e = CatalogFixtures::entry(id, QStringLiteral("montagnes"));
        e.insert(QStringLiteral("title"), QJsonObject{{QStringLiteral("fr"), title}, {QStringLiteral("en"), title}});
        if (!extra.contains(QStringLiteral("files")))
            e.insert(QStringLiteral("files"),
                     QJsonObject{{QStringLiteral("still"), file(QStringLiteral("scenes/") + id + QStringLiteral("/still.jpg"), jpeg(colour), onDisk)}});
        for (auto it = extra.begin(); it != extra.end(); ++it)
            e.insert(it.key(), it.value());
        return e;
    }
    // A file of the catalogue that the server holds, with its real digest,
    // and that the cache holds already when `onDisk`.
    QJsonObject file(const QString &path, const QByteArray &bytes, bool onDisk = false)
    {
        if (onDisk) {
            const auto local = cacheFile(path).toLocalFile();
            QDir().mkpath(QFileInfo(local).absolutePath());
            QFile out(local);
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        return served(path, bytes);
    }
    // A file the server holds, as a catalogue file with its real digest.
    QJsonObject served(const QString &path, const QByteArray &bytes)
    {
        http().reply(QStringLiteral("/v2/") + path, {200, bytes, "application/octet-stream"});
        return {{QStringLiteral("path"), path},
                {QStringLiteral("bytes"), bytes.size()},
                {QStringLiteral("sha256"),
                 QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())}};
    }
    static QByteArray jpeg(QColor colour, QSize size = {640, 360})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 90);
        return bytes;
    }
    int requests(const QString &path) const { return server ? server->count(QStringLiteral("/v2/") + path) : 0; }
};
