#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QVariantAnimation>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class Appearance;

// The colour tokens. Named colours come from the theme's colour resource
// with a light and a dark value each and change with the interface's
// scheme, passing from one to the other over 0.45 s (at once when the
// desktop asks for less motion); the others are fixed or built on a named
// one.
class ThemeColors : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    // where the colours stand between the dark scheme (0) and the light one (1)
    Q_PROPERTY(double lightness READ lightness NOTIFY schemeChanged)
    Q_PROPERTY(QColor bg READ bg NOTIFY schemeChanged)
    Q_PROPERTY(QColor bg2 READ bg2 NOTIFY schemeChanged)
    Q_PROPERTY(QColor bgRaised READ bg2 NOTIFY schemeChanged)
    Q_PROPERTY(QColor panel READ bg2 NOTIFY schemeChanged)
    Q_PROPERTY(QColor placeholder READ placeholder NOTIFY schemeChanged)
    Q_PROPERTY(QColor line READ line NOTIFY schemeChanged)
    Q_PROPERTY(QColor lineStrong READ lineStrong NOTIFY schemeChanged)
    Q_PROPERTY(QColor ink READ ink NOTIFY schemeChanged)
    Q_PROPERTY(QColor gray READ gray NOTIFY schemeChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY schemeChanged)
    Q_PROPERTY(QColor accentInk READ accentInk NOTIFY schemeChanged)
    Q_PROPERTY(QColor warning READ accentInk NOTIFY schemeChanged)
    Q_PROPERTY(QColor accentPress READ accentPress NOTIFY schemeChanged)
    Q_PROPERTY(QColor accentSoft READ accentSoft NOTIFY schemeChanged)
    Q_PROPERTY(QColor onAccent READ onAccent CONSTANT)
    Q_PROPERTY(QColor live READ live NOTIFY schemeChanged)
    Q_PROPERTY(QColor danger READ danger NOTIFY schemeChanged)
    Q_PROPERTY(QColor overImage READ overImage CONSTANT)
    Q_PROPERTY(QColor overImageMuted READ overImageMuted CONSTANT)
    // The desktop's primary label colour: dark on light, light on dark.
    Q_PROPERTY(QColor primary READ primary NOTIFY schemeChanged)
    // The veil's stops, top to bottom: {position, color} each.
    Q_PROPERTY(QVariantList veil READ veil CONSTANT)

public:
    struct Pair
    {
        QColor light;
        QColor dark;
    };

    // The resource holding the named colours.
    static inline const QString resourcePath = QStringLiteral(":/morivane/theme/colors.json");
    static QHash<QString, Pair> readNamedColors(const QString &path);

    explicit ThemeColors(const Appearance &appearance, QObject *parent = nullptr);

    // How long the colours take to pass from one scheme to the other.
    static constexpr int kSchemeChangeMs = 450;

    // A named colour in the current scheme (on its way there while the
    // scheme changes); magenta for a name the resource lacks, so that a
    // missing entry shows.
    QColor named(const QString &name) const;
    // Where the colours stand between the dark scheme (0) and the light one (1).
    double lightness() const { return m_lightness; }

    QColor bg() const { return named(QStringLiteral("bg")); }
    QColor bg2() const { return named(QStringLiteral("bg2")); }
    QColor placeholder() const { return named(QStringLiteral("placeholder")); }
    QColor line() const { return named(QStringLiteral("line")); }
    QColor lineStrong() const { return named(QStringLiteral("lineStrong")); }
    QColor ink() const { return named(QStringLiteral("ink")); }
    QColor gray() const { return withOpacity(ink(), 0.85); }
    QColor accent() const { return named(QStringLiteral("accent")); }
    QColor accentInk() const { return named(QStringLiteral("accentInk")); }
    QColor accentPress() const { return named(QStringLiteral("accentPress")); }
    QColor accentSoft() const { return withOpacity(accent(), 0.16); }
    QColor onAccent() const;
    QColor live() const { return named(QStringLiteral("liveInk")); }
    QColor danger() const { return named(QStringLiteral("dangerInk")); }
    QColor overImage() const;
    QColor overImageMuted() const { return withOpacity(overImage(), 0.78); }
    QColor primary() const { return named(QStringLiteral("primary")); }
    QVariantList veil() const;
    // A colour token ("ink", "gray", "accent", "live", "danger") as the dark
    // scheme has it, for the few views that are always dark.
    Q_INVOKABLE QColor dark(const QString &token) const;
    // The colour `amount` of the way from `from` to `to`, each channel and alpha.
    Q_INVOKABLE static QColor mix(const QColor &from, const QColor &to, double amount);

    // The colour with its alpha multiplied by `opacity`.
    static QColor withOpacity(QColor color, double opacity);

Q_SIGNALS:
    void schemeChanged();

private:
    void schemeTurned();
    void setLightness(double lightness);

    const Appearance &m_appearance;
    QHash<QString, Pair> m_named;
    double m_lightness = 0;
    QVariantAnimation m_turn;
};
