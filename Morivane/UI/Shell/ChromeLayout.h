#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "Platform/WindowButtonLayout.h"

#include <QCoro/QCoroTask>

// Where the gallery window's own header puts things: its window buttons
// (which, in which order and on which side the desktop says; the close
// button always), the brand badge, the top menu's band and the light/dark
// toggle, the strip that moves the window and the edges that resize it.
// With the buttons on the left the first one is centred 29 px from the
// top-left corner; on the right, mirrored, and the toggle and the menu's
// band move in by the group's width.
class ChromeLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY layoutChanged)
    // One map per button: "button" ("close", "minimize", "maximize"), "x", "y", "size".
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY layoutChanged)
    Q_PROPERTY(qreal badgeX READ badgeX NOTIFY layoutChanged)
    Q_PROPERTY(qreal badgeY READ badgeY CONSTANT)
    Q_PROPERTY(qreal bandLeft READ bandLeft NOTIFY layoutChanged)
    Q_PROPERTY(qreal bandRight READ bandRight NOTIFY layoutChanged)
    Q_PROPERTY(qreal bandY READ bandY CONSTANT)
    Q_PROPERTY(qreal toggleRight READ toggleRight NOTIFY layoutChanged)
    Q_PROPERTY(qreal toggleY READ toggleY CONSTANT)
    Q_PROPERTY(qreal stripHeight READ stripHeight CONSTANT)
    Q_PROPERTY(qreal resizeEdge READ resizeEdge CONSTANT)

public:
    using Button = Platform::WindowButtonLayout::Button;
    using Layout = Platform::WindowButtonLayout::Layout;

    static constexpr qreal kCenter = 29;     // the first button's centre from the corner
    static constexpr qreal kSpacing = 20;    // from one button's centre to the next
    static constexpr qreal kButtonSize = 14;
    static constexpr qreal kGroupPadding = 10;
    static constexpr qreal kResizeEdge = 6;

    explicit ChromeLayout(QObject *parent = nullptr);

    // The three on the left, close first.
    static Layout defaultLayout();
    // The desktop's, with the close button added when it has none.
    static Layout withClose(Layout layout);

    void setButtonLayout(std::optional<Layout> layout);
    // Follows the desktop's layout from now on.
    void follow(Platform::WindowButtonLayout &source);
    // The layout the window provides to every ChromeLayout it creates.
    static void provide(Platform::WindowButtonLayout *source);

    qreal width() const { return m_width; }
    void setWidth(qreal width);
    Layout layout() const { return m_layout; }

    // The centre of each button, in order from the left edge.
    QList<std::pair<Button, QPointF>> buttonCentres() const;
    QVariantList buttons() const;
    qreal badgeX() const;
    qreal badgeY() const { return 12; }
    qreal bandLeft() const;
    qreal bandRight() const;
    qreal bandY() const { return 11; }
    qreal toggleRight() const;
    qreal toggleY() const { return 12; }
    qreal stripHeight() const { return 2 * kCenter; }
    qreal resizeEdge() const { return kResizeEdge; }

    // How far a group of `count` buttons reaches in from its edge.
    static qreal groupExtent(qsizetype count);

Q_SIGNALS:
    void layoutChanged();

private:
    QCoro::Task<> readSource();

    QPointer<Platform::WindowButtonLayout> m_source;
    Layout m_layout = defaultLayout();
    qreal m_width = 1280;
    int m_generation = 0;
};
