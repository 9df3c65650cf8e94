/*
 * Reads the title-bar buttons from one of two sources, chosen at each read: the kwinrc file when
 * the current desktop includes KDE, the settings portal otherwise. The file is parsed at once,
 * while the portal's answer is awaited in a coroutine. A change of the portal's button-layout key
 * is passed on as changed(), without the new value, so a listener has to call read() again.
 */
#include "DesktopWindowButtonLayout.h"

#include "SettingsPortal.h"

#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTextStream>

namespace Platform {

namespace {

const QString kGnomeNamespace = QStringLiteral("org.gnome.desktop.wm.preferences");
const QString kGnomeKey = QStringLiteral("button-layout");

// The two keys of the decoration group; KDE's own defaults when unset.
WindowButtonLayout::Layout readKwinrc(const QString &path)
{
    QString left = QStringLiteral("MS");
    QString right = QStringLiteral("HIAX");
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        bool inGroup = false;
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.startsWith(QLatin1Char('['))) {
                // Any other group header ends the group, so keys of the same name elsewhere in the
                // file are ignored.
                inGroup = line == QLatin1String("[org.kde.kdecoration2]");
                continue;
            }
            if (!inGroup)
                continue;
            // In "ButtonsOnLeft=MS" the sign is at 13, giving the key before it and "MS" after it.
            // An empty value replaces the default too, and of repeated keys the last one counts.
            const auto equals = line.indexOf(QLatin1Char('='));
            if (equals < 0)
                continue;
            const QString key = line.left(equals).trimmed();
            const QString value = line.mid(equals + 1).trimmed();
            if (key == QLatin1String("ButtonsOnLeft"))
                left = value;
            else if (key == QLatin1String("ButtonsOnRight"))
                right = value;
        }
    }
    return WindowButtonLayout::fromKde(left, right);
}

} // namespace

DesktopWindowButtonLayout::DesktopWindowButtonLayout(SettingsPortal &portal, QString kwinrcPath, QString currentDesktop,
                                                     QObject *parent)
    : WindowButtonLayout(parent)
    , m_portal(portal)
    , m_kwinrc(std::move(kwinrcPath))
    , m_desktop(std::move(currentDesktop))
{
    connect(&portal, &SettingsPortal::settingChanged, this, [this](const QString &ns, const QString &key) {
        if (ns == kGnomeNamespace && key == kGnomeKey)
            Q_EMIT changed();
    });
}

QString DesktopWindowButtonLayout::defaultKwinrcPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/kwinrc");
}

QCoro::Task<std::optional<WindowButtonLayout::Layout>> DesktopWindowButtonLayout::read()
{
    // The desktop may be a list separated by colons: "ubuntu:GNOME" has no element KDE and goes to
    // the portal. Whole elements are compared, not substrings.
    if (m_desktop.split(QLatin1Char(':')).contains(QStringLiteral("KDE")))
        co_return readKwinrc(m_kwinrc);
    const QPointer self(this);
    auto reading = m_portal.read(kGnomeNamespace, kGnomeKey);
    const auto value = co_await std::move(reading);
    // This object may be destroyed while the portal answers, so the guard is tested before
    // anything else is used after the wait.
    if (!self || !value)
        co_return std::nullopt;
    co_return fromGnome(value->toString());
}

} // namespace Platform
