/*
 * Tells whether the machine runs on battery, how its batteries stand and whether the power-saver
 * profile is active. refresh keeps UPower's last answer, and read returns it at once, or the
 * kernel's folders when there is none. The active profile takes a separate path, from a change
 * signal or a Get call into setActiveProfile. Both paths number their questions with a generation
 * counter, so that a late reply cannot overwrite newer state.
 */
#include "Platform/Linux/LinuxPowerSource.h"
#include "Platform/Linux/ThermalZones.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QPointer>

#include <algorithm>

#include <QCoro/QCoroDBusPendingCall>

namespace Platform {

namespace {

const QString kUPower = QStringLiteral("org.freedesktop.UPower");
const QString kUPowerPath = QStringLiteral("/org/freedesktop/UPower");
const QString kDisplayDevicePath = QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice");
const QString kDeviceInterface = QStringLiteral("org.freedesktop.UPower.Device");

const QString kProfiles = QStringLiteral("net.hadess.PowerProfiles");
const QString kProfilesPath = QStringLiteral("/net/hadess/PowerProfiles");
const QString kActiveProfile = QStringLiteral("ActiveProfile");
const QString kPowerSaver = QStringLiteral("power-saver");

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");


// UPower's device states.
enum : uint { Unknown = 0, Charging = 1, Discharging = 2, Empty = 3, FullyCharged = 4, PendingCharge = 5, PendingDischarge = 6 };

// Trimmed because kernel files end with a newline, which would defeat comparisons such as the one
// with "Battery".
std::optional<QString> readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.read(4096)).trimmed();
}

// A missing file and text that is no whole number both give nothing, so callers can tell them from
// a real 0.
std::optional<qint64> readNumber(const QString &path)
{
    const auto text = readText(path);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const auto value = text->toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// A time-out or a refused call arrives as an error message, not a reply, and gives nothing. The
// property map comes still packed in a QDBusArgument, hence the cast.
std::optional<QVariantMap> propertiesOf(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const auto argument = reply.arguments().constFirst();
    if (!argument.canConvert<QDBusArgument>())
        return std::nullopt;
    return qdbus_cast<QVariantMap>(argument.value<QDBusArgument>());
}

// The parameters are taken by value because the coroutine outlives the caller's temporaries while
// it is suspended.
QCoro::Task<QDBusMessage> getAll(QDBusConnection bus, QString path, QString interface, std::chrono::milliseconds timeout)
{
    auto message = QDBusMessage::createMethodCall(kUPower, path, kProperties, QStringLiteral("GetAll"));
    message << interface;
    const QDBusPendingCall call = bus.asyncCall(message, int(timeout.count()));
    const QDBusMessage reply = co_await call;
    co_return reply;
}

// The charge in whole percent, truncated: 20.9 % is 20, still low. The
// kernel's own figure, else energy or charge now against full.
std::optional<int> capacityOf(const QString &folder)
{
    if (const auto capacity = readNumber(folder + QStringLiteral("/capacity")))
        return int(*capacity);
    // Multiplying before dividing keeps the integer percentage: 41800000 of 50000000 gives 83,
    // where dividing first would give 0. A full value of 0 is passed over, as it cannot be divided
    // by.
    for (const auto &[now, full] : {std::pair{"energy_now", "energy_full"}, std::pair{"charge_now", "charge_full"}}) {
        const auto n = readNumber(folder + QLatin1Char('/') + QLatin1String(now));
        const auto f = readNumber(folder + QLatin1Char('/') + QLatin1String(full));
        if (n && f && *f > 0)
            return int(*n * 100 / *f);
    }
    return std::nullopt;
}

} // namespace

QString LinuxPowerSource::defaultPowerSupplyRoot()
{
    return QStringLiteral("/sys/class/power_supply");
}

LinuxPowerSource::LinuxPowerSource(QDBusConnection systemBus, QString powerSupplyRoot, QObject *parent)
    : PowerSource(parent)
    , m_bus(std::move(systemBus))
    , m_root(std::move(powerSupplyRoot))
    , m_thermalRoot(ThermalZones::defaultRoot())
{
    // Without a bus there is nothing to watch or ask, and read stays with the kernel's folders.
    if (!m_bus.isConnected())
        return;
    // Bound to the name's owner by the bus library: no other peer can switch us.
    for (const auto &path : {kUPowerPath, kDisplayDevicePath})
        m_bus.connect(kUPower, path, kProperties, QStringLiteral("PropertiesChanged"), this, SLOT(upowerChanged()));
    m_upowerWatcher = new QDBusServiceWatcher(kUPower, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_upowerWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                if (newOwner.isEmpty()) {
                    // Raising the generation discards a reply still under way, which would
                    // otherwise bring back the answer of a daemon that has gone. With the answer
                    // dropped, read falls back to the kernel.
                    ++m_upowerGeneration;
                    m_upower.reset();
                } else {
                    refresh();
                }
            });
    // The watcher tells only of changes of owner, so a daemon already running has to be asked
    // here.
    refresh();
    m_bus.connect(kProfiles, kProfilesPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                  SLOT(profilePropertiesChanged(QString, QVariantMap, QStringList)));
    m_profilesWatcher = new QDBusServiceWatcher(kProfiles, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_profilesWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                if (newOwner.isEmpty()) {
                    // The same guard as for UPower; an empty profile name switches low power mode
                    // off.
                    ++m_profileGeneration;
                    setActiveProfile({});
                } else {
                    readActiveProfile();
                }
            });
    // Asked after the signal is connected, so a change of profile during the read is seen.
    readActiveProfile();
}

