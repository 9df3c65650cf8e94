#pragma once

#include "Model/Piece.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The scenes of one grid, for a lazy view: the same scenes in the same
// order only refresh their values, anything else builds the list anew.
class BrowsePieceList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by BrowseModel")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { PieceRole = Qt::UserRole + 1, PieceIdRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_pieces.size()); }
    const QList<Piece> &pieces() const { return m_pieces; }
    // `rebuild` builds the list anew even for the same scenes.
    void setPieces(const QList<Piece> &pieces, bool rebuild);
    Q_INVOKABLE int indexOf(const QString &pieceId) const;

Q_SIGNALS:
    void countChanged();

private:
    QList<Piece> m_pieces;
};
