/*
 * Holds the theme's tokens to literal values and checks how colours react when the scheme changes.
 * Tokens are mostly read by property name, so one table can drive many checks. In the scheme tests
 * a stored setting or the fixture's desktop changes `appearance`, and `theme->colors()` follows,
 * announcing itself through `schemeChanged`. Whether it follows in one change or over many depends
 * on the reduced motion flag, which therefore has to be set before the scheme is switched.
 */
#include "DesignFixture.h"

#include "Await.h"

#include "Foundation/Defaults.h"
#include "UI/Design/Plural.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>

namespace {

// Looks the colour up by property name at run time. A name the object lacks gives an invalid
// QColor, and two invalid colours compare equal, so names in the tables must be spelled exactly.
QColor color(QObject *colors, const char *name)
{
    return colors->property(name).value<QColor>();
}

} // namespace

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ThemeTest : public DesignFixture
{
};

TEST_F(ThemeTest, FontTokensHaveTheirSizesAndWeights)
{
    struct Case
    {
        const char *token;
        int pixels;
        int weight;
    };
    const Case cases[] = {
        {"pageTitle", 28, QFont::Bold}, {"hero", 28, QFont::Bold},       {"title", 22, QFont::DemiBold},
        {"rowTitle", 17, QFont::Bold},  {"section", 17, QFont::Bold},    {"body", 13, QFont::Normal},
        {"note", 13, QFont::Normal},    {"pill", 13, QFont::Medium},     {"pillChosen", 13, QFont::DemiBold},
        {"tileTitle", 12, QFont::DemiBold}, {"meta", 12, QFont::Normal}, {"caption", 12, QFont::Normal},
        {"label", 11, QFont::DemiBold}, {"chip", 11, QFont::DemiBold},   {"kicker", 11, QFont::DemiBold},
    };
    for (const auto &c : cases) {
        // A missing property would convert to a default QFont, which has the application's family,
        // so the family check alone cannot reveal a misspelled token.
        const auto font = theme->fonts()->property(c.token).value<QFont>();
        EXPECT_EQ(font.pixelSize(), c.pixels) << c.token;
        EXPECT_EQ(font.weight(), c.weight) << c.token;
        EXPECT_EQ(font.family(), QGuiApplication::font().family()) << c.token;
    }
}

TEST_F(ThemeTest, MotionTokensAreBezierCurvesOfTheirDurations)
{
    // Six numbers make one cubic segment: two control points, then the end point, which is 1, 1 so
    // that the motion finishes exactly on its target.
    const QVariantList out{0.22, 0.8, 0.28, 1.0, 1.0, 1.0};
    const QVariantList spring{0.16, 1.0, 0.3, 1.0, 1.0, 1.0};
    struct Case
    {
        const char *token;
        int ms;
        QVariantList curve;
    };
    const Case cases[] = {{"hover", 130, out}, {"tile", 220, out},    {"page", 120, out},    {"pose", 300, out},
                          {"image", 420, out}, {"cascade", 300, out}, {"rise", 340, spring}};
    for (const auto &c : cases) {
        const auto curve = theme->motion()->property(c.token).value<MotionCurve>();
        EXPECT_EQ(curve.duration, c.ms) << c.token;
        EXPECT_EQ(curve.curve(), c.curve) << c.token;
    }
    // The argument is in seconds and the stored duration in milliseconds: 0.24 becomes 240. The
    // curve stays the same whatever the duration.
    EXPECT_EQ(ThemeMotion::out(0.24).duration, 240);
    EXPECT_EQ(ThemeMotion::out(0.24).curve(), out);
    EXPECT_NE(ThemeMotion::rise().curve(), ThemeMotion::cascade().curve());
}

TEST_F(ThemeTest, ShadowTokens)
{
    // The 3 and 12 are also the distances the on-screen shadow test measures around its bar, so
    // the two tests change together. The colours are built from fractions because QColor keeps 16
    // bits a channel, and an alpha rounded to 8 bits would differ slightly.
    EXPECT_EQ(Theme::overImageShadow(), (ThemeShadow{QColor::fromRgbF(0, 0, 0, 0.85f), 3, 0}));
    EXPECT_EQ(Theme::overImageShadowWide(), (ThemeShadow{QColor::fromRgbF(0, 0, 0, 0.5f), 12, 0}));
    EXPECT_EQ(Theme::hoverShadow(), (ThemeShadow{QColor::fromRgbF(0, 0, 0, 0.5f), 18, 9}));
}

