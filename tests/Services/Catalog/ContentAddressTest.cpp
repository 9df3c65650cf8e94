/*
 * Checks which address ContentAddress::base returns: a session address comes first, then the
 * stored setting, and the built-in https default when neither can be used.
 */
#include "Services/Catalog/ContentAddress.h"

#include "Foundation/Defaults.h"

#include <gtest/gtest.h>

TEST(ContentAddress, TheSessionWinsOverTheSettingWhichWinsOverTheBuiltInHost)
{
    const auto key = ContentAddress::settingKey();
    EXPECT_EQ(ContentAddress::base(Defaults::standard()), ContentAddress::defaultBase());
    EXPECT_TRUE(ContentAddress::defaultBase().startsWith(QLatin1String("https://")));

    Defaults::standard().set(key, QStringLiteral("http://127.0.0.1:9000/v2"));
    EXPECT_EQ(ContentAddress::base(Defaults::standard()), QStringLiteral("http://127.0.0.1:9000/v2"));
    // A file scheme, text that is no URL and a null string are all passed over for the default.
    for (const auto &bad : {QStringLiteral("file:///etc"), QStringLiteral("not an address"), QString()}) {
        Defaults::standard().set(key, bad);
        EXPECT_EQ(ContentAddress::base(Defaults::standard()), ContentAddress::defaultBase()) << bad.toStdString();
    }
    // So is a number where a string belongs.
    Defaults::standard().set(key, 42);
    EXPECT_EQ(ContentAddress::base(Defaults::standard()), ContentAddress::defaultBase());

    Defaults::standard().set(key, QStringLiteral("http://127.0.0.1:9000/v2"));
    // A refused address returns false.
    EXPECT_FALSE(ContentAddress::setSessionBase(QStringLiteral("ftp://h/v2")));
    EXPECT_TRUE(ContentAddress::setSessionBase(QStringLiteral("http://127.0.0.1:7000/v2")));
    EXPECT_EQ(ContentAddress::base(Defaults::standard()), QStringLiteral("http://127.0.0.1:7000/v2"));
    // A null string is accepted and ends the session address, so the stored setting counts again.
    EXPECT_TRUE(ContentAddress::setSessionBase(QString()));
    EXPECT_EQ(ContentAddress::base(Defaults::standard()), QStringLiteral("http://127.0.0.1:9000/v2"));
}
