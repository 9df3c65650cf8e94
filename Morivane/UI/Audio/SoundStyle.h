#pragma once

#include "Model/MusicStyle.h"
#include "Model/Piece.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// A music family has no picture of its own: it borrows the artwork of one
// catalogue scene. Also the minutes-and-seconds text of track times.
class SoundStyle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The identifier of the scene whose artwork stands for the family.
    static QString coverPiece(MusicStyle style);
    // The scene a family's cover shows: its own scene when the catalogue
    // holds it, else the catalogue's first, else none.
    static std::optional<Piece> cover(MusicStyle style, const QList<Piece> &pieces);
    // `coverPiece` for a family's raw word; empty for a word that names none.
    Q_INVOKABLE static QString coverPieceOf(const QString &styleWord);

    // Whole seconds, rounded down, as "m:ss" ("0:59", "62:05"); a negative
    // time, one that is not a number or one too long to count reads "0:00".
    Q_INVOKABLE static QString duration(double seconds);
};
