#pragma once

#include "PieceExplorer.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QWindow>

// The scene page's keys while it shows: → and ← step through the moments of
// the scene's series, Space switches the full frame. Presses meant for
// anything else go on: another window, a dialog open over the gallery,
// editing text, or a press held with Ctrl, Alt or the logo key.
class PieceKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PieceExplorer *explorer READ explorer WRITE setExplorer NOTIFY explorerChanged)
    // listening: between the page's appearance and its disappearance
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    // a sheet of the gallery is open
    Q_PROPERTY(bool sheetOpen MEMBER m_sheetOpen NOTIFY sheetOpenChanged)

public:
    enum class Action { Pass, Next, Previous, ToggleFullFrame };
    Q_ENUM(Action)

    struct Press
    {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        bool galleryWindow = false;
        bool modalOpen = false;
        bool editingText = false;
        bool hasNext = false;
        bool hasPrevious = false;
    };

    using QObject::QObject;
    ~PieceKeys() override;

    static Action decide(const Press &press);
    // The gallery window as the shell names it.
    static bool isGallery(const QWindow *window);
    // A modal popup of the window is open.
    static bool modalPopupOpen(const QWindow *window);
    // The focus is in a text field or a text area.
    static bool editingText(const QWindow *window);

    // For the page: the focus of `window` is in a text field, whose editing
    // a click elsewhere ends.
    Q_INVOKABLE bool editingTextIn(QWindow *window) const { return editingText(window); }

    PieceExplorer *explorer() const { return m_explorer; }
    void setExplorer(PieceExplorer *explorer);
    bool isActive() const { return m_active; }
    void setActive(bool active);

Q_SIGNALS:
    void explorerChanged();
    void activeChanged();
    void sheetOpenChanged();
    void toggleFullFrame();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<PieceExplorer> m_explorer;
    bool m_active = false;
    bool m_sheetOpen = false;
};