LinuxPowerSource::~LinuxPowerSource()
{
    if (!m_bus.isConnected())
        return;
    m_bus.disconnect(kProfiles, kProfilesPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                     SLOT(profilePropertiesChanged(QString, QVariantMap, QStringList)));
    for (const auto &path : {kUPowerPath, kDisplayDevicePath})
        m_bus.disconnect(kUPower, path, kProperties, QStringLiteral("PropertiesChanged"), this, SLOT(upowerChanged()));
}

ThermalState LinuxPowerSource::thermalState() const
{
    return ThermalZones::read(m_thermalRoot);
}

PowerReading LinuxPowerSource::read()
{
    // While a question is under way no other is added, so frequent reads do not pile up bus calls.
    if (m_bus.isConnected() && m_refreshing == 0)
        refresh();
    // The question just sent is normally answered too late for this call, which gives the previous
    // reading.
    return m_upower ? *m_upower : readPowerSupplyClass();
}

// Asks even while another question is under way, since that reply may have been put together
// before the change. The signal's content is not used: the whole state is read again.
void LinuxPowerSource::upowerChanged()
{
    refresh();
}

QCoro::Task<std::optional<PowerReading>> LinuxPowerSource::refresh()
{
    // Of two overlapping questions numbered 4 and 5, the reply to 4 finds the counter at 5 and is
    // not stored, though whoever awaits it still receives it.
    const auto generation = ++m_upowerGeneration;
    ++m_refreshing;
    QPointer<LinuxPowerSource> self(this);
    // readUPower is static and works on copies, so it needs nothing of this object while
    // suspended.
    const auto reading = co_await readUPower(m_bus, m_callTimeout, m_root);
    if (!self)
        co_return reading;
    // Counted down for outdated replies too, or read would stop asking for good. A current
    // question that failed stores nothing in place of the old answer, which hands read over to the
    // kernel.
    --m_refreshing;
    // a later question, or UPower gone meanwhile, has the last word
    if (generation == m_upowerGeneration)
        m_upower = reading;
    co_return reading;
}

QCoro::Task<std::optional<PowerReading>> LinuxPowerSource::readUPower(QDBusConnection bus, std::chrono::milliseconds timeout,
                                                                      QString powerSupplyRoot)
{
    if (!bus.isConnected())
        co_return std::nullopt;
    const auto daemonReply = co_await getAll(bus, kUPowerPath, kUPower, timeout);
    const auto daemon = propertiesOf(daemonReply);
    if (!daemon)
        co_return std::nullopt;
    const auto onBattery = daemon->value(QStringLiteral("OnBattery"));
    // Without a proper OnBattery the whole answer counts as absent, rather than passing for mains
    // power.
    if (onBattery.typeId() != QMetaType::Bool)
        co_return std::nullopt;

    PowerReading reading;
    reading.onBattery = onBattery.toBool();

    const auto deviceReply = co_await getAll(bus, kDisplayDevicePath, kDeviceInterface, timeout);
    const auto device = propertiesOf(deviceReply);
    if (!device) {
        // an old daemon without a display device: the kernel lists the batteries
        reading.sources = kernelReading(powerSupplyRoot).sources;
        co_return reading;
    }
    // A missing IsPresent converts to false, so it also ends with an empty list of sources.
    if (!device->value(QStringLiteral("IsPresent")).toBool())
        co_return reading; // no battery and no UPS

    PowerSourceInfo source;
    const auto percentage = device->value(QStringLiteral("Percentage"));
    if (percentage.typeId() == QMetaType::Double)
        source.currentCapacity = int(percentage.toDouble()); // truncated, as the kernel's
    const auto state = device->value(QStringLiteral("State"));
    // A state of another type is treated as Unknown. It then falls to the default case, which
    // leaves isCharging untouched and derives mains power from the daemon's OnBattery.
    switch (state.typeId() == QMetaType::UInt ? state.toUInt() : uint(Unknown)) {
    case Charging:
        source.onMains = true;
        source.isCharging = true;
        break;
    case FullyCharged:
    // Waiting to charge means plugged in without charging.
    case PendingCharge:
        source.onMains = true;
        source.isCharging = false;
        break;
    case Discharging:
    case Empty:
    case PendingDischarge:
        source.onMains = false;
        source.isCharging = false;
        break;
    default:
        source.onMains = !reading.onBattery;
        break;
    }
    reading.sources.append(source);
    co_return reading;
}

