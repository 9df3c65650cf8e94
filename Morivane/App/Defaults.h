#pragma once

#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The user's settings: one JSON file in which every value keeps its type
// (Boolean, integer, double, text, list, data, dictionary, date).
//
// Readers answer nothing both when a key is absent and when it holds another
// type; `contains` tells the two apart. Writes are atomic. A file that cannot
// be read is moved aside, never overwritten, and the store starts empty.
//
// The store in memory is the truth while the application runs: the file is
// read once and then only written (shortly after each change, and on
// `sync`), so a file damaged behind our back never costs the settings we hold.
// A save cut short (the process killed while writing) can leave the temporary
// copy beside the file; the next store on that file removes it.
// Safe to use from any thread; `changed` is emitted on the writer's thread.
class Defaults : public QObject
{
    Q_OBJECT
public:
    explicit Defaults(const QString &filePath, QObject *parent = nullptr);
    ~Defaults() override;

    // The user's standard store, "$XDG_CONFIG_HOME/Morivane/Morivane.json".
    static Defaults &standard();
    static QString standardPath();
    // Replaces the standard store (tests point it at a temporary file); the
    // caller keeps ownership. nullptr goes back to the user's file.
    static void setStandard(Defaults *defaults);

    QString filePath() const { return m_path; }
    // Where an unreadable settings file was moved, when that happened.
    QString movedAsidePath() const { return m_movedAside; }

    bool contains(const QString &key) const;
    QVariant value(const QString &key) const;
    QStringList keys() const;

    std::optional<bool> boolean(const QString &key) const;
    // Integers, and doubles that hold a whole number.
    std::optional<qint64> integer(const QString &key) const;
    // Any number.
    std::optional<double> number(const QString &key) const;
    std::optional<QString> string(const QString &key) const;
    std::optional<QStringList> stringList(const QString &key) const;
    std::optional<QByteArray> data(const QString &key) const;
    std::optional<QVariantMap> dictionary(const QString &key) const;
    std::optional<QDateTime> date(const QString &key) const;

    // An invalid or null value removes the key.
    void set(const QString &key, const QVariant &value);
    void remove(const QString &key);

    // Writes pending changes now (they are otherwise written shortly after).
    // False when the file could not be written.
    bool sync();

    // Calls `f` on `context`'s thread each time `key` changes.
    template<typename F>
    QMetaObject::Connection watch(const QString &key, const QObject *context, F f)
    {
        return connect(this, &Defaults::changed, context, [key, f = std::move(f)](const QString &changed) {
            if (changed == key)
                f();
        });
    }

Q_SIGNALS:
    void changed(const QString &key);

private:
    void removeLeftoverCopies() const;
    void load();
    void scheduleSave();

    QString m_path;
    QString m_movedAside;
    mutable QMutex m_mutex;
    QVariantMap m_values;
    bool m_dirty = false;
    QTimer m_saveTimer;
};
