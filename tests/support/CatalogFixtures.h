#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <optional>

// Catalogue files written on the spot: entries are small and valid unless a
// test changes one of their keys.
namespace CatalogFixtures {

// A digest that names its file, so that a test can tell entries apart.
inline QString digest(char c)
{
    return QString(64, QLatin1Char(c));
}

inline QJsonObject file(const QString &path, qint64 bytes = 10, char digestChar = 'a')
{
    return {{QStringLiteral("path"), path}, {QStringLiteral("bytes"), bytes}, {QStringLiteral("sha256"), digest(digestChar)}};
}

inline QJsonObject moment(const QString &name, double dayFraction, const QString &path, bool dark = false)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("dayFraction"), dayFraction},
            {QStringLiteral("dark"), dark}, {QStringLiteral("file"), file(path)}};
}

// A still scene "<id>" of a category, its still at "scenes/<id>/still.jpg";
// `extra` adds or replaces keys.
inline QJsonObject entry(const QString &id, const QString &category = QStringLiteral("montagnes"),
                         const QJsonObject &extra = {})
{
    QJsonObject e{{QStringLiteral("id"), id},
                  {QStringLiteral("category"), category},
                  {QStringLiteral("key"), id},
                  {QStringLiteral("title"), QJsonObject{{QStringLiteral("fr"), QStringLiteral("Titre ") + id},
                                                        {QStringLiteral("en"), QStringLiteral("Title ") + id}}},
                  {QStringLiteral("kind"), QStringLiteral("still")},
                  {QStringLiteral("files"),
                   QJsonObject{{QStringLiteral("still"), file(QStringLiteral("scenes/") + id + QStringLiteral("/still.jpg"))}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        e.insert(it.key(), it.value());
    return e;
}

inline QJsonObject files(const QJsonObject &roles)
{
    return {{QStringLiteral("files"), roles}};
}

inline QByteArray catalogue(const QJsonArray &pieces, const std::optional<QString> &minAppVersion = std::nullopt)
{
    QJsonObject root{{QStringLiteral("version"), 2}, {QStringLiteral("pieces"), pieces}};
    if (minAppVersion)
        root.insert(QStringLiteral("minAppVersion"), *minAppVersion);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

inline QByteArray catalogue(std::initializer_list<QString> ids, const std::optional<QString> &minAppVersion = std::nullopt)
{
    QJsonArray pieces;
    for (const auto &id : ids)
        pieces.append(entry(id));
    return catalogue(pieces, minAppVersion);
}

} // namespace CatalogFixtures
