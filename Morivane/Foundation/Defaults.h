#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <mutex>
#include <optional>

class QTimer;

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
//
// Safe to use from any thread. A read sees every write that returned before
// it, whichever thread made it. The store belongs to the thread that created
// it (the standard store to the main thread): its save is scheduled there, and
// `changed` is emitted there, at once for a write made on that thread, through
// its event loop for a write made on another.
class Defaults : public QObject
{
    Q_OBJECT
public:
    explicit Defaults(const QString &filePath, QObject *parent = nullptr);
    ~Defaults() override;

    // The user's standard store, "$XDG_CONFIG_HOME/Morivane/Morivane.json",
    // created once by whichever thread asks first and living on the main thread.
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
    // False when the file could not be written. Saves run one at a time, each
    // with the values as they stand when it begins, so the file ends with the
    // latest whichever threads save.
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

private Q_SLOTS:
    void deliverChanges();

private:
    void removeLeftoverCopies() const;
    void load();
    void changedBy(const QString &key, std::unique_lock<std::mutex> &lock);
    void startSaveTimer();

    QString m_path;
    QString m_movedAside;
    // Standard mutexes rather than QMutex, and nothing of ours handed over
    // through Qt's event queue: the thread sanitizer then sees every hand-over
    // between threads, which it cannot in Qt's uninstrumented code.
    mutable std::mutex m_mutex; // guards the values, m_dirty and m_undelivered
    QVariantMap m_values;
    bool m_dirty = false;
    QStringList m_undelivered; // keys changed on other threads, in order
    std::mutex m_saveMutex; // one save at a time, in the order they read the values
    QTimer *m_saveTimer;
};
