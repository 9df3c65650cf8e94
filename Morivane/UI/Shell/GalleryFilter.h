#pragma once

#include "Model/Category.h"
#include "Model/Piece.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the browse page shows: every scene, the favourites, one shelf, one
// category, one mood or one dominant colour. `value` is the shelf's, mood's
// or colour's raw text or the category's identifier; `title` the category's.
struct GalleryFilter
{
    Q_GADGET
    QML_VALUE_TYPE(galleryFilter)
    Q_PROPERTY(Kind kind MEMBER kind)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString title MEMBER title)

public:
    enum class Kind { all, favorites, shelf, category, mood, color };
    Q_ENUM(Kind)

    Kind kind = Kind::all;
    QString value;
    QString title;

    static GalleryFilter all() { return {}; }
    static GalleryFilter favorites() { return {Kind::favorites, {}, {}}; }
    static GalleryFilter shelf(Piece::Shelf shelf) { return {Kind::shelf, toRaw(shelf), {}}; }
    static GalleryFilter category(const Category &category) { return {Kind::category, category.id, category.title}; }
    static GalleryFilter mood(Piece::Mood mood) { return {Kind::mood, toRaw(mood), {}}; }
    static GalleryFilter color(Piece::DominantColor color) { return {Kind::color, toRaw(color), {}}; }

    // Two categories are one filter only with the same identifier and title.
    friend bool operator==(const GalleryFilter &, const GalleryFilter &) = default;
    friend size_t qHash(const GalleryFilter &filter, size_t seed = 0)
    {
        return qHashMulti(seed, int(filter.kind), filter.value, filter.title);
    }
};