TEST_F(ThemeTest, ColorSchemeForAppearance)
{
    // The match is exact: another case or a leading space names no scheme. QString equality does
    // not tell null from empty, so either passes as "no scheme".
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("light"), QStringLiteral("light")}, {QStringLiteral("dark"), QStringLiteral("dark")},
        {QStringLiteral("system"), QString()},              {QString(), QString()},
        {QStringLiteral("Light"), QString()},               {QStringLiteral("DARK"), QString()},
        {QStringLiteral(" light"), QString()},              {QStringLiteral("sombre"), QString()},
    };
    for (const auto &[appearance, scheme] : cases)
        EXPECT_EQ(Theme::colorScheme(appearance), scheme) << appearance.toStdString();
}

TEST_F(ThemeTest, ColorsFromHex)
{
    // Each byte is one channel, red highest: 0x17120A splits into 0x17, 0x12 and 0x0A, that is 23,
    // 18 and 10.
    const std::pair<quint32, QColor> cases[] = {
        {0x17120A, QColor(23, 18, 10)},    {0xF5EFE6, QColor(245, 239, 230)}, {0x000000, QColor(0, 0, 0)},
        {0xFFFFFF, QColor(255, 255, 255)}, {0x123456, QColor(0x12, 0x34, 0x56)},
        {0xFF123456, QColor(0x12, 0x34, 0x56)}, // the top byte is not alpha
    };
    for (const auto &[hex, expected] : cases) {
        const auto c = Theme::colorFromHex(hex);
        EXPECT_EQ(c.rgba(), expected.rgba()) << std::hex << hex;
        EXPECT_EQ(c.alphaF(), 1.0f);
    }
    EXPECT_EQ(Theme::colorFromHex(0x17120A), theme->colors()->onAccent());
    EXPECT_EQ(Theme::colorFromHex(0xF5EFE6), theme->colors()->overImage());
}

TEST_F(ThemeTest, DerivedAndAliasedColors)
{
    auto *colors = theme->colors();
    for (const auto &[alias, base] : {std::pair{"bgRaised", "bg2"}, {"panel", "bg2"}, {"warning", "accentInk"}})
        EXPECT_EQ(color(colors, alias), color(colors, base)) << alias;

    const auto derived = [&](const char *name, const char *base, double opacity) {
        auto expected = color(colors, base);
        // The opacity multiplies the base's own alpha instead of replacing it: an opaque base at
        // 0.16 gives 0.16, one at half alpha would give 0.08.
        expected.setAlphaF(float(expected.alphaF() * opacity));
        EXPECT_EQ(color(colors, name), expected) << name;
    };
    derived("gray", "ink", 0.85);
    derived("accentSoft", "accent", 0.16);
    derived("overImageMuted", "overImage", 0.78);

    const auto veil = colors->veil();
    // Fatal, because the loop below indexes three stops.
    ASSERT_EQ(veil.size(), 3);
    // Position, red and alpha out of 255: the veil starts at about a fifth, is clear at 0.4 and
    // ends at about 0.78 (0.78 × 255 = 198.9, hence the tolerance of 1).
    const std::tuple<double, int, int> stops[] = {{0.0, 0, 51}, {0.4, 0, 0}, {1.0, 0, 199}};
    for (int i = 0; i < 3; ++i) {
        const auto stop = veil[i].toMap();
        EXPECT_DOUBLE_EQ(stop.value(QStringLiteral("position")).toDouble(), std::get<0>(stops[i]));
        const auto c = stop.value(QStringLiteral("color")).value<QColor>();
        EXPECT_EQ(c.red(), std::get<1>(stops[i]));
        EXPECT_NEAR(c.alpha(), std::get<2>(stops[i]), 1);
    }
}

