/*
 * Serves a flat list of scenes to a lazy view, one row per scene. setPieces is the only writer: it
 * either patches the rows whose values differ or resets the whole model. Views then read the rows
 * back through data, by the role names QML uses.
 */
#include "UI/Browse/BrowsePieceList.h"

#include <algorithm>

int BrowsePieceList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_pieces.size());
}

QVariant BrowsePieceList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_pieces.size())
        return {};
    const Piece &piece = m_pieces.at(index.row());
    switch (role) {
    case PieceRole: return QVariant::fromValue(piece);
    case PieceIdRole: return piece.id;
    default: return {};
    }
}

QHash<int, QByteArray> BrowsePieceList::roleNames() const
{
    return {{PieceRole, "piece"}, {PieceIdRole, "pieceId"}};
}

void BrowsePieceList::setPieces(const QList<Piece> &pieces, bool rebuild)
{
    // The four-iterator form also compares lengths, so an added, removed or moved scene fails it.
    // From ids a, b, c, a new value for b signals row 1 alone; the order b, a, c resets.
    const bool sameScenes = std::equal(pieces.begin(), pieces.end(), m_pieces.begin(), m_pieces.end(),
                                       [](const Piece &a, const Piece &b) { return a.id == b.id; });
    if (sameScenes && !rebuild) {
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (pieces.at(i) == m_pieces.at(i))
                continue;
            m_pieces[i] = pieces.at(i);
            Q_EMIT dataChanged(index(int(i)), index(int(i)), {PieceRole});
        }
        return;
    }
    const auto before = m_pieces.size();
    beginResetModel();
    m_pieces = pieces;
    endResetModel();
    // Comes after the reset, so a reader of count gets the new size.
    if (before != m_pieces.size())
        Q_EMIT countChanged();
}

int BrowsePieceList::indexOf(const QString &pieceId) const
{
    for (qsizetype i = 0; i < m_pieces.size(); ++i) {
        if (m_pieces.at(i).id == pieceId)
            return int(i);
    }
    return -1;
}
