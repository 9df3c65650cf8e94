#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AudioMixer;
class WallpaperService;

// The rules of the gallery's brand badge: the lantern is lit while the
// mixer plays or the sun stands at dawn, dusk or night; its ink, glows and
// shadows for the light or dark interface; and the tooltip that names the
// moment of the day and the sky.
class BrandBadgeModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *wallpaper READ wallpaperObject WRITE setWallpaperObject NOTIFY servicesChanged)
    Q_PROPERTY(QObject *mixer READ mixerObject WRITE setMixerObject NOTIFY servicesChanged)
    Q_PROPERTY(bool clair READ clair WRITE setClair NOTIFY clairChanged)
    Q_PROPERTY(bool isLit READ isLit NOTIFY changed)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY changed)
    Q_PROPERTY(QColor brandInk READ brandInk NOTIFY clairChanged)
    Q_PROPERTY(double padding READ padding NOTIFY clairChanged)
    Q_PROPERTY(double glowFirstStop READ glowFirstStop NOTIFY clairChanged)
    Q_PROPERTY(double glowSecondStop READ glowSecondStop NOTIFY clairChanged)
    Q_PROPERTY(QVariantList lanternShadows READ lanternShadows NOTIFY changed)
    Q_PROPERTY(QVariantList wordShadows READ wordShadows NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName CONSTANT)
    // The word's size: the splash's word at 20/62.
    Q_PROPERTY(QSizeF wordSize READ wordSize CONSTANT)
    Q_PROPERTY(double wordScale READ wordScale CONSTANT)

public:
    explicit BrandBadgeModel(QObject *parent = nullptr);

    QObject *wallpaperObject() const;
    void setWallpaperObject(QObject *wallpaper);
    QObject *mixerObject() const;
    void setMixerObject(QObject *mixer);
    bool clair() const { return m_clair; }
    void setClair(bool clair);

    bool isLit() const;
    QString tooltip() const;
    QColor brandInk() const;
    double padding() const { return m_clair ? 10 : 4; }
    double glowFirstStop() const { return m_clair ? 0.35 : 0.55; }
    double glowSecondStop() const { return m_clair ? 0.14 : 0.22; }
    double lanternWarmOpacity() const;
    double lanternBlackOpacity() const { return m_clair ? 0.2 : 0.6; }
    // The word's glow; clear in the light interface.
    QColor wordGlowColor() const;
    double wordGlowRadius() const { return isLit() ? 8 : 5; }
    QVariantList lanternShadows() const;
    QVariantList wordShadows() const;
    static QString accessibleName();
    static QSizeF wordSize();
    static constexpr double wordScale() { return 20.0 / 62.0; }

    // The position names under which the lantern burns.
    static bool isDarkPosition(const QString &positionName);

Q_SIGNALS:
    void servicesChanged();
    void clairChanged();
    void changed();

private:
    void relink();

    QPointer<WallpaperService> m_wallpaper;
    QPointer<AudioMixer> m_mixer;
    bool m_clair = false;
    QList<QMetaObject::Connection> m_links;
};
