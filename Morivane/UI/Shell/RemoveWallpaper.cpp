/*
 * Holds one removal until the user answers. confirm stores the service and askingChanged tells the
 * dialog; accept or cancel then empties the store, and accept alone goes on to remove the scene.
 * The pending pointer is the whole state, and asking is derived from it.
 */
#include "UI/Shell/RemoveWallpaper.h"

#include "Foundation/Log.h"
#include "Services/Wallpaper/WallpaperService.h"

#include <QQmlEngine>

RemoveWallpaper::RemoveWallpaper(QObject *parent)
    : QObject(parent)
{
}

RemoveWallpaper::~RemoveWallpaper() = default;

bool RemoveWallpaper::asking() const
{
    return !m_pending.isNull();
}

// A second call while the question stands swaps the service and emits nothing, as asking stays
// true.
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
    // Cleared before the signal and remove(), so a press arriving during either finds nothing
    // pending.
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
