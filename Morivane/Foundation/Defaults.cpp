/*
 * Keeps the settings as a map of typed values in memory, backed by one JSON file. Construction
 * reads the file, or sets it aside when it is unreadable. A typed getter copies the value under
 * the lock and gives none when the type does not fit. A write marks the store dirty, then the save
 * timer is started and `changed` emitted on the store's own thread; sync() writes the whole map.
 * `m_mutex` guards the values, the dirty flag and the undelivered keys, and is released before
 * listeners run; `m_saveMutex` keeps disk writes one at a time.
 */
#include "Foundation/Defaults.h"

#include "Foundation/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Data and dates have no JSON form of their own: they are written as an object
// with one tagged member.
const QString kDataTag = QStringLiteral("$data");
const QString kDateTag = QStringLiteral("$date");

// A null result means that the value has no JSON form; serialise() then leaves its key out.
QJsonValue toJson(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Numbers above 9223372036854775807 do not fit JSON's signed integers here and are written
        // as doubles, which may round them.
        return value.toULongLong() > quint64(std::numeric_limits<qint64>::max())
                   ? QJsonValue(value.toDouble())
                   : QJsonValue(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // JSON has no infinity or NaN.
        return std::isfinite(d) ? QJsonValue(d) : QJsonValue();
    }
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return QJsonObject{{kDataTag, QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QDateTime:
        // Written in UTC, so the instant survives to the millisecond but the original time zone
        // does not.
        return QJsonObject{{kDateTag, value.toDateTime().toUTC().toString(Qt::ISODateWithMs)}};
    case QMetaType::QStringList: {
        QJsonArray array;
        for (const auto &s : value.toStringList())
            array.append(s);
        return array;
    }
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const auto &v : value.toList())
            array.append(toJson(v));
        return array;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QJsonObject object;
        const auto map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.insert(it.key(), toJson(it.value()));
        return object;
    }
    default:
        return QJsonValue();
    }
}

QVariant fromJson(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        // Qt keeps integers apart from other numbers when it reads JSON
        return value.toVariant();
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array: {
        QVariantList list;
        for (const auto &v : value.toArray())
            list.append(fromJson(v));
        return list;
    }
    case QJsonValue::Object: {
        const auto object = value.toObject();
        // Only an object with a single member can be a tagged value: {"$data": "AQI="} gives the
        // bytes 1 and 2, while a second member would make it an ordinary dictionary.
        if (object.size() == 1) {
            const auto tagged = object.begin();
            if (tagged.key() == kDataTag && tagged->isString())
                return QByteArray::fromBase64(tagged->toString().toLatin1());
            if (tagged.key() == kDateTag && tagged->isString()) {
                const auto date = QDateTime::fromString(tagged->toString(), Qt::ISODateWithMs);
                // A date that cannot be read falls through, and the object stays a dictionary.
                if (date.isValid())
                    return date;
            }
        }
        QVariantMap map;
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(it.key(), fromJson(it.value()));
        return map;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

// Reads a settings file; false when it is not a JSON object.
// Far above any settings this application writes.
constexpr qint64 kMaxSettingsBytes = 16 * 1024 * 1024;

// The contents of a regular file (a link to one is fine), at most
// `kMaxSettingsBytes` of it; nothing for anything else. A FIFO or a device is
// never waited on nor read without end.
std::optional<QByteArray> readRegularFile(const QString &path)
{
    // O_NONBLOCK lets the opening of a FIFO without a writer return at once, so that the type
    // check below can refuse it. The check uses the descriptor, not the path, so the file examined
    // is the file read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxSettingsBytes) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    // Once this succeeds the QFile owns the descriptor and closes it; until then each way out must
    // close it by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    // Asks for one byte more than the limit, so that a file that has grown since the size check is
    // noticed and refused instead of being cut short.
    QByteArray bytes = file.read(kMaxSettingsBytes + 1);
    if (bytes.size() > kMaxSettingsBytes)
        return std::nullopt;
    return bytes;
}

// Fills `map` only once the whole text has proved to be a JSON object, so a failure leaves it
// untouched.
bool parse(const QByteArray &bytes, QVariantMap *map)
{
    if (bytes.trimmed().isEmpty())
        return true; // an empty file is an empty store
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const auto object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A null member gives an invalid value and is skipped: the key then counts as absent.
        const auto v = fromJson(it.value());
        if (v.isValid())
            map->insert(it.key(), v);
    }
    return true;
}

QByteArray serialise(const QVariantMap &map)
{
    QJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const auto v = toJson(it.value());
        if (!v.isNull() && !v.isUndefined())
            object.insert(it.key(), v);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// The store that standard() returns; null until one is set or first asked for. Atomic, because any
// thread may ask.
std::atomic<Defaults *> g_standard = nullptr;

} // namespace

Defaults::Defaults(const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_path(QFileInfo(filePath).absoluteFilePath())
    , m_saveTimer(new QTimer(this))
{
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(100); // a burst of changes is one write
    connect(m_saveTimer, &QTimer::timeout, this, &Defaults::sync);
    // Must come before load(), which may clear the path this relies on.
    removeLeftoverCopies();
    load();
}

Defaults::~Defaults()
{
    // Writes what the save timer had not yet written, as it will not fire again.
    sync();
    Defaults *self = this;
    // Withdraws this store only if it is the standard one; another store in that place stays.
    g_standard.compare_exchange_strong(self, nullptr);
}

QString Defaults::standardPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Morivane/Morivane.json");
}

Defaults &Defaults::standard()
{
    if (auto *defaults = g_standard.load())
        return *defaults;
    // made once, by whichever thread comes first; lives until the end of the process
    static Defaults *const user = [] {
        auto *defaults = new Defaults(standardPath());
        // its save timer and signals must not depend on a worker thread that may end
        if (const auto *app = QCoreApplication::instance(); app && app->thread() != defaults->thread())
            defaults->moveToThread(app->thread());
        return defaults;
    }();
    // a store set meanwhile wins
    Defaults *current = nullptr;
    // When the exchange fails, it puts the pointer it found into `current`, which is then the
    // store returned. When it succeeds, the place was empty and now holds the user's store.
    return g_standard.compare_exchange_strong(current, user) ? *user : *current;
}

void Defaults::setStandard(Defaults *defaults)
{
    // Takes no ownership. After a null, the next call of standard() puts the user's store back,
    // creating it only if that was never done.
    g_standard = defaults;
}

void Defaults::removeLeftoverCopies() const
{
    // QSaveFile writes beside the file under "<name>.<six letters>" and renames
    // it over the file; a process killed in between leaves the copy for good.
    const QFileInfo target(m_path);
    // The wildcard below accepts any six characters, so this narrows them to letters:
    // "Morivane.json.abc123" passes the wildcard but is kept. Escaping makes the dots in the name
    // match only dots.
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(target.fileName()) + QStringLiteral("\\.[A-Za-z]{6}")));
    const auto owner = ::geteuid();
    const auto candidates = target.dir().entryInfoList({target.fileName() + QStringLiteral(".??????")},
                                                       QDir::Files | QDir::Hidden | QDir::System);
    for (const auto &candidate : candidates) {
        // never a link (even to a file of ours), never someone else's file
        if (candidate.isSymLink() || !candidate.isFile() || candidate.ownerId() != owner
            || !pattern.match(candidate.fileName()).hasMatch())
            continue;
        if (QFile::remove(candidate.filePath()))
            qCInfo(lcApp, "copie de réglages abandonnée supprimée : %s", qUtf8Printable(candidate.filePath()));
    }
}

