#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

// The category of a scene: its identifier (catalogue file, settings,
// discovery) and its display title, already localised.
struct Category
{
    QString id;
    QString title;

    // The catalogue's eleven categories in menu order. Built once, on first
    // use, with the titles of the language then in force.
    static const QList<Category> &all();
    // The category of `all` with exactly that identifier ("mes-fonds" is not
    // one of them).
    static std::optional<Category> named(QStringView id);
    // The category of the user's own imported scenes, "mes-fonds".
    static Category mine();

    friend bool operator==(const Category &, const Category &) = default;
    friend size_t qHash(const Category &category, size_t seed = 0) noexcept
    {
        return qHashMulti(seed, category.id, category.title);
    }
};
