#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class HomeModel;
class QKeyEvent;
class QQuickWindow;

// The home page's keys in the gallery window, while the page is shown: the
// arrows step along the shelf, Return opens the scene shown, Ctrl+Return
// poses it, Space switches the full-frame mode, Escape leaves it or drops
// the shelf focus. Keys typed into a text field, keys while a sheet is open
// and keys of another window go on untouched; so does every key with Alt or
// Meta held, or Ctrl with anything but Return. Shift changes nothing.
class HomeKeyRouter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE(<QQuickWindow>)
    Q_MOC_INCLUDE("UI/Home/HomeModel.h")
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(HomeModel *home READ home WRITE setHome NOTIFY homeChanged)
    Q_PROPERTY(bool contemplation READ contemplation WRITE setContemplation NOTIFY contemplationChanged)
    Q_PROPERTY(bool sheetOpen READ sheetOpen WRITE setSheetOpen NOTIFY sheetOpenChanged)

public:
    enum class Action { pass, stepBack, stepForward, open, toggleContemplation, leaveContemplation, dropFocus, pose };

    struct Situation
    {
        bool hasActivePiece = false;
        bool contemplation = false;
        bool focusDiffersFromPosted = false; // a focus is set and is not the posted scene
    };

    // The keys always go on, whatever they are, in these cases.
    static bool passesOn(bool ownWindow, bool sheetOpen, bool textHasFocus);
    static Action decide(int key, Qt::KeyboardModifiers modifiers, const Situation &situation);

    using QObject::QObject;
    ~HomeKeyRouter() override;

    QQuickWindow *window() const;
    void setWindow(QQuickWindow *window);
    HomeModel *home() const;
    void setHome(HomeModel *home);
    bool contemplation() const { return m_contemplation; }
    void setContemplation(bool on);
    bool sheetOpen() const { return m_sheetOpen; }
    void setSheetOpen(bool open);

    // What the key would do now in the window, and doing it; false when
    // the key goes on to the window.
    bool handle(QObject *target, QKeyEvent *event, bool perform);

Q_SIGNALS:
    void windowChanged();
    void homeChanged();
    void contemplationChanged();
    void sheetOpenChanged();
    void openRequested(const QString &pieceId);
    void contemplationRequested(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QQuickWindow> m_window;
    QPointer<HomeModel> m_home;
    bool m_contemplation = false;
    bool m_sheetOpen = false;
};
