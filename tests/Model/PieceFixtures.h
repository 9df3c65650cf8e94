#pragma once

#include "Model/Piece.h"

#include <initializer_list>
#include <utility>

// Small pieces built on the spot: every file lives under /cache and is named
// after what it stands for, so a failure names the file that was chosen.
namespace Fixtures {

inline QUrl file(const QString &name)
{
    return QUrl::fromLocalFile(QStringLiteral("/cache/") + name);
}

inline Piece piece(const QString &key = QStringLiteral("scene"))
{
    Piece p;
    p.id = QStringLiteral("id-") + key;
    p.category = {QStringLiteral("abstrait"), QStringLiteral("Abstrait")};
    p.key = key;
    p.title = QStringLiteral("Titre");
    p.still = file(QStringLiteral("still.jpg"));
    return p;
}

// State key → a file named "<key>.jpg" (stills) or "<key>.mov" (loops).
inline QMap<QString, QUrl> variants(std::initializer_list<const char *> keys, const char *extension = ".jpg")
{
    QMap<QString, QUrl> map;
    for (const auto *key : keys)
        map.insert(QString::fromLatin1(key), file(QString::fromLatin1(key) + QString::fromLatin1(extension)));
    return map;
}

inline Piece::Moment frame(const QString &name, double fraction, const QString &prefix = QString())
{
    return {file(prefix + name + QStringLiteral(".jpg")), name, fraction, name == u"nuit"};
}

// A series with the named frames at their usual places in the day.
inline QList<Piece::Moment> series(std::initializer_list<const char *> names, const QString &prefix = QString())
{
    static const QHash<QString, double> fractions = {
        {QStringLiteral("cle"), 0.0},      {QStringLiteral("aube"), 0.23}, {QStringLiteral("matin"), 0.35},
        {QStringLiteral("jour"), 0.5},     {QStringLiteral("apresmidi"), 0.65},
        {QStringLiteral("soir"), 0.78},    {QStringLiteral("nuit"), 0.9}};
    QList<Piece::Moment> frames;
    for (const auto *name : names)
        frames.append(frame(QString::fromLatin1(name), fractions.value(QString::fromLatin1(name)), prefix));
    return frames;
}

inline AmbianceSpec imagesMadeIn(const char *season)
{
    AmbianceSpec recipe;
    recipe.imageSeason = QString::fromLatin1(season);
    return recipe;
}

} // namespace Fixtures
