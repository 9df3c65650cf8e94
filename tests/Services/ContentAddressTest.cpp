/*
 * Checks how the address of a content file is built and which base address is in force. The first
 * test appends paths to a base and compares the encoded result. The second changes the stored
 * setting and the session value in turn, so its steps depend on their order.
 */
#include "Services/ContentAddress.h"

#include "App/Defaults.h"

#include <gtest/gtest.h>

TEST(ContentAddress, AppendsEveryPathSegmentEncoded)
{
    // "?" and "#" become %3F and %23 so that they stay part of the file name, and "%" becomes %25,
    // so a path is taken as not yet encoded. Dot segments are left alone, one trailing slash on
    // the base is absorbed, and the base keeps its query but loses its fragment.
    const struct
    {
        const char *base;
        QString path;
        const char *expected;
    } cases[] = {
        {"https://h.example/v2", "files/a.jpg", "https://h.example/v2/files/a.jpg"},
        {"https://h.example/v2/", "files/a.jpg", "https://h.example/v2/files/a.jpg"},
        {"https://h.example", "a.jpg", "https://h.example/a.jpg"},
        {"https://h.example/v2", "files/what?x=1#top.jpg", "https://h.example/v2/files/what%3Fx=1%23top.jpg"},
        {"https://h.example/v2", "files/50% off/é t.jpg", "https://h.example/v2/files/50%25%20off/%C3%A9%20t.jpg"},
        {"https://h.example/v2", "a/../b.jpg", "https://h.example/v2/a/../b.jpg"},
        {"https://h.example/v2?key=1#frag", "a.jpg", "https://h.example/v2/a.jpg?key=1"},
        {"http://127.0.0.1:8080/v2", "vivant/Y/5k/a-5k.jpg", "http://127.0.0.1:8080/v2/vivant/Y/5k/a-5k.jpg"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const auto url = ContentAddress::appending(QUrl(QString::fromLatin1(c.base)), c.path);
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), QString::fromLatin1(c.expected));
        EXPECT_TRUE(url.query().isEmpty() || QString::fromLatin1(c.base).contains(QLatin1Char('?')));
    }
    // A base that is empty or relative gives an invalid URL, which callers can test for.
    EXPECT_FALSE(ContentAddress::appending(QUrl(), QStringLiteral("a.jpg")).isValid());
    EXPECT_FALSE(ContentAddress::appending(QUrl(QStringLiteral("relative/v2")), QStringLiteral("a.jpg")).isValid());
}

TEST(ContentAddress, TheSessionWinsOverTheSettingWhichWinsOverTheBuiltInHost)
{
    const auto key = ContentAddress::settingKey();
    EXPECT_EQ(ContentAddress::base(), ContentAddress::defaultBase());
    EXPECT_TRUE(ContentAddress::defaultBase().startsWith(QLatin1String("https://")));

    Defaults::standard().set(key, QStringLiteral("http://127.0.0.1:9000/v2"));
    EXPECT_EQ(ContentAddress::base(), QStringLiteral("http://127.0.0.1:9000/v2"));
    // An unusable setting falls back to the built-in base; the number 42 below does the same.
    for (const auto &bad : {QStringLiteral("file:///etc"), QStringLiteral("not an address"), QString()}) {
        Defaults::standard().set(key, bad);
        EXPECT_EQ(ContentAddress::base(), ContentAddress::defaultBase()) << bad.toStdString();
    }
    Defaults::standard().set(key, 42);
    EXPECT_EQ(ContentAddress::base(), ContentAddress::defaultBase());

    Defaults::standard().set(key, QStringLiteral("http://127.0.0.1:9000/v2"));
    // A refused session base returns false. Passing QString() is accepted and ends the session
    // value, so the setting from before shows through again.
    EXPECT_FALSE(ContentAddress::setSessionBase(QStringLiteral("ftp://h/v2")));
    EXPECT_TRUE(ContentAddress::setSessionBase(QStringLiteral("http://127.0.0.1:7000/v2")));
    EXPECT_EQ(ContentAddress::base(), QStringLiteral("http://127.0.0.1:7000/v2"));
    EXPECT_TRUE(ContentAddress::setSessionBase(QString()));
    EXPECT_EQ(ContentAddress::base(), QStringLiteral("http://127.0.0.1:9000/v2"));
}
