/*
 * Keeps one Qt Quick window for the tray and decides when and where it shows. A click runs
 * toggle(), which hides a visible window or calls open(); open() builds the window if needed,
 * places it, then shows it. The window's own close request comes back to close(), and its
 * visibility changes leave as openChanged.
 */
#include "UI/Panel/TrayPanel.h"

#include "Foundation/Log.h"
#include "Platform/Tray.h"
#include "UI/Panel/PanelModel.h"
#include "UI/Shell/TrayIcon.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

#include <algorithm>

namespace {

const QUrl kPanelWindow(QStringLiteral("qrc:/qt/qml/Morivane/UI/Panel/PanelWindow.qml"));

} // namespace

TrayPanel::TrayPanel(QQmlEngine &engine, PanelModel &model, Platform::Tray &tray, TrayIcon &icon, Hooks hooks,
                     QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_model(model)
    , m_tray(tray)
    , m_hooks(std::move(hooks))
{
    // The geometry is asked for at each click, so the panel follows an icon that has moved.
    icon.setActivation([this] { toggle(m_tray.iconGeometry()); });
    // the same rows as the panel's footer, through the same actions
    m_tray.setMenu({{PanelModel::tr("Ouvrir Morivane"), PanelModel::openKeys(), [this] { m_model.openGallery(); }},
                    {PanelModel::tr("Réglages…"), PanelModel::settingsKeys(), [this] { m_model.openSettings(); }},
                    {PanelModel::tr("Quitter Morivane"), PanelModel::quitKeys(), [this] { m_model.quit(); }}});
}

TrayPanel::~TrayPanel()
{
    delete m_window;
}

bool TrayPanel::isOpen() const
{
    return m_window && m_window->isVisible();
}

bool TrayPanel::build()
{
    if (m_window)
        return true;
    QQmlComponent component(&m_engine, kPanelWindow, QQmlComponent::PreferSynchronous);
    QObject *made = component.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue(&m_model)}});
    // A root object that is not a QQuickWindow counts as a failure too: it is deleted, m_window
    // stays null and the next open() tries again.
    m_window = qobject_cast<QQuickWindow *>(made);
    if (!m_window) {
        qCWarning(lcApp, "panneau : %s", qUtf8Printable(component.errorString()));
        delete made;
        return false;
    }
    // Connected by name, because closeRequested is not a member of the C++ type QQuickWindow.
    connect(m_window, SIGNAL(closeRequested()), this, SLOT(close()));
    connect(m_window, &QWindow::visibleChanged, this, &TrayPanel::openChanged);
    // The native window is created before the hook marks it, and the hook runs before the first
    // show.
    m_window->create();
    if (m_hooks.dress)
        m_hooks.dress(m_window);
    return true;
}

// For a 24 × 24 icon at (1800, 0), a 320 × 400 panel and a 1920 × 1040 area at the origin, x =
// 1811 - 160 = 1651 is clamped to 1920 - 8 - 320 = 1592, and y = 24 + 6 = 30 fits. The + 1 terms
// are needed because QRect::right() and bottom() are inclusive.
QRect TrayPanel::placement(const QRect &anchor, QSize size, const QRect &available)
{
    QRect place(QPoint(), size);
    int x = anchor.center().x() - size.width() / 2;
    int y = anchor.bottom() + 1 + kGap;
    if (y + size.height() > available.bottom() + 1 - kMargin && anchor.top() - kGap - size.height() >= available.top())
        y = anchor.top() - kGap - size.height();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow; a panel too large for the area then sits at the left and top margins.
    x = std::clamp(x, available.left() + kMargin, std::max(available.left() + kMargin, available.right() + 1 - kMargin - size.width()));
    y = std::clamp(y, available.top() + kMargin, std::max(available.top() + kMargin, available.bottom() + 1 - kMargin - size.height()));
    place.moveTopLeft(QPoint(x, y));
    return place;
}

void TrayPanel::open(std::optional<QRect> anchor)
{
    if (!build())
        return;
    const QRect at = anchor.value_or(QRect(m_hooks.pointer ? m_hooks.pointer() : QCursor::pos(), QSize(1, 1)));
    QScreen *screen = QGuiApplication::screenAt(at.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QSize size = m_window->size();
    if (screen)
        m_window->setGeometry(placement(at, size, screen->availableGeometry()));
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void TrayPanel::close()
{
    if (m_window && m_window->isVisible())
        m_window->hide();
}

void TrayPanel::toggle(std::optional<QRect> anchor)
{
    if (isOpen())
        close();
    else
        open(anchor);
}
