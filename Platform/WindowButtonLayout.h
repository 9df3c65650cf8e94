#pragma once

#include <QObject>
#include <QList>

#include <algorithm>
#include <optional>

#include <QCoro/QCoroTask>

namespace Platform {

// Which title-bar buttons the desktop puts on which side of a window, in
// order, so that a window that draws its own header follows the desktop.
class WindowButtonLayout : public QObject
{
    Q_OBJECT
public:
    enum class Button { close, minimize, maximize };
    struct Layout
    {
        QList<Button> left;
        QList<Button> right;
        // element by element: Qt's comparison of two empty lists hands
        // memcmp a null pointer
        friend bool operator==(const Layout &a, const Layout &b)
        {
            return std::ranges::equal(a.left, b.left) && std::ranges::equal(a.right, b.right);
        }
    };

    using QObject::QObject;
    ~WindowButtonLayout() override = default;

    // The desktop's layout, or none when it says nothing.
    virtual QCoro::Task<std::optional<Layout>> read() = 0;

    // A GNOME "button-layout" text ("appmenu:minimize,maximize,close").
    static std::optional<Layout> fromGnome(const QString &text);
    // KDE's "ButtonsOnLeft"/"ButtonsOnRight" letters ("MS", "HIAX").
    static Layout fromKde(const QString &left, const QString &right);

Q_SIGNALS:
    void changed();
};

} // namespace Platform