TEST_F(ThemeTest, NamedColorsComeFromTheResourceInTheCurrentScheme)
{
    const auto named = ThemeColors::readNamedColors(ThemeColors::resourcePath);
    // Presence is checked first, since looking up a missing key later would quietly yield a
    // default entry.
    for (const auto *name : {"bg", "bg2", "placeholder", "line", "lineStrong", "ink", "accent", "accentInk",
                             "accentPress", "liveInk", "dangerInk", "primary"})
        EXPECT_TRUE(named.contains(QLatin1String(name))) << name;

    // (at once, without the turn from one scheme to the other)
    motion.setReduceMotion(true);
    // With reduced motion each switch emits once, so dark and then light give exactly 2; a gradual
    // turn would emit more.
    QSignalSpy changed(theme->colors(), &ThemeColors::schemeChanged);
    setAppearance(QStringLiteral("dark"));
    EXPECT_EQ(theme->colors()->ink(), named.value(QStringLiteral("ink")).dark);
    EXPECT_EQ(theme->colors()->live(), named.value(QStringLiteral("liveInk")).dark);
    setAppearance(QStringLiteral("light"));
    EXPECT_EQ(theme->colors()->ink(), named.value(QStringLiteral("ink")).light);
    EXPECT_EQ(theme->colors()->bg(), named.value(QStringLiteral("bg")).light);
    EXPECT_EQ(changed.count(), 2);
    // the fixed colours stay
    EXPECT_EQ(theme->colors()->onAccent(), QColor(23, 18, 10));
    // An unknown name gives opaque magenta, not an invalid colour.
    EXPECT_EQ(theme->colors()->named(QStringLiteral("no such colour")), QColor(255, 0, 255));
}

// Light and dark turn into each other over 0.45 s on an ease-in-out: half
// way through, the colours are neither scheme's; with less motion wanted
// they change at once.
TEST_F(ThemeTest, TheColoursTurnWithTheSchemeAtOnceWithLessMotion)
{
    const auto named = ThemeColors::readNamedColors(ThemeColors::resourcePath);
    const QColor light = named.value(QStringLiteral("ink")).light, dark = named.value(QStringLiteral("ink")).dark;
    ASSERT_EQ(theme->colors()->ink(), light);

    // each colour the ink takes, and when
    QElapsedTimer since;
    // Milliseconds since the switch, paired with the ink read inside the signal.
    QList<std::pair<qint64, QColor>> seen;
    QObject::connect(theme->colors(), &ThemeColors::schemeChanged, theme.get(),
                     [&] { seen.append({since.elapsed(), theme->colors()->ink()}); });
    since.start();
    Defaults::standard().set(Appearance::settingKey, QStringLiteral("dark"));
    // The appearance flips immediately; only the colours take time to follow.
    EXPECT_FALSE(appearance->isLight());
    EXPECT_EQ(theme->colors()->ink(), light) << "not a step at once";
    ASSERT_TRUE(waitUntil([&] { return theme->colors()->ink() == dark; }));
    // Three changes at least, so that the turn has steps before its end.
    ASSERT_GE(seen.size(), 3);
    EXPECT_GE(seen.last().first, 400) << "over 0.45 s";
    EXPECT_LT(seen.last().first, 1500);
    // the sample nearest the middle lies between the two, every channel
    const auto middle = *std::min_element(seen.begin(), seen.end(), [](const auto &a, const auto &b) {
        // 225 ms is half of 450: of samples at 210 and 250, the one at 210 is taken, being 15 away
        // and not 25.
        return std::abs(a.first - 225) < std::abs(b.first - 225);
    });
    ASSERT_NE(middle.second, light);
    ASSERT_NE(middle.second, dark);
    for (auto channel : {&QColor::red, &QColor::green, &QColor::blue}) {
        // Which scheme has the larger channel is not assumed, so the ends are ordered here. The
        // strict bounds need them to differ in every channel.
        const int ends[] = {(dark.*channel)(), (light.*channel)()};
        EXPECT_GT((middle.second.*channel)(), std::min(ends[0], ends[1]));
        EXPECT_LT((middle.second.*channel)(), std::max(ends[0], ends[1]));
    }
    // an ease in: the first sixth of the time goes a good deal less than a sixth of the way
    const auto amount = [&](QColor c) { return double(light.red() - c.red()) / (light.red() - dark.red()); };
    // The amount runs from 0 at light to 1 at dark, measured on red. At 80 ms a linear turn would
    // have covered 80 / 450, about 0.18, well above the 0.12 allowed.
    for (const auto &[at, colour] : seen) {
        if (at < 80) {
            EXPECT_LT(amount(colour), 0.12) << at;
        }
    }

    // less motion: the other scheme at once, in one change
    motion.setReduceMotion(true);
    // Emptied so that the final count covers this switch alone.
    seen.clear();
    Defaults::standard().set(Appearance::settingKey, QStringLiteral("light"));
    EXPECT_EQ(theme->colors()->ink(), light);
    EXPECT_EQ(theme->colors()->bg(), named.value(QStringLiteral("bg")).light);
    EXPECT_EQ(seen.size(), 1);
}

