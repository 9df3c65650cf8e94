/*
 * Gathers the design tokens in one object and passes on the light and reduced-motion state of the
 * Appearance it is given. That state is asked for at each read, not copied, so the Appearance must
 * outlive the theme.
 */
#include "UI/Design/Theme.h"

#include "Services/System/Appearance.h"

#include <QQmlEngine>

Theme::Theme(Appearance &appearance, QFont interfaceFont, QObject *parent)
    : QObject(parent)
    , m_appearance(appearance)
    , m_colors(appearance)
    , m_fonts(std::move(interfaceFont))
{
    // `m_colors` made its own connection while it was constructed, before this one, so its colours
    // start to turn before `lightChanged` is passed on.
    connect(&appearance, &Appearance::lightChanged, this, &Theme::lightChanged);
    connect(&appearance, &Appearance::reduceMotionChanged, this, &Theme::reduceMotionChanged);
}

Theme::~Theme() = default;

QString Theme::colorScheme(const QString &appearance)
{
    const auto scheme = Appearance::colorScheme(appearance);
    if (!scheme)
        return {};
    return *scheme == Appearance::ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark");
}

// 0x17120A splits into 0x17, 0x12 and 0x0A, that is 23, 18 and 10 out of 255. Bits above the
// lowest 24 are ignored.
QColor Theme::colorFromHex(quint32 hex)
{
    return QColor::fromRgbF(float((hex >> 16) & 0xFF) / 255.0f, float((hex >> 8) & 0xFF) / 255.0f,
                            float(hex & 0xFF) / 255.0f, 1.0f);
}

ThemeShadow Theme::overImageShadow()
{
    return {ThemeColors::withOpacity(Qt::black, 0.85), 3, 0};
}

ThemeShadow Theme::overImageShadowWide()
{
    return {ThemeColors::withOpacity(Qt::black, 0.5), 12, 0};
}

ThemeShadow Theme::hoverShadow()
{
    return {ThemeColors::withOpacity(Qt::black, 0.5), 18, 9};
}

bool Theme::isLight() const
{
    return m_appearance.isLight();
}

bool Theme::reduceMotion() const
{
    return m_appearance.reduceMotion();
}

Appearance *Theme::appearanceObject() const
{
    return &m_appearance;
}
