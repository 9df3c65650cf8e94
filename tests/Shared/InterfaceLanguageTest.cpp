#include "Shared/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLocale>

#include <gtest/gtest.h>

namespace {
QString qtText(const char *source)
{
    return QCoreApplication::translate("QCommandLineParser", source);
}
} // namespace

// One language at a time, Qt's own texts with ours: a French session gets
// Qt's French and the words Qt's tables lack from ours, and a session that
// turns English takes them all out again.
TEST(InterfaceLanguage, QtsOwnTextsFollowTheSessionsLanguage)
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::Canada));
    ASSERT_TRUE(InterfaceLanguage::isFrench());
    InterfaceLanguage::install();
    EXPECT_EQ(qtText("Options:"), QStringLiteral("Options :"));
    EXPECT_EQ(qtText("Displays help on commandline options."),
              QStringLiteral("Affiche l’aide sur les options de la ligne de commande."));

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_FALSE(InterfaceLanguage::isFrench());
    InterfaceLanguage::install();
    EXPECT_EQ(qtText("Options:"), QStringLiteral("Options:"));
    EXPECT_EQ(qtText("Displays help on commandline options."), QStringLiteral("Displays help on commandline options."));

    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    InterfaceLanguage::install();
    EXPECT_EQ(qtText("Options:"), QStringLiteral("Options :"));
}