PowerReading LinuxPowerSource::readPowerSupplyClass() const
{
    return kernelReading(m_root);
}

// Works in two passes: the folders are gathered first, because a battery's onMains depends on line
// supplies that may come later in name order.
PowerReading LinuxPowerSource::kernelReading(const QString &root)
{
    struct Battery
    {
        QString status;
        std::optional<int> capacity;
    };
    QList<Battery> batteries;
    bool lineKnown = false;
    bool lineOnline = false;

    const auto names = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const auto &name : names) {
        const auto folder = root + QLatin1Char('/') + name;
        const auto type = readText(folder + QStringLiteral("/type")).value_or(QString());
        if (type == QLatin1String("Mains") || type == QLatin1String("USB") || type == QLatin1String("Wireless")) {
            // One line supply is enough to be known, and one online is enough for mains power,
            // whatever the others say.
            lineKnown = true;
            if (readNumber(folder + QStringLiteral("/online")).value_or(0) > 0)
                lineOnline = true;
        } else if (type == QLatin1String("Battery") || type == QLatin1String("UPS")) {
            // a mouse's or a headset's battery does not power the machine
            if (readText(folder + QStringLiteral("/scope")) == QLatin1String("Device"))
                continue;
            // Only an explicit 0 skips the battery; a missing file gives nothing, which does not
            // equal 0.
            if (readNumber(folder + QStringLiteral("/present")) == 0)
                continue;
            batteries.append({readText(folder + QStringLiteral("/status")).value_or(QString()), capacityOf(folder)});
        }
    }

    PowerReading reading;
    if (lineOnline) {
        reading.onBattery = false;
    } else {
        const bool discharging = std::any_of(batteries.cbegin(), batteries.cend(), [](const Battery &b) {
            return b.status == QLatin1String("Discharging");
        });
        // With a line supply known but none online, having a battery is enough: a "Full" one still
        // counts as running on battery. With no line supply listed, only "Discharging" does.
        reading.onBattery = discharging || (lineKnown && !batteries.isEmpty());
    }
    for (const auto &battery : batteries) {
        PowerSourceInfo source;
        source.currentCapacity = battery.capacity;
        const auto &status = battery.status;
        if (status == QLatin1String("Charging"))
            source.isCharging = true;
        else if (status == QLatin1String("Discharging") || status == QLatin1String("Not charging") || status == QLatin1String("Full"))
            source.isCharging = false;
        // The line supplies outrank the battery's own status, which is used only when none is
        // listed. A status not named here then leaves onMains as it was.
        if (lineKnown)
            source.onMains = lineOnline;
        else if (status == QLatin1String("Charging") || status == QLatin1String("Not charging") || status == QLatin1String("Full"))
            source.onMains = true;
        else if (status == QLatin1String("Discharging"))
            source.onMains = false;
        reading.sources.append(source);
    }
    return reading;
}

void LinuxPowerSource::profilePropertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated)
{
    // The signal is shared by all interfaces of the object, so the others are passed over.
    if (interface != kProfiles)
        return;
    if (const auto it = changed.constFind(kActiveProfile); it != changed.cend()) {
        ++m_profileGeneration; // a read still under way would be older
        setActiveProfile(it->toString());
    } else if (invalidated.contains(kActiveProfile)) {
        // An invalidated property is named without its new value, which has to be fetched.
        readActiveProfile();
    }
}

QCoro::Task<> LinuxPowerSource::readActiveProfile()
{
    const auto generation = ++m_profileGeneration;
    QPointer<LinuxPowerSource> self(this);
    auto message = QDBusMessage::createMethodCall(kProfiles, kProfilesPath, kProperties, QStringLiteral("Get"));
    message << kProfiles << kActiveProfile;
    const QDBusPendingCall call = m_bus.asyncCall(message, int(m_callTimeout.count()));
    const QDBusMessage reply = co_await call;
    // Dropped when the object is gone, or when a signal, a newer read or the service's departure
    // has raised the generation since.
    if (!self || generation != m_profileGeneration)
        co_return;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        // No usable reply counts as no profile, so low power mode goes off rather than keeping its
        // last state.
        setActiveProfile({});
        co_return;
    }
    // Get wraps the value in a D-Bus variant, which is opened before the text is taken.
    setActiveProfile(reply.arguments().constFirst().value<QDBusVariant>().variant().toString());
}

void LinuxPowerSource::setActiveProfile(const QString &profile)
{
    const bool low = profile == kPowerSaver;
    // Only crossing into or out of "power-saver" is signalled; going from "balanced" to
    // "performance" is not.
    if (low == m_lowPowerMode)
        return;
    m_lowPowerMode = low;
    Q_EMIT lowPowerModeChanged();
}

} // namespace Platform
