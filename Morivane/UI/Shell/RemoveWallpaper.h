#pragma once

#include "UI/Design/ProvidedSingleton.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class WallpaperService;

// The one confirmation before Morivane's scene is taken off the desktop.
// A page calls `confirm` with the engine; the gallery's dialog, listening,
// asks the user; accepting starts exactly one removal, however often the
// button is pressed, and returns before it has finished.
class RemoveWallpaper : public QObject, public ProvidedSingleton<RemoveWallpaper>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool asking READ asking NOTIFY askingChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString confirmTitle READ confirmTitle CONSTANT)
    Q_PROPERTY(QString cancelTitle READ cancelTitle CONSTANT)

public:
    // no default: the one instance is the program's (see ProvidedSingleton)
    explicit RemoveWallpaper(QObject *parent);
    ~RemoveWallpaper() override;

    // Asks the user before removing `wallpaper`'s scene.
    Q_INVOKABLE void confirm(QObject *wallpaper);
    // The answers: the first starts the removal, once; the second nothing.
    Q_INVOKABLE void accept();
    Q_INVOKABLE void cancel();

    bool asking() const;
    static QString title();
    static QString message();
    static QString confirmTitle();
    static QString cancelTitle();

Q_SIGNALS:
    void askingChanged();

private:
    QPointer<WallpaperService> m_pending;
};
