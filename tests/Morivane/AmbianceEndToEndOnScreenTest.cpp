#include "ProgramRun.h"
#include "SinkRecording.h"
#include "XWindows.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace {

constexpr xcb_keysym_t kReturn = 0xff0d;
constexpr xcb_keysym_t kTab = 0xff09;
constexpr xcb_keysym_t kSpace = 0x20;
constexpr xcb_keysym_t kDown = 0xff54;

// What the session's sink plays for a second, as a loudness.
double heardLoudness()
{
    SinkRecording::Recording recording;
    spin(1s);
    const auto heard = recording.stop();
    double sum = 0;
    for (const float v : heard)
        sum += double(v) * v;
    return std::sqrt(sum / double(std::max<size_t>(heard.size(), 1)));
}

bool near(QColor a, QColor b, int tolerance = 14)
{
    return std::abs(a.red() - b.red()) < tolerance && std::abs(a.green() - b.green()) < tolerance
           && std::abs(a.blue() - b.blue()) < tolerance;
}

QColor accentLight()
{
    QFile file(qEnvironmentVariable("MORIVANE_SOURCE_DIR") + QStringLiteral("/Morivane/UI/Design/colors.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto colors = QJsonDocument::fromJson(file.readAll()).object();
    return QColor(colors.value(QStringLiteral("accent")).toObject().value(QStringLiteral("light")).toString());
}

// The middles of the runs of the accent colour, at least 12 wide, along row `y`.
QList<int> accentRuns(const QImage &image, int y, QColor accent)
{
    QList<int> runs;
    int start = -1;
    for (int x = 0; x <= image.width(); ++x) {
        const bool hit = x < image.width() && near(image.pixelColor(x, y), accent);
        if (hit && start < 0)
            start = x;
        if (!hit && start >= 0) {
            if (x - start >= 12)
                runs.append((start + x) / 2);
            start = -1;
        }
    }
    return runs;
}

bool holdsName(const QJsonArray &ambiances, const QString &name)
{
    for (const auto &a : ambiances)
        if (a.toObject().value(QStringLiteral("name")).toString() == name)
            return true;
    return false;
}

// Where the ambiance page's studio sits in the gallery window: 268 high, 24
// above the window's bottom, 28 in from its left, as wide as the window less
// 56, the music column taking 41 % of it between 356 and 444.
struct Studio
{
    QRect frame;
    int width, top, music, sounds, columns;
    explicit Studio(QRect f)
        : frame(f)
        , width(f.width() - 56)
        , top(f.height() - 292)
        , music(std::clamp(int(std::lround(0.41 * width)), 356, 444))
        , sounds(std::max(width - music - 18, 300))
        , columns(sounds >= 465 ? 3 : 2)
    {
    }
    // a sound tile's rectangle, in window coordinates
    QRect tile(int index) const
    {
        const double cell = (sounds - 2 + 8) / double(columns);
        const int x = 28 + music + 18 + int(cell * (index % columns));
        const int y = top + 36 + 58 * (index / columns);
        return QRect(x, y, int(cell) - 8, 50);
    }
    // the symbol's square of a tile: the accent while the sound plays
    QPoint symbol(int index) const { return tile(index).topLeft() + QPoint(14, 25); }
    int consoleRow() const { return frame.height() - 334 + 8; }
    QPoint toScreen(QPoint p) const { return frame.topLeft() + p; }
};

class AmbianceEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // the French interface, whose order of sound titles the test knows
        qputenv("LANGUAGE", "fr");
        qputenv("LANG", "fr_FR.UTF-8");
        ASSERT_TRUE(site.start());
        writeJson(settingsPath(), {{QStringLiteral("catalogBaseURL"), site.catalogBaseUrl()},
                                   {QStringLiteral("hasOnboarded"), true},
                                   {QStringLiteral("splash"), false},
                                   {QStringLiteral("appearance"), QStringLiteral("light")}});
    }
    // The program, started, with its gallery on the ambiance page.
    std::unique_ptr<Running> start()
    {
        auto app = std::make_unique<Running>(program(QStringLiteral("Morivane/morivane")), QStringList{});
        EXPECT_TRUE(waitUntil([&] { return gallery() != XCB_NONE; }, 60s)) << "no gallery window";
        Running link(program(QStringLiteral("Morivane/morivane")), {QStringLiteral("morivane://page/ambiance")});
        EXPECT_TRUE(link.process.waitForFinished(20000));
        spin(3s);
        return app;
    }
    // the gallery, not the desktop layer's window of the same name that spans the screens
    xcb_window_t gallery() const { return windows.find("Morivane", 1000, 2000); }
    QImage shot() const { return windows.grab(gallery()); }

    SampleSite site{QStringLiteral("ambiance-content")};
    XWindows windows;
    const QColor accent = accentLight();
    const QString output = qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/test-output/ambiance");
};

} // namespace

