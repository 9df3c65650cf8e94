#pragma once

#include "UI/Design/ThemeColors.h"
#include "UI/Design/ThemeFonts.h"
#include "UI/Design/ThemeMotion.h"
#include "UI/Design/ThemeShadow.h"

#include "UI/Design/ProvidedSingleton.h"

// whole: QML reads the appearance setting through its meta-object
#include "Services/System/Appearance.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The design tokens every view takes its colours, fonts, curves and shadows
// from, and the interface's scheme and wish for motion. One per application,
// handed to the interface with `provide` before the first view loads.
class Theme : public QObject, public ProvidedSingleton<Theme>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ThemeColors *colors READ colors CONSTANT)
    Q_PROPERTY(ThemeFonts *fonts READ fonts CONSTANT)
    Q_PROPERTY(ThemeMotion *motion READ motion CONSTANT)
    Q_PROPERTY(ThemeShadow overImageShadow READ overImageShadow CONSTANT)
    Q_PROPERTY(ThemeShadow overImageShadowWide READ overImageShadowWide CONSTANT)
    Q_PROPERTY(ThemeShadow hoverShadow READ hoverShadow CONSTANT)
    // The interface is drawn light.
    Q_PROPERTY(bool light READ isLight NOTIFY lightChanged)
    // Animations end at once.
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    // The appearance setting, for the one control that writes it.
    Q_PROPERTY(Appearance *appearance READ appearanceObject CONSTANT)

public:
    Theme(Appearance &appearance, QFont interfaceFont, QObject *parent = nullptr);
    ~Theme() override;

    // "light" or "dark" when the appearance text forces a scheme, else the
    // empty text: the window follows the desktop.
    Q_INVOKABLE static QString colorScheme(const QString &appearance);
    // An opaque sRGB colour from 0xRRGGBB.
    Q_INVOKABLE static QColor colorFromHex(quint32 hex);
    // The colour with its alpha multiplied by `opacity`.
    Q_INVOKABLE static QColor alpha(const QColor &color, double opacity) { return ThemeColors::withOpacity(color, opacity); }

    ThemeColors *colors() { return &m_colors; }
    ThemeFonts *fonts() { return &m_fonts; }
    ThemeMotion *motion() { return &m_motion; }
    static ThemeShadow overImageShadow();
    static ThemeShadow overImageShadowWide();
    static ThemeShadow hoverShadow();
    bool isLight() const;
    bool reduceMotion() const;
    Appearance *appearanceObject() const;

Q_SIGNALS:
    void lightChanged();
    void reduceMotionChanged();

private:
    Appearance &m_appearance;
    ThemeColors m_colors;
    ThemeFonts m_fonts;
    ThemeMotion m_motion;
};
