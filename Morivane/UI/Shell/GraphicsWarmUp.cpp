#include "UI/Shell/GraphicsWarmUp.h"

#include "Foundation/Log.h"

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
