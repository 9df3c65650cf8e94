/*
 * Computes a small drawing of a window as a flat list of coloured rounded rectangles, without
 * painting anything. The static shapes() turns frame size, scheme and accent into 18 shapes, back
 * to front, and shapesValue() repacks them as maps for QML. The setters store one input each and
 * emit layoutChanged on a real change; the whole list is worked out again at each read.
 */
#include "UI/Panel/WindowSketchLayout.h"

#include <algorithm>

const QColor WindowSketchLayout::kBackdrop[3] = {QColor(0x2B, 0x3A, 0x67), QColor(0xC5, 0x6B, 0x4A),
                                                 QColor(0xE9, 0xB0, 0x70)};

namespace {

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// Half the shorter side as radius gives fully rounded ends.
double capsule(double w, double h)
{
    return std::min(w, h) / 2;
}

} // namespace

QColor WindowSketchLayout::ink(bool dark)
{
    return dark ? QColor(0xF2, 0xF3, 0xF5) : QColor(0x16, 0x18, 0x1C);
}

QColor WindowSketchLayout::glass(bool dark)
{
    return dark ? withAlpha(Qt::black, 0.56) : withAlpha(Qt::white, 0.72);
}

// Panels are appended before what lies on them, because later shapes are drawn on top.
QList<WindowSketchLayout::Shape> WindowSketchLayout::shapes(double w, double h, bool dark, const QColor &accent)
{
    const QColor cream(0xF5, 0xEF, 0xE6);
    QList<Shape> out;

    // title bar: a row centred on its tallest item
    {
        const double gap = 0.012 * w;
        const double button = 0.018 * w;
        const double mark = 0.022 * w;
        const double capW = 0.085 * w;
        const double capH = 0.024 * h;
        // The tallest item depends on the frame: at 200 × 120 the mark is 4.4, the buttons 3.6 and
        // the capsule 2.88, so the row is 4.4 high and the buttons move down by 0.4.
        const double rowH = std::max({button, mark, capH});
        const double top = 0.045 * h;
        double x = 0.03 * w;
        for (const QColor &c : {QColor(0xFF, 0x5F, 0x57), QColor(0xFE, 0xBC, 0x2E), QColor(0x28, 0xC8, 0x40)}) {
            out.append({QRectF(x, top + (rowH - button) / 2, button, button), button / 2, c});
            x += button + gap;
        }
        // x already includes one gap, so the mark stands 0.026 w after the last button.
        x += 0.014 * w;
        out.append({QRectF(x, top + (rowH - mark) / 2, mark, mark), mark / 2, accent});
        x += mark + gap;
        out.append({QRectF(x, top + (rowH - capH) / 2, capW, capH), capsule(capW, capH), withAlpha(cream, 0.92)});
    }

    // page menu, centred, its first page chosen
    {
        const QRectF menu(0.29 * w, 0.025 * h, 0.42 * w, 0.08 * h);
        out.append({menu, kPanelRadius, glass(dark)});
        const double itemW = 0.055 * w;
        const double itemH = 0.028 * h;
        const double gap = 0.02 * w;
        // Five items and four gaps take 0.355 w of the 0.42 w menu, leaving 0.0325 w on each side.
        // The 5 and 4 have to change together with the loop bound below.
        const double rowW = 5 * itemW + 4 * gap;
        double x = menu.left() + (menu.width() - rowW) / 2;
        const double y = menu.top() + (menu.height() - itemH) / 2;
        for (int i = 0; i < 5; ++i) {
            out.append({QRectF(x, y, itemW, itemH), capsule(itemW, itemH), i == 0 ? accent : withAlpha(ink(dark), 0.45)});
            x += itemW + gap;
        }
    }

    // hero: a title and a button
    {
        const QRectF title(0.06 * w, 0.51 * h, 0.26 * w, 0.045 * h);
        out.append({title, capsule(title.width(), title.height()), withAlpha(cream, 0.95)});
        // Placed from the title's bottom edge, so it moves with the title: 0.51 h + 0.045 h + 0.02
        // h puts its top at 0.575 h.
        const QRectF button(title.left(), title.bottom() + 0.02 * h, 0.14 * w, 0.036 * h);
        out.append({button, capsule(button.width(), button.height()), accent});
    }

    // shelf with four thumbnails sharing its inner width
    {
        const QRectF shelf(0.03 * w, 0.69 * h, 0.94 * w, 0.27 * h);
        out.append({shelf, kPanelRadius, glass(dark)});
        const double inset = 0.025 * w;
        const double gap = 0.018 * w;
        // (0.94 - 2 × 0.025 - 3 × 0.018) / 4 gives 0.209 w each, so the fourth thumbnail ends at
        // 0.945 w, one inset before the shelf's right edge at 0.97 w.
        const double thumbW = (shelf.width() - 2 * inset - 3 * gap) / 4;
        for (int i = 0; i < 4; ++i) {
            // The top inset is a share of the width as well, which keeps it equal to the side
            // inset whatever the frame's proportions.
            out.append({QRectF(shelf.left() + inset + i * (thumbW + gap), shelf.top() + inset, thumbW, 0.15 * h),
                        kThumbRadius, withAlpha(ink(dark), 0.30)});
        }
    }
    return out;
}

void WindowSketchLayout::setFrameWidth(double width)
{
    if (m_width == width)
        return;
    m_width = width;
    Q_EMIT layoutChanged();
}

void WindowSketchLayout::setFrameHeight(double height)
{
    if (m_height == height)
        return;
    m_height = height;
    Q_EMIT layoutChanged();
}

void WindowSketchLayout::setDark(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    Q_EMIT layoutChanged();
}

void WindowSketchLayout::setAccent(const QColor &accent)
{
    if (m_accent == accent)
        return;
    m_accent = accent;
    Q_EMIT layoutChanged();
}

// The map keys are what the QML side reads, so renaming one here has to be matched there.
QVariantList WindowSketchLayout::shapesValue() const
{
    QVariantList list;
    for (const auto &shape : shapes(m_width, m_height, m_dark, m_accent)) {
        list.append(QVariantMap{{QStringLiteral("x"), shape.rect.x()},
                                {QStringLiteral("y"), shape.rect.y()},
                                {QStringLiteral("width"), shape.rect.width()},
                                {QStringLiteral("height"), shape.rect.height()},
                                {QStringLiteral("radius"), shape.radius},
                                {QStringLiteral("color"), shape.color}});
    }
    return list;
}
