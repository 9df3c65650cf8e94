/*
 * Changes Qt's default locale and checks the language choice, the percent format and the
 * translated texts that follow from it. That default is shared by the whole process, so each test
 * sets the locale it needs before asking anything.
 */
#include "Foundation/AppLanguage.h"
#include "Model/Texts.h"

#include <QCoreApplication>
#include <QLocale>

#include <gtest/gtest.h>

TEST(AppLanguage, FollowsThePreferredLanguage)
{
    struct Case
    {
        const char *locale;
        bool french;
    };
    // Only the language part counts, not the country: fr_CA and fr_CH are French. Any language but
    // French gets English, so de_DE gives "en".
    const Case cases[] = {{"fr_FR", true}, {"fr_CA", true}, {"fr_CH", true}, {"en_US", false}, {"de_DE", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(AppLanguage::isFrench(), c.french);
        EXPECT_EQ(AppLanguage::code(), c.french ? "fr" : "en");
    }
}

TEST(AppLanguage, PercentHasAPlainSpaceInFrenchOnly)
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::Canada));
    EXPECT_EQ(AppLanguage::percent(7), QStringLiteral("7 %"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(AppLanguage::percent(7), QStringLiteral("7%"));
    EXPECT_EQ(AppLanguage::percent(100), QStringLiteral("100%"));
}

TEST(AppLanguage, EnglishTextsAreCompiledIn)
{
    const char *source = "Pose impossible sur ";
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // Needed after each change of locale, so that the texts follow it.
    AppLanguage::updateTranslations();
    EXPECT_EQ(Texts::tr(source), QStringLiteral("Could not set the picture on "));
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    AppLanguage::updateTranslations();
    // The source texts are French, so in French the text comes back unchanged.
    EXPECT_EQ(Texts::tr(source), QString::fromUtf8(source));
}
