#include "UI/Shell/GraphicsWarmUp.h"

#include "Foundation/Log.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSurfaceFormat>
#include <QThread>

GraphicsWarmUp::GraphicsWarmUp() = default;

GraphicsWarmUp::~GraphicsWarmUp()
{
    wait();
}

void GraphicsWarmUp::start()
{
    if (m_thread)
        return;
    const auto api = QQuickWindow::graphicsApi();
    if (api != QSGRendererInterface::OpenGL)
        return;
    // The offscreen platform draws on no display. Its first context opens an
    // X connection of its own, and makes the plugin's X11 interface, with no
    // lock, while the services read that interface and open connections of
    // theirs (libXau's file name is a static buffer): nothing to win there.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    m_thread.reset(QThread::create([] {
        // a context of the format the windows ask for; it is never made
        // current, so no surface is needed
        QOpenGLContext context;
        context.setFormat(QSurfaceFormat::defaultFormat());
        if (!context.create())
            qCWarning(lcApp, "pilote graphique : aucun contexte OpenGL");
    }));
    m_thread->setObjectName(QStringLiteral("graphics warm-up"));
    m_thread->start(QThread::LowPriority);
}

void GraphicsWarmUp::wait()
{
    if (m_thread)
        m_thread->wait();
}
