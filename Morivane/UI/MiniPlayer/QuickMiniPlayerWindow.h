#pragma once

#include "Services/System/MiniPlayerWindow.h"

#include <QVariantMap>

#include <memory>

class FloatingPanel;
class QKeyEvent;
class QQuickItem;
class QQuickWindow;

// The mini player's window on the desktop: a floating panel holding a
// `MiniPlayerView`, shown without the focus. Controls act on the first
// click; a press on its empty area lets it take the keyboard and moves it.
// Space, Escape and the Menu key are read before its items, so that a
// focused button does not act on them too, and the menu opens whichever
// item holds the focus. Main thread.
class QuickMiniPlayerWindow : public MiniPlayerWindow
{
    Q_OBJECT
public:
    static constexpr qreal kCornerRadius = 19;

    // `services` are the view's properties: "mini", "mixer", "library",
    // "wallpaper", "catalog".
    QuickMiniPlayerWindow(const FloatingPanel &factory, QVariantMap services, QObject *parent = nullptr);
    ~QuickMiniPlayerWindow() override;

    void create(const QRect &frame) override;
    void showUnactivated() override;
    void destroy() override;
    bool exists() const override { return m_window != nullptr; }
    QRect frame() const override;
    void setFrame(const QRect &frame) override;
    std::optional<QRect> screenArea(const QRect &frame) const override;
    std::optional<QRect> primaryArea() const override;

    QQuickWindow *window() const { return m_window.get(); }
    QQuickItem *content() const;

    enum class Key { none, space, cancel, menu };
    // What a key does to the mini player: Space without Shift, Ctrl, Alt,
    // Meta and off the keypad plays or pauses; Escape with any closes; the
    // Menu key opens its context menu.
    static Key keyAction(int key, Qt::KeyboardModifiers modifiers);

private Q_SLOTS:
    void takeKeyboard();
    void startMove();

private:
    bool eventFilter(QObject *watched, QEvent *event) override;

    const FloatingPanel &m_factory;
    QVariantMap m_services;
    std::unique_ptr<QQuickWindow> m_window;
};
