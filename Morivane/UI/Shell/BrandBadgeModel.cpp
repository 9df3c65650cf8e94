/*
 * Derives a badge's tooltip, colours and shadows from the audio mixer, the weather service reached
 * through the wallpaper service, and the clair flag. Nothing derived is stored: each getter
 * computes its value when read, and `changed` tells readers to ask again. Replacing a service goes
 * through relink(), which moves the signal connections to the new object.
 */
#include "UI/Shell/BrandBadgeModel.h"

#include "Model/MomentNames.h"
#include "Model/CapitalizedFirst.h"
#include "Services/Audio/AudioMixer.h"
#include "Services/Wallpaper/WallpaperService.h"
#include "Services/Sky/WeatherService.h"
#include "UI/Design/Theme.h"
#include "UI/Design/ThemeColors.h"
#include "UI/Splash/SplashGlyphs.h"

BrandBadgeModel::BrandBadgeModel(QObject *parent)
    : QObject(parent)
{
    // Signal to signal: a new clair value also refreshes the colours and shadows that depend on
    // it.
    connect(this, &BrandBadgeModel::clairChanged, this, &BrandBadgeModel::changed);
}

QObject *BrandBadgeModel::wallpaperObject() const
{
    return m_wallpaper;
}

void BrandBadgeModel::setWallpaperObject(QObject *wallpaper)
{
    // An object of another type casts to null, so passing one clears the service just as passing
    // null does.
    auto *typed = qobject_cast<WallpaperService *>(wallpaper);
    if (typed == m_wallpaper)
        return;
    m_wallpaper = typed;
    relink();
}

QObject *BrandBadgeModel::mixerObject() const
{
    return m_mixer;
}

void BrandBadgeModel::setMixerObject(QObject *mixer)
{
    auto *typed = qobject_cast<AudioMixer *>(mixer);
    if (typed == m_mixer)
        return;
    m_mixer = typed;
    relink();
}

void BrandBadgeModel::relink()
{
    // Connections to the previous services are cut first. Without this, replacing the mixer would
    // leave the wallpaper's weather connected twice, and the old mixer would still trigger
    // `changed`.
    for (const auto &link : std::as_const(m_links))
        disconnect(link);
    m_links.clear();
    if (m_mixer)
        m_links.append(connect(m_mixer, &AudioMixer::isPlayingChanged, this, &BrandBadgeModel::changed));
    if (m_wallpaper && m_wallpaper->weather())
        m_links.append(connect(m_wallpaper->weather(), &WeatherService::skyChanged, this, &BrandBadgeModel::changed));
    if (m_wallpaper && m_wallpaper->weather())
        m_links.append(connect(m_wallpaper->weather(), &WeatherService::celsiusChanged, this, &BrandBadgeModel::changed));
    Q_EMIT servicesChanged();
    Q_EMIT changed();
}

void BrandBadgeModel::setClair(bool clair)
{
    if (clair == m_clair)
        return;
    m_clair = clair;
    Q_EMIT clairChanged();
}

bool BrandBadgeModel::isDarkPosition(const QString &positionName)
{
    // Built once, on the first call. The match is exact, so "nuit" is dark while "Nuit" or an
    // empty name is not.
    static const QStringList dark{QStringLiteral("coucher"), QStringLiteral("soir"), QStringLiteral("nuit"),
                                  QStringLiteral("aurore"), QStringLiteral("aube")};
    return dark.contains(positionName);
}

bool BrandBadgeModel::isLit() const
{
    // Sound alone is enough: while the mixer plays, the badge is lit at any position and without a
    // weather service.
    if (m_mixer && m_mixer->isPlaying())
        return true;
    return m_wallpaper && m_wallpaper->weather() && isDarkPosition(m_wallpaper->weather()->positionName());
}

QString BrandBadgeModel::tooltip() const
{
    const WeatherService *weather = m_wallpaper ? m_wallpaper->weather() : nullptr;
    const QString position = weather ? weather->positionName() : QString();
    QString text = QStringLiteral("Morivane · ") + capitalizedFirst(MomentNames::title(position));
    const QString sky = weather ? weather->skyLine() : QString();
    if (!sky.isEmpty())
        text += QStringLiteral(" · ") + sky;
    return text;
}

QColor BrandBadgeModel::brandInk() const
{
    return m_clair ? QColor(35, 28, 22) : QColor(251, 243, 230);
}

double BrandBadgeModel::lanternWarmOpacity() const
{
    // Unlit gives 0.2 whatever the flag; lit gives 0.3 with clair set and 0.55 without.
    if (!isLit())
        return 0.2;
    return m_clair ? 0.3 : 0.55;
}

QColor BrandBadgeModel::wordGlowColor() const
{
    if (m_clair)
        return Qt::transparent;
    // The alpha rises from 0.25 to 0.45 when the badge is lit; the hue stays the same.
    return QColor::fromRgbF(1, 0.75f, 0.43f, isLit() ? 0.45f : 0.25f);
}

namespace {
QVariantMap shadow(const QColor &color, double radius, double y)
{
    // These three keys are what readers of the shadow lists look up, so renaming one here means
    // renaming it there.
    return {{QStringLiteral("color"), color}, {QStringLiteral("radius"), radius}, {QStringLiteral("y"), y}};
}
QColor clearWhen(bool clear, const QColor &color)
{
    return clear ? QColor(Qt::transparent) : color;
}
} // namespace

QVariantList BrandBadgeModel::lanternShadows() const
{
    return {shadow(QColor::fromRgbF(1, 0.72f, 0.35f, float(lanternWarmOpacity())), 5, 0),
            shadow(QColor::fromRgbF(0, 0, 0, float(lanternBlackOpacity())), 2.5, 1)};
}

QVariantList BrandBadgeModel::wordShadows() const
{
    const auto near = Theme::overImageShadow();
    const auto wide = Theme::overImageShadowWide();
    // With clair set the shadows turn transparent instead of being left out, so the list keeps
    // three entries in the same order and code that reads them by index still works.
    return {shadow(wordGlowColor(), wordGlowRadius(), 0), shadow(clearWhen(m_clair, near.color), near.radius, 0),
            shadow(clearWhen(m_clair, wide.color), wide.radius, 0)};
}

QString BrandBadgeModel::accessibleName()
{
    return tr("Morivane, revenir à l'Accueil");
}

QSizeF BrandBadgeModel::wordSize()
{
    // One factor scales both width and height, so the glyphs keep their proportions.
    return SplashGlyphs::size() * wordScale();
}
