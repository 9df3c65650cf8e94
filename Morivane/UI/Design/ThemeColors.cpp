#include "UI/Design/ThemeColors.h"

#include "Services/System/Appearance.h"
#include "UI/Design/Theme.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

QHash<QString, ThemeColors::Pair> ThemeColors::readNamedColors(const QString &path)
{
    QHash<QString, Pair> colors;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return colors;
    const auto root = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        const auto entry = it.value().toObject();
        const QColor light = QColor::fromString(entry.value(QStringLiteral("light")).toString());
        const QColor dark = QColor::fromString(entry.value(QStringLiteral("dark")).toString());
        if (light.isValid() && dark.isValid())
            colors.insert(it.key(), Pair{light, dark});
    }
    return colors;
}

ThemeColors::ThemeColors(const Appearance &appearance, QObject *parent)
    : QObject(parent)
    , m_appearance(appearance)
    , m_named(readNamedColors(resourcePath))
{
    connect(&appearance, &Appearance::lightChanged, this, &ThemeColors::schemeChanged);
}

QColor ThemeColors::named(const QString &name) const
{
    const auto it = m_named.constFind(name);
    if (it == m_named.constEnd())
        return QColor(255, 0, 255);
    return m_appearance.isLight() ? it->light : it->dark;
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
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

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
