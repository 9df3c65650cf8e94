/*
 * Works out where the header's parts stand from two values, the window's width and the desktop's
 * layout of the window buttons. A source handed to provide() is followed by the instances
 * constructed after it; follow() reads it at once and again at each change, and the answer reaches
 * setButtonLayout() through a coroutine. Positions are computed on demand and not stored, so
 * layoutChanged serves for a new width and a new layout alike.
 */
#include "UI/Shell/ChromeLayout.h"

#include <QCoro/QCoroTask>

namespace {
// Not owned: it turns null when the source is destroyed, and instances created later then keep the
// default layout.
QPointer<Platform::WindowButtonLayout> g_provided;

QString buttonName(ChromeLayout::Button button)
{
    switch (button) {
    case ChromeLayout::Button::close:
        return QStringLiteral("close");
    case ChromeLayout::Button::minimize:
        return QStringLiteral("minimize");
    case ChromeLayout::Button::maximize:
        return QStringLiteral("maximize");
    }
    return {};
}
} // namespace

ChromeLayout::ChromeLayout(QObject *parent)
    : QObject(parent)
{
    if (g_provided)
        follow(*g_provided);
}

void ChromeLayout::provide(Platform::WindowButtonLayout *source)
{
    g_provided = source;
}

ChromeLayout::Layout ChromeLayout::defaultLayout()
{
    return {{Button::close, Button::minimize, Button::maximize}, {}};
}

ChromeLayout::Layout ChromeLayout::withClose(Layout layout)
{
    if (layout.left.contains(Button::close) || layout.right.contains(Button::close))
        return layout;
    // on the side that has buttons, at its outer end
    if (!layout.right.isEmpty())
        layout.right.append(Button::close);
    else
        layout.left.prepend(Button::close);
    return layout;
}

void ChromeLayout::setButtonLayout(std::optional<Layout> layout)
{
    // No layout means the default; a given one passes withClose(): right {minimize, maximize}
    // becomes {minimize, maximize, close}, two empty sides become left {close}.
    const Layout next = layout ? withClose(*layout) : defaultLayout();
    if (next == m_layout)
        return;
    m_layout = next;
    Q_EMIT layoutChanged();
}

void ChromeLayout::follow(Platform::WindowButtonLayout &source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = &source;
    connect(&source, &Platform::WindowButtonLayout::changed, this, [this] { readSource(); });
    readSource();
}

QCoro::Task<> ChromeLayout::readSource()
{
    if (!m_source)
        co_return;
    // a later change wins over an earlier read that answers late
    const int generation = ++m_generation;
    const QPointer self(this);
    auto reading = m_source->read();
    const auto layout = co_await std::move(reading);
    // The object may be gone when the read answers, so self is tested before m_generation, which
    // is one of its members.
    if (!self || generation != m_generation)
        co_return;
    setButtonLayout(layout);
}

void ChromeLayout::setWidth(qreal width)
{
    if (qFuzzyCompare(m_width, width))
        return;
    m_width = width;
    Q_EMIT layoutChanged();
}

qreal ChromeLayout::groupExtent(qsizetype count)
{
    if (count == 0)
        return 0;
    // Three buttons reach 29 + 40 + 7 + 10 = 86 px and one reaches 46; without the case above, an
    // empty group would claim 26.
    return kCenter + qreal(count - 1) * kSpacing + kButtonSize / 2 + kGroupPadding;
}

QList<std::pair<ChromeLayout::Button, QPointF>> ChromeLayout::buttonCentres() const
{
    QList<std::pair<Button, QPointF>> centres;
    for (qsizetype i = 0; i < m_layout.left.size(); ++i)
        centres.append({m_layout.left.at(i), QPointF(kCenter + qreal(i) * kSpacing, kCenter)});
    const qsizetype n = m_layout.right.size();
    // Counted back from the right edge so that the last button is the outermost: at width 1280,
    // two buttons are centred at 1231 and 1251.
    for (qsizetype i = 0; i < n; ++i)
        centres.append({m_layout.right.at(i), QPointF(m_width - kCenter - qreal(n - 1 - i) * kSpacing, kCenter)});
    return centres;
}

QVariantList ChromeLayout::buttons() const
{
    QVariantList list;
    for (const auto &[button, centre] : buttonCentres()) {
        list.append(QVariantMap{{QStringLiteral("button"), buttonName(button)},
                                {QStringLiteral("x"), centre.x() - kButtonSize / 2},
                                {QStringLiteral("y"), centre.y() - kButtonSize / 2},
                                {QStringLiteral("size"), kButtonSize}});
    }
    return list;
}

// With the three buttons on the left the badge sits 96 px in and the
// menu's band starts at 228; fewer buttons there bring both closer.
qreal ChromeLayout::badgeX() const
{
    // One button on the left gives 96 - (86 - 46) = 56, none gives 10.
    return 96 - (groupExtent(3) - groupExtent(m_layout.left.size()));
}

qreal ChromeLayout::bandLeft() const
{
    return badgeX() + 132;
}

qreal ChromeLayout::bandRight() const
{
    return 92 + groupExtent(m_layout.right.size());
}

qreal ChromeLayout::toggleRight() const
{
    return 12 + groupExtent(m_layout.right.size());
}