// Ends in one of three states: no file and an empty store, the values read, or an unreadable file
// moved away so that the next save can create a new one at the same path.
void Defaults::load()
{
    // a dangling link is no settings file either, and is set aside too
    if (!QFileInfo::exists(m_path) && !QFileInfo(m_path).isSymLink())
        return;
    QVariantMap values;
    if (const auto bytes = readRegularFile(m_path); bytes && parse(*bytes, &values)) {
        m_values = std::move(values);
        return;
    }
    const auto stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const auto aside = m_path + QStringLiteral(".unreadable-") + stamp;
    if (QFile::rename(m_path, aside)) {
        m_movedAside = aside;
        qCWarning(lcApp, "réglages illisibles, mis de côté : %s", qUtf8Printable(aside));
    } else {
        // Never write over a file we could not read: the settings stay in memory only.
        qCWarning(lcApp, "réglages illisibles et impossibles à déplacer : %s", qUtf8Printable(m_path));
        m_path.clear();
    }
}

bool Defaults::contains(const QString &key) const
{
    const std::lock_guard lock(m_mutex);
    return m_values.contains(key);
}

QVariant Defaults::value(const QString &key) const
{
    const std::lock_guard lock(m_mutex);
    return m_values.value(key);
}

QStringList Defaults::keys() const
{
    const std::lock_guard lock(m_mutex);
    return m_values.keys();
}

