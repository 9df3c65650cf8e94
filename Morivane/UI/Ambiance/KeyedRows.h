#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QStringList>
#include <QVariantMap>

// A list of rows for a QML view, each row a map of named values with one of
// them as its key. A new list is applied by rows: a row whose key stays is
// changed in place, so that its delegate lives on (a tile being dragged
// keeps its drag), and only the rows that come or go are inserted or removed.
class KeyedRows : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    KeyedRows(QStringList roles, QString key, QObject *parent = nullptr);

    int count() const { return int(m_rows.size()); }
    const QList<QVariantMap> &rows() const { return m_rows; }
    void setRows(QList<QVariantMap> rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QString keyOf(const QVariantMap &row) const { return row.value(m_key).toString(); }
    void update(int row, const QVariantMap &values);

    QStringList m_roles;
    QString m_key;
    QList<QVariantMap> m_rows;
};
