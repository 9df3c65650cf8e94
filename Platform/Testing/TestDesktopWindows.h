/*
 * Test doubles for desktop windows and their factory. `create` gives the caller sole ownership of
 * a window and keeps just a QPointer to it, so a window the caller destroys drops out of `at` and
 * `openCount` by itself. The window stores what it is told in public fields for the test to read;
 * no fade runs over time.
 */
#pragma once

#include "DesktopWindows.h"
#include "VideoLooper.h"

#include <QList>
#include <QMap>
#include <QPointer>

namespace Platform::Testing {

// A desktop window that draws nothing: the test reads its layers, its
// still and its level, and covers or uncovers it.
class TestDesktopWindow : public DesktopWindow
{
    Q_OBJECT
public:
    struct Layer
    {
        QPointer<VideoLooper> looper;
        qreal opacity = 0;
        // Stays -1 until `fadeLayer` is called, which tells an untouched layer from one faded with
        // a duration of 0.
        std::chrono::milliseconds lastFade{-1};
    };

    TestDesktopWindow(const QRect &geometry, Kind kind, bool overIcons)
        : kind(kind)
        , m_geometry(geometry)
        , m_overIcons(overIcons)
    {
    }

    QRect geometry() const override { return m_geometry; }
    void setGeometry(const QRect &geometry) override
    {
        m_geometry = geometry;
        ++geometryChanges;
    }
    bool overIcons() const override { return m_overIcons; }
    void setOverIcons(bool overIcons) override { m_overIcons = overIcons; }
    void raise() override { ++raises; }
    bool isVisible() const override { return m_visible; }
    int addVideoLayer(VideoLooper *looper, qreal opacity) override
    {
        // With no video surface here, a null sink stands in for the layer, so that a
        // TestVideoLooper counts it in `sinkCount`.
        if (looper)
            looper->addSink(nullptr);
        Layer layer;
        layer.looper = looper;
        layer.opacity = opacity;
        // Ids grow from 1 and are not reused, so the map's key order is the stacking order that
        // `loopers` returns. After adding 1 and 2, removing 1 and adding again, the layers are 2
        // and 3.
        layers.insert(m_next, layer);
        return m_next++;
    }
    void fadeLayer(int layer, qreal opacity, std::chrono::milliseconds duration) override
    {
        // Without this check, `operator[]` below would insert an empty layer for an unknown id.
        if (!layers.contains(layer))
            return;
        layers[layer].opacity = opacity;
        layers[layer].lastFade = duration;
    }
    void removeLayer(int layer) override
    {
        // For an unknown id `take` returns a default Layer whose looper is null, so nothing
        // further happens.
        const auto removed = layers.take(layer);
        if (removed.looper)
            removed.looper->removeSink(nullptr);
    }
    void setImage(const QImage &image) override { this->image = image; }
    void fadeOut(std::chrono::milliseconds duration) override { fadeOutDuration = duration; }

    void setVisible(bool visible)
    {
        if (m_visible == visible)
            return;
        m_visible = visible;
        Q_EMIT visibilityChanged();
    }

    // The loopers of the layers, bottom to top.
    QList<VideoLooper *> loopers() const
    {
        QList<VideoLooper *> list;
        // A layer whose looper was destroyed yields a null entry, which keeps one entry per layer.
        for (const auto &layer : layers)
            list.append(layer.looper.data());
        return list;
    }

    QMap<int, Layer> layers;
    QImage image;
    std::chrono::milliseconds fadeOutDuration{-1};
    int raises = 0;
    int geometryChanges = 0;
    const Kind kind;

private:
    QRect m_geometry;
    bool m_overIcons;
    bool m_visible = true;
    int m_next = 1;
};

// Makes `TestDesktopWindow`s and keeps track of the open ones.
class TestDesktopWindows : public DesktopWindows
{
    Q_OBJECT
public:
    using DesktopWindows::DesktopWindows;

    bool isAvailable() const override { return available; }
    std::unique_ptr<DesktopWindow> create(const QRect &geometry, DesktopWindow::Kind kind, bool overIcons) override
    {
        if (!available)
            return nullptr;
        auto window = std::make_unique<TestDesktopWindow>(geometry, kind, overIcons);
        m_open.append(window.get());
        ++created;
        return window;
    }

    // The open windows at `geometry`.
    QList<TestDesktopWindow *> at(const QRect &geometry) const
    {
        QList<TestDesktopWindow *> found;
        for (const auto &window : m_open) {
            // Compares the present geometry, so a window moved by `setGeometry` is found at its
            // new place.
            if (window && window->geometry() == geometry)
                found.append(window.data());
        }
        return found;
    }

    int openCount() const
    {
        int n = 0;
        for (const auto &window : m_open)
            n += window ? 1 : 0;
        return n;
    }

    bool available = true;
    int created = 0;

private:
    QList<QPointer<TestDesktopWindow>> m_open;
};

} // namespace Platform::Testing
