/*
 * Checks how a relative file path is joined to a base address. The path is treated as plain text
 * to encode, never as a URL to parse, while the base keeps its own query.
 */
#include "Model/ContentPath.h"

#include <gtest/gtest.h>

TEST(ContentPath, AppendsEveryPathSegmentEncoded)
{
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
    // A "?" in a file name becomes %3F, "#" becomes %23 and "%" becomes %25, but slashes still
    // separate segments. ".." is kept as written, and the base's fragment is dropped.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const auto url = ContentPath::appending(QUrl(QString::fromLatin1(c.base)), c.path);
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), QString::fromLatin1(c.expected));
        // A query may appear only if the base had one, so "what?x=1" must not turn into one.
        EXPECT_TRUE(url.query().isEmpty() || QString::fromLatin1(c.base).contains(QLatin1Char('?')));
    }
    // An empty or relative base gives an invalid URL, which the caller can test for.
    EXPECT_FALSE(ContentPath::appending(QUrl(), QStringLiteral("a.jpg")).isValid());
    EXPECT_FALSE(ContentPath::appending(QUrl(QStringLiteral("relative/v2")), QStringLiteral("a.jpg")).isValid());
}