namespace {

// The stored value when it is of the one type `T` is kept as; none otherwise.
template <typename T>
std::optional<T> ofType(const QVariant &v)
{
    // The type must match exactly, with no conversion: the number 1 is not a Boolean, nor is the
    // text "true".
    if (v.typeId() != QMetaType::fromType<T>().id())
        return std::nullopt;
    return v.value<T>();
}

bool isWholeNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isFraction(const QVariant &v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

} // namespace

std::optional<bool> Defaults::boolean(const QString &key) const
{
    return ofType<bool>(value(key));
}

std::optional<qint64> Defaults::integer(const QString &key) const
{
    const auto v = value(key);
    if (isWholeNumber(v)) {
        // Refused, since the conversion to a signed number would turn it negative.
        if ((v.typeId() == QMetaType::ULong || v.typeId() == QMetaType::ULongLong)
            && v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return v.toLongLong();
    }
    if (isFraction(v)) {
        const double d = v.toDouble();
        // Accepts a fraction type only when it holds a whole number: 3.0 gives 3, 3.5 gives none.
        // The bound 9.0e18 lies under the largest qint64, about 9.22e18, so the cast cannot
        // overflow.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e18)
            return std::nullopt;
        return static_cast<qint64>(d);
    }
    return std::nullopt;
}

std::optional<double> Defaults::number(const QString &key) const
{
    const auto v = value(key);
    // Whole numbers are accepted too, because a double such as 2.0 may come back from the JSON
    // file as the integer 2.
    if (!isWholeNumber(v) && !isFraction(v))
        return std::nullopt;
    return v.toDouble();
}

std::optional<QString> Defaults::string(const QString &key) const
{
    return ofType<QString>(value(key));
}

std::optional<QStringList> Defaults::stringList(const QString &key) const
{
    const auto v = value(key);
    // A list set during this run keeps its string-list type, but one read from the file arrives as
    // a list of variants. One item that is not a string refuses the whole list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList();
    if (v.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList list;
    for (const auto &item : v.toList()) {
        if (item.typeId() != QMetaType::QString)
            return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

std::optional<QByteArray> Defaults::data(const QString &key) const
{
    return ofType<QByteArray>(value(key));
}

std::optional<QVariantMap> Defaults::dictionary(const QString &key) const
{
    const auto v = value(key);
    if (v.typeId() != QMetaType::QVariantMap && v.typeId() != QMetaType::QVariantHash)
        return std::nullopt;
    return v.toMap();
}

std::optional<QDateTime> Defaults::date(const QString &key) const
{
    return ofType<QDateTime>(value(key));
}

void Defaults::set(const QString &key, const QVariant &newValue)
{
    if (!newValue.isValid() || newValue.isNull()) {
        remove(key);
        return;
    }
    std::unique_lock lock(m_mutex);
    const auto old = m_values.value(key);
    // The types are compared as well, because QVariant holds the integer 1 and the double 1.0 to
    // be equal. Setting an identical value causes neither a save nor a signal.
    if (old.isValid() && old.typeId() == newValue.typeId() && old == newValue)
        return;
    m_values.insert(key, newValue);
    m_dirty = true;
    changedBy(key, lock);
}

void Defaults::remove(const QString &key)
{
    std::unique_lock lock(m_mutex);
    // Removing an absent key changes nothing, so nobody is told.
    if (m_values.remove(key) == 0)
        return;
    m_dirty = true;
    changedBy(key, lock);
}

// Called with `m_mutex` held through `lock`, and releases it before any signal: the mutex is not
// recursive, so a listener reading the store would otherwise block forever.
void Defaults::changedBy(const QString &key, std::unique_lock<std::mutex> &lock)
{
    if (QThread::currentThread() == thread()) {
        lock.unlock();
        startSaveTimer();
        Q_EMIT changed(key);
        return;
    }
    // The save timer and the listeners belong to the store's thread: the keys
    // wait here, in the order of their writes, and one queued call takes them all.
    const bool first = m_undelivered.isEmpty();
    m_undelivered.append(key);
    lock.unlock();
    // Only the key that finds the list empty queues a call: three writes made before the store's
    // thread runs it add three keys but one call.
    if (first)
        QMetaObject::invokeMethod(this, "deliverChanges", Qt::QueuedConnection);
}

void Defaults::deliverChanges()
{
    QStringList keys;
    {
        const std::lock_guard lock(m_mutex);
        // Emptying the list under the lock means that a later write finds it empty and queues its
        // own call, so no key is left behind.
        keys.swap(m_undelivered);
    }
    startSaveTimer();
    for (const auto &key : std::as_const(keys))
        Q_EMIT changed(key);
}

void Defaults::startSaveTimer()
{
    // A running timer is not restarted; otherwise a steady flow of changes could put off the save
    // without end.
    if (!m_saveTimer->isActive())
        m_saveTimer->start();
}

bool Defaults::sync()
{
    // Held for the whole write, so that an older snapshot cannot land on disk after a newer one.
    // It is taken before `m_mutex`, which covers only the snapshot, so readers do not wait for the
    // disk.
    const std::lock_guard saving(m_saveMutex);
    QByteArray bytes;
    {
        const std::lock_guard lock(m_mutex);
        // With nothing to write the answer is true; with changes but no path, false, and they stay
        // in memory.
        if (!m_dirty || m_path.isEmpty())
            return !m_dirty;
        bytes = serialise(m_values);
        // Cleared before the write, not after: a change made meanwhile sets it again and is saved
        // next time.
        m_dirty = false;
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // Replaces the settings file only at commit(), so a failed write leaves the previous file
    // whole.
    QSaveFile file(m_path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    qCWarning(lcApp, "réglages non enregistrés : %s", qUtf8Printable(file.errorString()));
    const std::lock_guard lock(m_mutex);
    m_dirty = true; // try again at the next change or sync
    return false;
}
