/*
 * Holds keyed rows for a view and turns each new list into the smallest fitting set of model
 * signals. setRows() compares the old and new keys, then either resets the model or removes,
 * updates and inserts single rows. Roles are numbered by their place in the list given at
 * construction.
 */
#include "UI/Ambiance/KeyedRows.h"

#include <QSet>

KeyedRows::KeyedRows(QStringList roles, QString key, QObject *parent)
    : QAbstractListModel(parent)
    , m_roles(std::move(roles))
    , m_key(std::move(key))
{
}

int KeyedRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

// The role number is turned back into a place in m_roles; a name that the row's map lacks gives an
// invalid QVariant.
QVariant KeyedRows::data(const QModelIndex &index, int role) const
{
    const int r = role - Qt::UserRole;
    if (!index.isValid() || index.row() >= count() || r < 0 || r >= m_roles.size())
        return {};
    return m_rows[index.row()].value(m_roles[r]);
}

QHash<int, QByteArray> KeyedRows::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + i, m_roles[i].toUtf8());
    return names;
}

// An equal row signals nothing, and a changed one names no roles, which tells the view that all
// may have changed.
void KeyedRows::update(int row, const QVariantMap &values)
{
    if (m_rows[row] == values)
        return;
    m_rows[row] = values;
    Q_EMIT dataChanged(index(row), index(row));
}

void KeyedRows::setRows(QList<QVariantMap> rows)
{
    const int before = count();
    QSet<QString> newKeys;
    QStringList kept; // the keys that stay, in the old order
    for (const auto &row : std::as_const(rows))
        newKeys.insert(keyOf(row));
    for (const auto &row : std::as_const(m_rows))
        if (newKeys.contains(keyOf(row)))
            kept.append(keyOf(row));
    QStringList keptInNewOrder;
    QSet<QString> oldKeys(kept.cbegin(), kept.cend());
    for (const auto &row : std::as_const(rows))
        if (oldKeys.contains(keyOf(row)))
            keptInNewOrder.append(keyOf(row));

    // From A B C to A C D, the kept keys are A C in both orders, so B is removed and D inserted.
    // From A B to B A they differ, and the model is reset.
    if (kept != keptInNewOrder || newKeys.size() != rows.size()) {
        // moved rows (or repeated keys): the list starts again
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    } else {
        // Goes from the end so that a removal does not shift the rows still to be checked.
        for (int i = count() - 1; i >= 0; --i) {
            if (newKeys.contains(keyOf(m_rows[i])))
                continue;
            beginRemoveRows({}, i, i);
            m_rows.removeAt(i);
            endRemoveRows();
        }
        // What is left now follows the new order, so a key that differs at i means a new row
        // belongs there.
        for (int i = 0; i < rows.size(); ++i) {
            if (i < count() && keyOf(m_rows[i]) == keyOf(rows[i])) {
                update(i, rows[i]);
                continue;
            }
            beginInsertRows({}, i, i);
            m_rows.insert(i, rows[i]);
            endInsertRows();
        }
    }
    if (count() != before)
        Q_EMIT countChanged();
}
