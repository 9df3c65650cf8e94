#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

namespace Platform {
class WindowCoverage;
}

// Whether a window can be seen: shown, not minimised, exposed, and not
// covered whole by another window. Views that play something while seen
// follow `seen`.
class WindowSight : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool seen READ seen NOTIFY seenChanged)

public:
    using QObject::QObject;
    ~WindowSight() override;

    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);
    bool seen() const { return m_seen; }

    // What tells whether other windows cover ours; the caller keeps ownership.
    static void provideCoverage(Platform::WindowCoverage *coverage);
    // The rule, for a window in that state.
    static bool canBeSeen(const QWindow *window, bool covered);

Q_SIGNALS:
    void windowChanged();
    void seenChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();

    QPointer<QWindow> m_window;
    QMetaObject::Connection m_visibility;
    QMetaObject::Connection m_covering;
    bool m_seen = false;
};