// The real program on the sample sounds and the session's sound server: a
// sound tile's click is heard, a drag lowers it; a saved ambiance is in the
// saved-ambiances file after a restart, and gone once deleted.
TEST_F(AmbianceEndToEnd, ATileIsHeardADragLowersItAndASavedAmbianceOutlivesARestart)
{
    {
        auto app = start();
        ASSERT_NE(gallery(), xcb_window_t(XCB_NONE));
        const Studio studio(windows.geometry(gallery()));
        QDir().mkpath(output);
        shot().save(output + QStringLiteral("/end-to-end-start.png"));

        // sounds only: "Sons seuls" is the last pill of the music header,
        // chosen (the accent) while no music plays
        const int header = studio.top + 13 + 8;
        const auto soundsOnly = [&] {
            const auto runs = accentRuns(shot(), header, accent);
            return std::any_of(runs.cbegin(), runs.cend(),
                               [&](int x) { return x > 28 + studio.music - 60 && x < 28 + studio.music; });
        };
        if (!soundsOnly())
            click(studio.toScreen(QPoint(28 + studio.music - 20, studio.top + 13)));
        ASSERT_TRUE(waitUntil(soundsOnly, 5s)) << "the music did not go";

        // every sound that plays leaves the mix
        for (int pass = 0; pass < 8; ++pass) {
            const QImage image = shot();
            int on = -1;
            for (int i = 0; i < 6 && on < 0; ++i)
                if (near(image.pixelColor(studio.symbol(i)), accent))
                    on = i;
            if (on < 0)
                break;
            click(studio.toScreen(studio.tile(on).center()));
            spin(500ms);
        }
        spin(1s);
        EXPECT_LT(heardLoudness(), 0.002) << "something still plays";

        // the rain, third in French order ("Feu de bois", "Oiseaux", "Pluie"…):
        // a click adds it at 60 %, and it is heard
        const int rain = 2;
        ASSERT_FALSE(near(shot().pixelColor(studio.symbol(rain)), accent));
        const QRect tile = studio.tile(rain);
        click(studio.toScreen(tile.center()));
        ASSERT_TRUE(waitUntil([&] { return near(shot().pixelColor(studio.symbol(rain)), accent); }, 5s));
        spin(2s); // the layer loads and fades in
        const double loud = heardLoudness();
        EXPECT_GT(loud, 0.005);

        // a drag to 30 % of the tile lowers it, still heard
        drag(studio.toScreen(tile.center()), studio.toScreen(QPoint(tile.left() + tile.width() * 3 / 10, tile.center().y())));
        spin(1500ms);
        const double lowered = heardLoudness();
        EXPECT_GT(lowered, loud * 0.05) << "the drag cut the sound: " << loud;
        EXPECT_LT(lowered, loud * 0.7) << loud;
        shot().save(output + QStringLiteral("/end-to-end-studio.png"));

        // the draft plays: the console's accent runs are the play disc, the
        // draft's pill and "+ Enregistrer"
        QList<int> runs;
        ASSERT_TRUE(waitUntil([&] { return (runs = accentRuns(shot(), studio.consoleRow(), accent)).size() >= 3; }, 5s))
            << runs.size();
        click(studio.toScreen(QPoint(runs[2], studio.consoleRow())));
        spin(1s);
        // the suggested name is selected in the field: typed over
        for (const xcb_keysym_t key : {xcb_keysym_t('n'), xcb_keysym_t('u'), xcb_keysym_t('i'), xcb_keysym_t('t')})
            ASSERT_TRUE(pressKey(key));
        ASSERT_TRUE(pressKey(kReturn));
        ASSERT_TRUE(waitUntil([&] { return holdsName(savedAmbiances(), QStringLiteral("nuit")); }, 5s))
            << "not in the saved-ambiances file";
    }

    // after a restart: still there, chosen; its menu deletes it
    auto app = start();
    EXPECT_TRUE(holdsName(savedAmbiances(), QStringLiteral("nuit")));
    const Studio studio(windows.geometry(gallery()));
    QList<int> runs;
    ASSERT_TRUE(waitUntil([&] { return (runs = accentRuns(shot(), studio.consoleRow(), accent)).size() >= 2; }, 10s))
        << runs.size();
    click(studio.toScreen(QPoint(runs[1], studio.consoleRow())), 3);
    spin(600ms);
    // the menu: "Renommer…", "Mettre à jour avec ce qui joue", then "Supprimer"
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(pressKey(kDown));
    ASSERT_TRUE(pressKey(kReturn));
    spin(600ms);
    // the confirmation starts on "Annuler": the next button deletes
    ASSERT_TRUE(pressKey(kTab));
    ASSERT_TRUE(pressKey(kSpace));
    EXPECT_TRUE(waitUntil([&] { return !holdsName(savedAmbiances(), QStringLiteral("nuit")); }, 5s))
        << "still in the saved-ambiances file";
}
