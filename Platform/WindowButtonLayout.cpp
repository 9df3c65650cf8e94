/*
 * Turns the title-bar settings of two desktops into the same ordered pair of button lists. A GNOME
 * text is cut at its first colon and each half is read as comma-separated names, while KDE's two
 * strings are read letter by letter. Either way a name or letter with no matching `Button` is
 * dropped, and a button appears once in the whole layout, the left side winning.
 */
#include "WindowButtonLayout.h"

#include <QStringList>

namespace Platform {

namespace {

QList<WindowButtonLayout::Button> gnomeSide(const QString &side)
{
    QList<WindowButtonLayout::Button> buttons;
    for (const QString &raw : side.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = raw.trimmed();
        std::optional<WindowButtonLayout::Button> button;
        if (name == QLatin1String("close"))
            button = WindowButtonLayout::Button::close;
        else if (name == QLatin1String("minimize"))
            button = WindowButtonLayout::Button::minimize;
        else if (name == QLatin1String("maximize"))
            button = WindowButtonLayout::Button::maximize;
        // `button` stays empty for names such as "appmenu", which leave no gap in the order.
        if (button && !buttons.contains(*button))
            buttons.append(*button);
    }
    return buttons;
}

QList<WindowButtonLayout::Button> kdeSide(const QString &letters, QList<WindowButtonLayout::Button> &seen)
{
    QList<WindowButtonLayout::Button> buttons;
    for (const QChar letter : letters) {
        std::optional<WindowButtonLayout::Button> button;
        if (letter == QLatin1Char('X'))
            button = WindowButtonLayout::Button::close;
        else if (letter == QLatin1Char('I'))
            button = WindowButtonLayout::Button::minimize;
        else if (letter == QLatin1Char('A'))
            button = WindowButtonLayout::Button::maximize;
        if (button && !seen.contains(*button)) {
            seen.append(*button);
            buttons.append(*button);
        }
    }
    return buttons;
}

} // namespace

std::optional<WindowButtonLayout::Layout> WindowButtonLayout::fromGnome(const QString &text)
{
    // Without a colon there is no layout at all, whereas ":" alone gives a valid one with both
    // sides empty.
    if (!text.contains(QLatin1Char(':')))
        return std::nullopt;
    const auto colon = text.indexOf(QLatin1Char(':'));
    Layout layout{gnomeSide(text.left(colon)), gnomeSide(text.mid(colon + 1))};
    // a button named on both sides stays where it came first
    layout.right.removeIf([&](Button b) { return layout.left.contains(b); });
    return layout;
}

WindowButtonLayout::Layout WindowButtonLayout::fromKde(const QString &left, const QString &right)
{
    QList<Button> seen;
    Layout layout;
    // Left must be read before right, since `seen` carries over: "XI" and "IAX" give close,
    // minimize on the left and only maximize on the right.
    layout.left = kdeSide(left, seen);
    layout.right = kdeSide(right, seen);
    return layout;
}

} // namespace Platform
