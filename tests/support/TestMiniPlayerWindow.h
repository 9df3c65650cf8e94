#pragma once

#include "Services/System/MiniPlayerWindow.h"

#include <QList>

// A mini player window that only remembers: its frames as set, whether it
// exists and shows, the screens the test gives it. A screen area is the
// first of the test's screens that holds most of the frame, else the first.
class TestMiniPlayerWindow : public MiniPlayerWindow
{
public:
    using MiniPlayerWindow::MiniPlayerWindow;

    void create(const QRect &frame) override
    {
        m_exists = true;
        ++m_creations;
        m_frame = frame;
        m_frames.append(frame);
    }
    void showUnactivated() override
    {
        m_shown = m_exists;
        ++m_shows;
    }
    void destroy() override
    {
        m_exists = false;
        m_shown = false;
    }
    bool exists() const override { return m_exists; }
    QRect frame() const override { return m_frame; }
    void setFrame(const QRect &frame) override
    {
        m_frame = frame;
        m_frames.append(frame);
    }
    std::optional<QRect> screenArea(const QRect &frame) const override
    {
        if (m_screens.isEmpty())
            return std::nullopt;
        const QRect *best = &m_screens.first();
        int most = 0;
        for (const auto &screen : m_screens) {
            const QRect common = screen.intersected(frame);
            if (common.width() * common.height() > most) {
                most = common.width() * common.height();
                best = &screen;
            }
        }
        return *best;
    }
    std::optional<QRect> primaryArea() const override
    {
        if (m_screens.isEmpty())
            return std::nullopt;
        return m_screens.first();
    }

    // The first screen is the primary.
    void setScreens(QList<QRect> screens) { m_screens = std::move(screens); }
    // The user drags it.
    void moveByUser(const QRect &frame)
    {
        m_frame = frame;
        Q_EMIT moved();
    }

    bool shown() const { return m_shown; }
    int creations() const { return m_creations; }
    int shows() const { return m_shows; }
    const QList<QRect> &frames() const { return m_frames; }
    void clearFrames() { m_frames.clear(); }

private:
    bool m_exists = false;
    bool m_shown = false;
    int m_creations = 0;
    int m_shows = 0;
    QRect m_frame;
    QList<QRect> m_frames;
    QList<QRect> m_screens{QRect(0, 0, 1440, 875)};
};