TEST(PluralTest, CountedPhrases)
{
    struct Case
    {
        QString (*phrase)(qint64);
        qint64 count;
        const char *expected;
    };
    // Zero has its own wording for scenes and sounds, while the other phrases raise it to 1. A
    // negative count of scenes is also raised to 1, not treated as none. Large numbers get no
    // digit grouping.
    const Case cases[] = {
        {Plural::pieces, 0, "aucune scène"},
        {Plural::pieces, 1, "1 scène"},
        {Plural::pieces, 2, "2 scènes"},
        {Plural::pieces, 12, "12 scènes"},
        {Plural::pieces, 10000, "10000 scènes"},
        {Plural::pieces, -3, "1 scène"},
        {Plural::seconds, 0, "Retour automatique dans 1 seconde"},
        {Plural::seconds, 1, "Retour automatique dans 1 seconde"},
        {Plural::seconds, 59, "Retour automatique dans 59 secondes"},
        {Plural::sounds, 0, "Aucun"},
        {Plural::sounds, 1, "1 son"},
        {Plural::sounds, 4, "4 sons"},
        {Plural::files, 0, "1 fichier"},
        {Plural::files, 1, "1 fichier"},
        {Plural::files, 10000, "10000 fichiers"},
        {Plural::added, 0, "1 ajouté à Mes fonds."},
        {Plural::added, 1, "1 ajouté à Mes fonds."},
        {Plural::added, 3, "3 ajoutés à Mes fonds."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.phrase(c.count), QString::fromUtf8(c.expected)) << c.expected;
}

TEST_F(ThemeTest, AppearanceFollowsTheSettingAndTheDesktop)
{
    // absent: "system", following the desktop (light here)
    EXPECT_EQ(appearance->setting(), QStringLiteral("system"));
    EXPECT_TRUE(appearance->isLight());

    QSignalSpy light(appearance.get(), &Appearance::lightChanged);
    desktop.setDark(true);
    EXPECT_FALSE(appearance->isLight());
    EXPECT_EQ(light.count(), 1);

    setAppearance(QStringLiteral("light"));
    EXPECT_TRUE(appearance->isLight());
    EXPECT_EQ(appearance->preferredScheme(), Appearance::ColorScheme::light);
    // Two real desktop changes, neither of which may emit. The desktop is left dark, which the
    // fallback checks below rely on to tell following it from staying light.
    desktop.setDark(false);
    desktop.setDark(true);
    EXPECT_TRUE(appearance->isLight()) << "a forced scheme ignores the desktop";
    // One signal for the desktop turning dark, one for the forced light.
    EXPECT_EQ(light.count(), 2);

    // a value that is not a text, and one that names no scheme, follow the desktop
    Defaults::standard().set(Appearance::settingKey, 42);
    // The stored 42 reads back as "system", so the dark desktop decides again.
    EXPECT_EQ(appearance->setting(), QStringLiteral("system"));
    EXPECT_FALSE(appearance->isLight());
    setAppearance(QStringLiteral("Light"));
    EXPECT_EQ(appearance->preferredScheme(), std::nullopt);
    EXPECT_FALSE(appearance->isLight());

    // The setter must reach the store itself, so the result is read from there and not from the
    // object.
    appearance->setSetting(QStringLiteral("dark"));
    EXPECT_EQ(Defaults::standard().string(Appearance::settingKey), QStringLiteral("dark"));

    QSignalSpy motionChanged(theme.get(), &Theme::reduceMotionChanged);
    motion.setReduceMotion(true);
    EXPECT_TRUE(theme->reduceMotion());
    EXPECT_EQ(motionChanged.count(), 1);
}
