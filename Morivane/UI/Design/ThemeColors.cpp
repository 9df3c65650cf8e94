/*
 * Reads pairs of light and dark colours from a JSON resource once, at construction, and answers a
 * named colour by mixing its pair according to one number, `m_lightness`. When the Appearance
 * reports a change, `schemeTurned` moves that number to its new end, by animation or at once. Each
 * new value goes through `setLightness`, whose signal makes bound colours be read again.
 */
#include "UI/Design/ThemeColors.h"

#include "Services/System/Appearance.h"
#include "UI/Design/Theme.h"
#include "UI/Design/ThemeMotion.h"

#include <QEasingCurve>
#include <QPointF>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

QHash<QString, ThemeColors::Pair> ThemeColors::readNamedColors(const QString &path)
{
    QHash<QString, Pair> colors;
    QFile file(path);
    // A file that cannot be opened gives an empty table, and so does text that is not a JSON
    // object; `named` then answers magenta throughout.
    if (!file.open(QIODevice::ReadOnly))
        return colors;
    const auto root = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        const auto entry = it.value().toObject();
        const QColor light = QColor::fromString(entry.value(QStringLiteral("light")).toString());
        const QColor dark = QColor::fromString(entry.value(QStringLiteral("dark")).toString());
        // A colour needs both values to be readable; with one missing the whole entry is left out.
        if (light.isValid() && dark.isValid())
            colors.insert(it.key(), Pair{light, dark});
    }
    return colors;
}

ThemeColors::ThemeColors(const Appearance &appearance, QObject *parent)
    : QObject(parent)
    , m_appearance(appearance)
    , m_named(readNamedColors(resourcePath))
    , m_lightness(appearance.isLight() ? 1 : 0)
{
    const MotionCurve curve = ThemeMotion::easeInOut(kSchemeChangeMs / 1000.0);
    QEasingCurve easing(QEasingCurve::BezierSpline);
    // A Bézier easing curve must end at (1, 1), so the end point is fixed and the motion token
    // supplies just the two control points.
    easing.addCubicBezierSegment(QPointF(curve.x1, curve.y1), QPointF(curve.x2, curve.y2), QPointF(1, 1));
    m_turn.setEasingCurve(easing);
    m_turn.setDuration(curve.duration);
    connect(&m_turn, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setLightness(value.toDouble()); });
    connect(&appearance, &Appearance::lightChanged, this, &ThemeColors::schemeTurned);
}

void ThemeColors::schemeTurned()
{
    const double target = m_appearance.isLight() ? 1 : 0;
    // Stopped before either branch, so that a turn still running cannot overwrite the value set at
    // once below.
    m_turn.stop();
    if (m_appearance.reduceMotion()) {
        setLightness(target);
        return;
    }
    // a turn back half way goes back from where the colours stand
    m_turn.setStartValue(m_lightness);
    // The duration is not shortened for a partial turn: going back from 0.4 to 0 still takes 450
    // ms.
    m_turn.setEndValue(target);
    m_turn.start();
}

void ThemeColors::setLightness(double lightness)
{
    if (m_lightness == lightness)
        return;
    // Stored before the signal, because listeners read the colours back while it is being sent.
    m_lightness = lightness;
    Q_EMIT schemeChanged();
}

QColor ThemeColors::named(const QString &name) const
{
    const auto it = m_named.constFind(name);
    if (it == m_named.constEnd())
        return QColor(255, 0, 255);
    // At either end the stored colour is returned as it is, with no rounding from the mix.
    if (m_lightness >= 1)
        return it->light;
    if (m_lightness <= 0)
        return it->dark;
    return mix(it->dark, it->light, m_lightness);
}

QColor ThemeColors::mix(const QColor &from, const QColor &to, double amount)
{
    // A channel going from 0.2 to 0.8 with an amount of 0.25 gives 0.2 + 0.25 × 0.6 = 0.35.
    const auto channel = [amount](float a, float b) { return a + float(amount) * (b - a); };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                            channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
}

QColor ThemeColors::onAccent() const
{
    return Theme::colorFromHex(0x17120A);
}

QColor ThemeColors::overImage() const
{
    return Theme::colorFromHex(0xF5EFE6);
}

QVariantList ThemeColors::veil() const
{
    const auto stop = [](double position, QColor color) {
        return QVariantMap{{QStringLiteral("position"), position}, {QStringLiteral("color"), color}};
    };
    return {stop(0.0, withOpacity(Qt::black, 0.2)), stop(0.4, QColor(Qt::transparent)),
            stop(1.0, withOpacity(Qt::black, 0.78))};
}

QColor ThemeColors::withOpacity(QColor color, double opacity)
{
    // Multiplies rather than replaces: a colour already at half alpha taken at 0.16 ends at 0.08.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// Reads the dark value directly, whatever `m_lightness` says. The three tokens below repeat the
// mapping of the `gray`, `live` and `danger` getters and must be changed with them; another token
// is looked up as a resource key as it stands.
QColor ThemeColors::dark(const QString &token) const
{
    auto darkNamed = [this](const QString &name) {
        const auto it = m_named.constFind(name);
        return it == m_named.constEnd() ? QColor(255, 0, 255) : it->dark;
    };
    if (token == QLatin1String("gray"))
        return withOpacity(darkNamed(QStringLiteral("ink")), 0.85);
    if (token == QLatin1String("live"))
        return darkNamed(QStringLiteral("liveInk"));
    if (token == QLatin1String("danger"))
        return darkNamed(QStringLiteral("dangerInk"));
    return darkNamed(token);
}
