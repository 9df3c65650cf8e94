#include "UI/Shell/RemoveWallpaper.h"

#include "Foundation/Log.h"
#include "Services/Wallpaper/WallpaperService.h"

#include <QQmlEngine>

namespace {
RemoveWallpaper *g_provided = nullptr;
}

RemoveWallpaper::RemoveWallpaper(QObject *parent)
    : QObject(parent)
{
}

RemoveWallpaper::~RemoveWallpaper()
{
    if (g_provided == this)
        g_provided = nullptr;
}

void RemoveWallpaper::provide(RemoveWallpaper *instance)
{
    g_provided = instance;
}

RemoveWallpaper *RemoveWallpaper::create(QQmlEngine *engine, QJSEngine *)
{
    if (g_provided) {
        QJSEngine::setObjectOwnership(g_provided, QJSEngine::CppOwnership);
        return g_provided;
    }
    return new RemoveWallpaper(engine);
}

bool RemoveWallpaper::asking() const
{
    return !m_pending.isNull();
}

void RemoveWallpaper::confirm(QObject *wallpaper)
{
    auto *engine = qobject_cast<WallpaperService *>(wallpaper);
    if (!engine)
        return;
    const bool was = asking();
    m_pending = engine;
    if (!was)
        Q_EMIT askingChanged();
}

void RemoveWallpaper::accept()
{
    // the first press answers; a second one finds nothing to remove
    const QPointer<WallpaperService> engine = m_pending;
    if (!engine)
        return;
    m_pending = nullptr;
    Q_EMIT askingChanged();
    qCInfo(lcFond, "fond retiré à la demande");
    engine->remove();
}

void RemoveWallpaper::cancel()
{
    if (!m_pending)
        return;
    m_pending = nullptr;
    Q_EMIT askingChanged();
}

QString RemoveWallpaper::title()
{
    return tr("Retirer le fond posé par Morivane ?");
}

QString RemoveWallpaper::message()
{
    return tr("Chaque écran retrouve l'image qu'il avait avant, et l'animation s'arrête.");
}

QString RemoveWallpaper::confirmTitle()
{
    return tr("Retirer le fond");
}

QString RemoveWallpaper::cancelTitle()
{
    return tr("Annuler");
}
