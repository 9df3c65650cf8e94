/*
 * Decides whether motion should be reduced from two desktop settings, GNOME's switch and KDE's
 * speed factor. The constructor takes KDE's factor from the settings file, then listens to the
 * portal's changes, and only then starts the asynchronous reads, so that a change arriving
 * meanwhile is not missed. Signals and replies both pass through setValue, which keeps a value
 * only in a usable form, and update, which combines the two and signals only a real change.
 */
#include "Platform/Linux/LinuxMotionPreference.h"

#include "Platform/Linux/SettingsPortal.h"

#include <QFile>
#include <QPointer>
#include <QStandardPaths>

namespace Platform {

namespace {
const QString kGnomeNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString kGnomeKey = QStringLiteral("enable-animations");
const QString kKdeNamespace = QStringLiteral("org.kde.kdeglobals.KDE");
const QString kKdeKey = QStringLiteral("AnimationDurationFactor");

// Text that is not a number gives nothing rather than 0, which would count as instant animations.
std::optional<double> factorOf(const QVariant &value)
{
    bool ok = false;
    const double factor = value.toString().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(factor) : std::nullopt;
}
} // namespace

QString LinuxMotionPreference::defaultKdeGlobalsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/kdeglobals");
}

std::optional<double> LinuxMotionPreference::readKdeAnimationFactor(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    bool inKde = false;
    while (!file.atEnd()) {
        // A line longer than 4096 bytes comes in pieces, each handled as a line of its own.
        const auto line = QString::fromUtf8(file.readLine(4096)).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inKde = line == QLatin1String("[KDE]");
            continue;
        }
        const auto equals = line.indexOf(QLatin1Char('='));
        // The first matching line decides, even when its value is no number:
        // "AnimationDurationFactor=0.5" gives 0.5.
        if (inKde && equals > 0 && line.left(equals).trimmed() == kKdeKey)
            return factorOf(line.mid(equals + 1));
    }
    return std::nullopt;
}

LinuxMotionPreference::LinuxMotionPreference(SettingsPortal &portal, QString kdeGlobalsPath, QObject *parent)
    : MotionPreference(parent)
    , m_portal(portal)
    , m_kdeFactor(readKdeAnimationFactor(kdeGlobalsPath))
{
    // Makes the file's factor count at once, before the portal has replied.
    update();
    connect(&m_portal, &SettingsPortal::settingChanged, this, [this](const QString &ns, const QString &key, const QVariant &value) {
        // Once a change was signalled, readInitial drops its own reply for that key, which may be
        // older.
        if (ns == kGnomeNamespace && key == kGnomeKey)
            m_gnomeChanged = true;
        else if (ns == kKdeNamespace && key == kKdeKey)
            m_kdeChanged = true;
        setValue(ns, key, value);
    });
    readInitial();
}

QCoro::Task<> LinuxMotionPreference::readInitial()
{
    // The object may be destroyed while a read is suspended, so self is tested before members are
    // touched again.
    QPointer<LinuxMotionPreference> self(this);
    auto gnomeRead = m_portal.read(kGnomeNamespace, kGnomeKey);
    const auto gnome = co_await std::move(gnomeRead);
    if (!self)
        co_return;
    if (gnome && !m_gnomeChanged)
        setValue(kGnomeNamespace, kGnomeKey, *gnome);
    auto kdeRead = m_portal.read(kKdeNamespace, kKdeKey);
    const auto kde = co_await std::move(kdeRead);
    if (!self)
        co_return;
    if (kde && !m_kdeChanged)
        setValue(kKdeNamespace, kKdeKey, *kde);
}

void LinuxMotionPreference::setValue(const QString &ns, const QString &key, const QVariant &value)
{
    if (ns == kGnomeNamespace && key == kGnomeKey) {
        if (value.typeId() == QMetaType::Bool)
            m_gnomeAnimations = value.toBool();
        update();
    } else if (ns == kKdeNamespace && key == kKdeKey) {
        if (const auto factor = factorOf(value))
            m_kdeFactor = factor;
        update();
    }
}

void LinuxMotionPreference::update()
{
    // A setting not known asks for nothing, and either one alone is enough: animations on with a
    // factor of 0 still reduces motion.
    const bool reduce = (m_gnomeAnimations && !*m_gnomeAnimations) || (m_kdeFactor && *m_kdeFactor <= 0.0);
    if (reduce == m_reduce)
        return;
    m_reduce = reduce;
    Q_EMIT reduceMotionChanged();
}

} // namespace Platform
