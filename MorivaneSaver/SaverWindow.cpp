/*
 * Paints the still and the loop frames that the saver's rules hand over. The surface calls store
 * state and request a repaint, and paintEvent then chooses what to draw from that state. Loop
 * frames arrive through a single video sink, which moves from one looper to the next, and a valid
 * frame is drawn in place of the still.
 */
#include "SaverWindow.h"

#include "Linux/FillPainting.h"
#include "VideoLooper.h"

#include <QPainter>
#include <QVariantAnimation>
#include <QVideoSink>

SaverWindow::SaverWindow(QWindow *parent)
    : QRasterWindow(parent)
    , m_sink(new QVideoSink(this))
{
    setTitle(QStringLiteral("Morivane"));
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        // With no looper attached, a late frame is ignored rather than stored.
        if (!m_looper)
            return;
        m_frame = frame;
        update();
    });
}

SaverWindow::~SaverWindow()
{
    if (m_looper)
        m_looper->removeSink(m_sink);
}

QSize SaverWindow::pixelSize() const
{
    // Device pixels: 1280x720 at a ratio of 1.5 gives 1920x1080.
    return (QSizeF(size()) * devicePixelRatio()).toSize();
}

void SaverWindow::showStill(const QImage &image)
{
    // what shows now fades out under the new picture
    if (!m_still.isNull()) {
        // The scaled copy moves along with its picture, so the fade need not scale it again.
        m_previous = m_still;
        m_previousFilled = m_stillFilled;
    }
    m_still = image;
    m_stillFilled = {};
    // A fade stopped midway does not emit finished, so the previous picture stored above survives
    // for the new fade.
    if (m_fade)
        m_fade->stop();
    auto *fade = new QVariantAnimation(this);
    fade->setDuration(int(stillFade.count()));
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_stillOpacity = value.toReal();
        update();
    });
    connect(fade, &QVariantAnimation::finished, this, [this] {
        m_previous = {};
        m_previousFilled = {};
    });
    m_fade = fade;
    m_stillOpacity = 0;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    update();
}

void SaverWindow::clearStill()
{
    if (m_fade)
        m_fade->stop();
    m_still = {};
    m_stillFilled = {};
    m_previous = {};
    m_previousFilled = {};
    m_stillOpacity = 1;
    update();
}

void SaverWindow::showLoop(Platform::VideoLooper *looper)
{
    if (looper == m_looper)
        return;
    if (m_looper)
        m_looper->removeSink(m_sink);
    m_looper = looper;
    // Until the new looper delivers a frame, painting falls back to the still.
    m_frame = {};
    if (looper) {
        looper->addSink(m_sink);
        looper->setSinkSize(m_sink, pixelSize());
    }
    update();
}

const QImage &SaverWindow::filled(const QImage &image, QImage &cache)
{
    // The cache is checked by size only, so whoever replaces a picture must empty its cache too.
    if (cache.isNull() || cache.size() != pixelSize())
        cache = Platform::FillPainting::filled(image, pixelSize(), devicePixelRatio());
    return cache;
}

void SaverWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area(QPoint(0, 0), size());
    if (m_looper && m_frame.isValid()) {
        Platform::FillPainting::drawFrame(painter, m_frame, QSizeF(size()), pixelSize());
        return;
    }
    painter.fillRect(area, Qt::black);
    if (!m_previous.isNull())
        painter.drawImage(QPointF(0, 0), filled(m_previous, m_previousFilled));
    if (!m_still.isNull()) {
        painter.setOpacity(m_stillOpacity);
        painter.drawImage(QPointF(0, 0), filled(m_still, m_stillFilled));
    }
}

void SaverWindow::resizeEvent(QResizeEvent *)
{
    if (m_looper)
        m_looper->setSinkSize(m_sink, pixelSize());
    update();
}

void SaverWindow::exposeEvent(QExposeEvent *event)
{
    QRasterWindow::exposeEvent(event);
    // Later expose events do not emit firstShown again.
    if (isExposed() && !m_shown) {
        m_shown = true;
        Q_EMIT firstShown();
    }
}
