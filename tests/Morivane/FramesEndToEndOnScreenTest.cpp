#include "ProgramRun.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>

using namespace std::chrono_literals;

// What the gallery of the real program draws while nothing changes: each
// picture of a 1280 × 800 window costs tens of milliseconds of processor
// without a GPU, so a page at rest must draw none. The program logs the
// pictures of each second when asked to (its "images" category).

namespace {

// The pictures counted in each second logged in `log` after `from`.
QList<int> picturesPerSecond(const QByteArray &log, qsizetype from)
{
    static const QRegularExpression counted(QStringLiteral("images dessinées en une seconde : (\\d+)"));
    QList<int> counts;
    for (auto it = counted.globalMatch(QString::fromUtf8(log.mid(from))); it.hasNext();)
        counts.append(it.next().captured(1).toInt());
    return counts;
}

bool route(const QString &page)
{
    Running second(program(QStringLiteral("Morivane/morivane")), {QStringLiteral("morivane://page/") + page});
    return second.finish(30s) && second.process.exitCode() == 0;
}

} // namespace

TEST(FramesEndToEnd, EveryPageAtRestDrawsNoPicture)
{
    SampleSite site(QStringLiteral("frames-content"));
    ASSERT_TRUE(site.start());
    writeJson(settingsPath(), {{QStringLiteral("catalogBaseURL"), site.catalogBaseUrl()},
                               {QStringLiteral("hasOnboarded"), true},
                               {QStringLiteral("splash"), false}});
    qputenv("QT_LOGGING_RULES", "com.corvalisstudio.Morivane.images.info=true");
    const auto restore = qScopeGuard([] { qunsetenv("QT_LOGGING_RULES"); });

    Running app(program(QStringLiteral("Morivane/morivane")), {}, true, true);
    ASSERT_TRUE(waitUntil([&] { return app.said("catalogue chargé"); }, 60s)) << app.output.toStdString();
    // the window's first pictures are counted: a zero later is no silent counter
    ASSERT_TRUE(waitUntil([&] { return std::ranges::any_of(picturesPerSecond(app.output, 0), [](int n) { return n > 0; }); }, 20s))
        << app.output.toStdString();

    for (const char *page : {"home", "browse", "ambiance", "mine", "settings", "screens", "schedule"}) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(route(QString::fromLatin1(page)));
        // the page built, its pictures decoded and its entrance over
        spin(4s);
        const qsizetype from = app.output.size();
        spin(3500ms);
        const auto counts = picturesPerSecond(app.output, from);
        ASSERT_GE(counts.size(), 3) << app.output.mid(from).toStdString();
        EXPECT_TRUE(std::ranges::all_of(counts, [](int n) { return n == 0; }))
            << "pictures drawn each second at rest: " << app.output.mid(from).toStdString();
    }
    EXPECT_FALSE(app.output.contains("qml:")) << app.output.toStdString();
}
