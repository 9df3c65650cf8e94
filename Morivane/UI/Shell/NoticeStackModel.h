#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class Catalog;
class Connectivity;
class WallpaperService;

// Which notices show over every page of the gallery, top to bottom: the
// engine's notice, the offline warning, the catalogue's wish for a newer
// Morivane, and the download a scene change waits for. It keeps nothing:
// each toast shows while its condition holds in the services.
class NoticeStackModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *wallpaper READ wallpaperObject WRITE setWallpaperObject NOTIFY servicesChanged)
    Q_PROPERTY(QObject *catalog READ catalogObject WRITE setCatalogObject NOTIFY servicesChanged)
    Q_PROPERTY(QObject *connectivity READ connectivityObject WRITE setConnectivityObject NOTIFY servicesChanged)

    Q_PROPERTY(bool showsNotice READ showsNotice NOTIFY changed)
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY changed)
    Q_PROPERTY(QString noticeIcon READ noticeIcon NOTIFY changed)
    Q_PROPERTY(QString noticeTint READ noticeTint NOTIFY changed)
    Q_PROPERTY(bool showsOffline READ showsOffline NOTIFY changed)
    Q_PROPERTY(QString offlineText READ offlineText CONSTANT)
    Q_PROPERTY(bool showsUpdate READ showsUpdate NOTIFY changed)
    Q_PROPERTY(QString updateText READ updateText NOTIFY changed)
    Q_PROPERTY(bool showsDownload READ showsDownload NOTIFY changed)
    Q_PROPERTY(QString downloadText READ downloadText NOTIFY changed)
    Q_PROPERTY(double downloadProgress READ downloadProgress NOTIFY changed)
    // The stack takes clicks only while the engine's notice shows.
    Q_PROPERTY(bool takesClicks READ showsNotice NOTIFY changed)

public:
    explicit NoticeStackModel(QObject *parent = nullptr);

    QObject *wallpaperObject() const;
    void setWallpaperObject(QObject *wallpaper);
    QObject *catalogObject() const;
    void setCatalogObject(QObject *catalog);
    QObject *connectivityObject() const;
    void setConnectivityObject(QObject *connectivity);

    bool showsNotice() const;
    QString noticeText() const;
    QString noticeIcon() const;
    // A colour token: "danger" for an error, "live" for news.
    QString noticeTint() const;
    bool showsOffline() const;
    static QString offlineText();
    bool showsUpdate() const;
    QString updateText() const;
    bool showsDownload() const;
    QString downloadText() const;
    double downloadProgress() const;

    // The toasts shown, in order, each as {kind, icon, tint, text, close}.
    Q_INVOKABLE QVariantList toasts() const;
    // The notice's close button.
    Q_INVOKABLE void closeNotice();

Q_SIGNALS:
    void servicesChanged();
    void changed();

private:
    void relink();

    QPointer<WallpaperService> m_wallpaper;
    QPointer<Catalog> m_catalog;
    QPointer<Connectivity> m_connectivity;
    QList<QMetaObject::Connection> m_links;
};
