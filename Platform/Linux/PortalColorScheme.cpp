/*
 * Settles between two sources whether the desktop is dark: the portal's stated preference wins,
 * and the application palette decides otherwise. Portal signals, the first read and palette
 * changes all lead to update(), which emits isDarkChanged() only when the outcome differs.
 */
#include "Platform/Linux/PortalColorScheme.h"

#include "Platform/Linux/SettingsPortal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>

namespace Platform {

namespace {
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

bool paletteIsDark()
{
    // Lightness runs from 0 to 255: a window colour of #202020 gives 32 and is dark, #f0f0f0 gives
    // 240 and is light.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}
} // namespace

PortalColorScheme::PortalColorScheme(SettingsPortal &portal, QObject *parent)
    : DesktopColorScheme(parent)
    , m_portal(portal)
    , m_dark(paletteIsDark())
{
    // Connected before readInitial() asks, so that a change arriving during the read is seen and
    // outranks its answer.
    connect(&m_portal, &SettingsPortal::settingChanged, this,
            [this](const QString &ns, const QString &key, const QVariant &value) {
                if (ns != kNamespace || key != kKey)
                    return;
                m_changedMeanwhile = true;
                setPortalValue(value);
            });
    if (qApp)
        qApp->installEventFilter(this);
    readInitial();
}

bool PortalColorScheme::isDark() const
{
    return m_dark;
}

QCoro::Task<> PortalColorScheme::readInitial()
{
    // This object may be destroyed during the wait, so self is tested before any member.
    QPointer<PortalColorScheme> self(this);
    auto read = m_portal.read(kNamespace, kKey);
    const auto value = co_await std::move(read);
    // a change signal that came first is newer than this answer
    if (!self || m_changedMeanwhile || !value)
        co_return;
    setPortalValue(*value);
}

void PortalColorScheme::setPortalValue(const QVariant &value)
{
    bool ok = false;
    const auto scheme = value.toUInt(&ok);
    if (ok && scheme == 1)
        m_portalDark = true;
    else if (ok && scheme == 2)
        m_portalDark = false;
    else
        m_portalDark.reset();
    update();
}

bool PortalColorScheme::eventFilter(QObject *watched, QEvent *event)
{
    // Returning false lets the event go on to the application.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        update();
    return false;
}

void PortalColorScheme::update()
{
    const bool dark = m_portalDark.value_or(paletteIsDark());
    if (dark == m_dark)
        return;
    m_dark = dark;
    Q_EMIT isDarkChanged();
}

} // namespace Platform
