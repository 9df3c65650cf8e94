/*
 * Follows a sound's identifier to a symbol name and from there to a Material icon name. Both steps
 * answer unknown input with a fallback, so gaps in a table stay silent unless membership is tested
 * directly.
 */
#include "Shared/SoundArt.h"

#include "QtPrinters.h"

#include "Shared/SystemSymbols.h"

#include <gtest/gtest.h>

TEST(SoundArt, EverySoundOfTheTableHasItsSymbolAndOthersTheSpeaker)
{
    // Adding or removing a sound means changing this count too.
    EXPECT_EQ(SoundArt::symbols().size(), 77);
    // Lookup is exact: "pluie" finds the rain cloud, while a capital letter or a leading space
    // gives the speaker, as does a null string.
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("vagues"), QStringLiteral("water.waves")},
        {QStringLiteral("K-ponton"), QStringLiteral("water.waves")},
        {QStringLiteral("K-galets"), QStringLiteral("water.waves")},
        {QStringLiteral("C2"), QStringLiteral("water.waves")},
        {QStringLiteral("pluie"), QStringLiteral("cloud.rain.fill")},
        {QStringLiteral("K-grillon"), QStringLiteral("ant.fill")},
        {QStringLiteral("H13"), QStringLiteral("building.2.crop.circle.fill")},
        {QStringLiteral("H29"), QStringLiteral("cloud.snow")},
        {QStringLiteral("Pluie"), QStringLiteral("speaker.wave.2.fill")},
        {QStringLiteral(" pluie"), QStringLiteral("speaker.wave.2.fill")},
        {QString(), QStringLiteral("speaker.wave.2.fill")},
        {QStringLiteral("nouveau-son"), QStringLiteral("speaker.wave.2.fill")},
    };
    for (const auto &[sound, symbol] : cases)
        EXPECT_EQ(SoundArt::symbol(sound), symbol) << sound.toStdString();
}

TEST(SoundArt, EverySymbolItNamesHasAMaterialIcon)
{
    auto symbols = SoundArt::symbols().values();
    // The fallback symbol is returned for sounds outside the table, so it is added by hand to be
    // checked with the rest.
    symbols.append(SoundArt::symbol(QStringLiteral("sans-symbole")));
    for (const auto &symbol : symbols)
        EXPECT_TRUE(SystemSymbols::materialIcons().contains(symbol)) << symbol.toStdString();
    EXPECT_EQ(SystemSymbols::materialIcon(QStringLiteral("water.waves")), QStringLiteral("waves"));
    EXPECT_EQ(SystemSymbols::materialIcon(QStringLiteral("symbole.inconnu")), QStringLiteral("help_outline"));
}
