/*
 * Drives the real panel window and the credits sheet with simulated clicks and keys, and checks
 * geometry, focus and text fit. The panel tests open the window from the tray double's icon over
 * the model of PanelFixture, while the sheet tests load QML into the window of DesignSetup. Both
 * bases have an engine, one for wallpapers and one for QML, which is why calls name the base.
 * Transitions take real time and are waited for, but the favourite's bounce ends on the test
 * clock. Pictures are saved along the way for viewing.
 */
#include "PanelFixture.h"
#include "../DesignFixture.h"
#include "../TextFit.h"

#include "Platform/Testing/TestTray.h"
#include "Services/Sky/LanternClock.h"
#include "UI/Panel/ShortcutsAndCreditsModel.h"
#include "UI/Panel/TrayPanel.h"
#include "UI/Shell/TrayIcon.h"
#include "Foundation/AppLanguage.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QScopeGuard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Falls back to the temporary folder when the variable is unset. The folder is created on each
// call because saving an image does not create missing directories.
QString picturePath(const QString &name)
{
    const auto folder = qEnvironmentVariable("MORIVANE_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/test-output/pages");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

QQuickItem *find(QQuickItem *root, const QString &name)
{
    return DesignSetup::child(root, name);
}

// The real panel window, opened from the tray double's icon, over the
// panel's services on the doubles and an offline mixer.
class PanelOnScreenTest : public PanelFixture, public DesignSetup
{
protected:
    void SetUp() override
    {
        // The base goes first: it loads the catalogues the model is built on. The icon then
        // precedes the panel, which takes a reference to it.
        PanelFixture::SetUp();
        icon = std::make_unique<TrayIcon>(tray, lantern, coordinator);
        panel = std::make_unique<TrayPanel>(*DesignSetup::engine, model(), tray, *icon,
                                            TrayPanel::Hooks{{}, [] { return QPoint(600, 200); }});
    }
    void TearDown() override
    {
        // The panel was given *icon, so it has to go before the icon does.
        panel.reset();
        icon.reset();
    }
    // Records a failure and returns null when no window appears, so callers assert on the result
    // before using it.
    QQuickWindow *openAtIcon()
    {
        // an icon at the top of the primary screen, in its middle
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The icon is 24 wide, so starting 12 left of the centre puts its middle on the screen's:
        // for a centre at 960 it starts at 948.
        tray.geometry = QRect(screen.center().x() - 12, screen.top(), 24, 24);
        tray.click();
        auto *w = panel->window();
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(waitUntil([&] { return w->isExposed(); }));
        }
        // Gives the opening time to settle before positions and sizes are read.
        spin(150ms);
        return w;
    }
    // The open panel in both schemes, under the tour's pictures.
    void snapshot(const QString &name)
    {
        // Needs an open panel, since window() is dereferenced. The wait lets the new colours
        // settle before the capture, and the light scheme is set again at the end so that the
        // following steps start from the same look.
        for (const auto &scheme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            setAppearance(scheme);
            spin(250ms);
            const QImage image = panel->window()->grabWindow();
            EXPECT_FALSE(image.isNull());
            EXPECT_TRUE(image.save(picturePath(QStringLiteral("panel-") + name + QLatin1Char('-') + scheme)));
        }
        setAppearance(QStringLiteral("light"));
    }
    QQuickItem *item(const QString &name) { return find(panel->window()->contentItem(), name); }
    // The assertion leaves only this function, not the calling test: a missing item is recorded as
    // a failure and the test goes on without the click.
    void click(const QString &name)
    {
        auto *target = item(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        // The item may sit deep in nested parents, so its centre is mapped to the scene, whose
        // coordinates are those the window's mouse events use.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(panel->window(), Qt::LeftButton, {}, centre.toPoint());
    }

    Platform::Testing::TestTray tray;
    // No coordinate is ever given, so the lantern works without a place. It is declared before the
    // icon, which takes it.
    LanternClock lantern{WallpaperServiceFixture::clock, [] { return std::optional<Coordinate>(); }};
    std::unique_ptr<TrayIcon> icon;
    std::unique_ptr<TrayPanel> panel;
};

} // namespace

TEST_F(PanelOnScreenTest, TheIconOpensThePanelUnderItWithNothingPosedAndEscapeClosesIt)
{
    auto *w = openAtIcon();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(panel->isOpen());
    EXPECT_EQ(w->width(), 336);
    // centred under the icon, whole on the screen
    EXPECT_NEAR(w->x() + w->width() / 2, tray.geometry->center().x(), 2);
    // The panel may touch the icon's lower edge but not cover it.
    EXPECT_GE(w->y(), tray.geometry->bottom());
    EXPECT_EQ(w->flags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
    // A window that is not active would not receive the Escape sent below.
    EXPECT_TRUE(waitUntil([&] { return w->isActive(); }));
    auto *title = item(QStringLiteral("panelTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Aucun fond posé"));
    // The tile and the bare desktop pill stay in place but disabled, while the animation pill
    // disappears: its row exists only for animated scenes.
    EXPECT_FALSE(item(QStringLiteral("tile.favorite"))->isEnabled());
    EXPECT_FALSE(item(QStringLiteral("barePill"))->isEnabled());
    EXPECT_FALSE(item(QStringLiteral("animationPill"))->isVisible());
    // as tall as its content
    EXPECT_GT(w->height(), 300);
    // Taken before Escape, as the capture needs the open window.
    snapshot(QStringLiteral("empty"));

    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !panel->isOpen(); }));
    // the icon's menu holds the footer's rows
    QStringList rows;
    for (const auto &entry : tray.menu)
        rows.append(entry.title + QLatin1Char(' ') + entry.keys);
    // Each entry is joined with its shortcut, so one comparison covers titles, keys and order.
    EXPECT_EQ(rows, (QStringList{"Ouvrir Morivane Ctrl+0", "Réglages… Ctrl+,", "Quitter Morivane Ctrl+Q"}));
    EXPECT_TRUE(tray.choose(QStringLiteral("Réglages…")));
    // The menu entry ends at the same navigator request as the panel's own settings row.
    EXPECT_EQ(navigator.pending(), QStringLiteral("settings"));
}

TEST_F(PanelOnScreenTest, ALivingSceneWithANoticeAndTheNamingForm)
{
    auto living = scene(QStringLiteral("phare"), QStringLiteral("Phare de la pointe"));
    living.states.insert(Piece::stateKey(Weather::pluie, DayMoment::crepuscule),
                         picture(QStringLiteral("scenes/phare/pluie.jpg"), QColor(0x44, 0x55, 0x88)));
    // This loop is what makes the scene animated and its pill visible. Its key names the same
    // weather and moment as the sky forced below.
    living.loopStates.insert(QStringLiteral("pluie-crepuscule"), cacheFile(QStringLiteral("phare.mp4")));
    ASSERT_TRUE(await(applyOn(living, {kMainDisplay})));
    WallpaperServiceFixture::engine().weather()->force(Sky{Weather::pluie, DayMoment::crepuscule}, std::nullopt, std::nullopt);
    // The ambiance bears the scene's exact title, the case in which the title line hides.
    ambiance(QStringLiteral("Phare de la pointe"), MusicStyle::jazz, {{QStringLiteral("pluie"), 0.5}, {QStringLiteral("vent"), 0.3}});
    h.mixer->play();
    // Posted before the panel opens, so the line must also show a notice that was already there.
    WallpaperServiceFixture::engine().post(Notice::Kind::info, QStringLiteral("Fond posé sur 1 écran."));

    auto *w = openAtIcon();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(item(QStringLiteral("panelTitle"))->property("text").toString(), QStringLiteral("Phare de la pointe"));
    EXPECT_EQ(item(QStringLiteral("panelSceneNote"))->property("text").toString(),
              QStringLiteral("Montagnes · pluie · coucher de soleil (forcé)"));
    EXPECT_TRUE(item(QStringLiteral("animationPill"))->isVisible());
    EXPECT_TRUE(item(QStringLiteral("noticeLine"))->isVisible());
    // the mixer's title is the scene's: no title line
    EXPECT_FALSE(item(QStringLiteral("ambianceTitleLine"))->isVisible());
    snapshot(QStringLiteral("living"));

    // the favourite: enlarged for its moment, then back
    click(QStringLiteral("tile.favorite"));
    EXPECT_TRUE(model().isFavorite());
    auto *favorite = item(QStringLiteral("tile.favorite"));
    // The enlargement is animated in real time, so the scale is polled. The bounce itself cannot
    // run out meanwhile, because the test clock stands still until it is advanced.
    EXPECT_TRUE(waitUntil([&] { return favorite->scale() > 1.1; }));
    // 220 ms is the full length of the bounce; the scale then animates back, again in real time.
    WallpaperServiceFixture::clock.advance(220ms);
    EXPECT_TRUE(waitUntil([&] { return favorite->scale() < 1.05; }));

    // naming: the field takes the keyboard with the suggestion in it; Return saves
    click(QStringLiteral("saveButton"));
    auto *field = item(QStringLiteral("saveField"));
    ASSERT_NE(field, nullptr);
    // The field must take the focus by itself: the test never clicks it, and the keys below go
    // wherever the focus is.
    EXPECT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));
    EXPECT_FALSE(field->property("text").toString().isEmpty());
    snapshot(QStringLiteral("naming"));
    // Selects the whole suggestion, so the typing replaces it and does not add to it.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    for (const char c : QByteArrayLiteral("  Soir au phare "))
        if (c)
            QTest::keyClick(w, c);
    QTest::keyClick(w, Qt::Key_Return);
    ASSERT_EQ(h.mixer->saved().size(), 1);
    // The two blanks typed before the name and the one after it are trimmed on saving.
    EXPECT_EQ(h.mixer->saved().first().name, QStringLiteral("Soir au phare"));
    EXPECT_FALSE(model().naming());
    // Escape in the field leaves the form, not the panel
    click(QStringLiteral("saveButton"));
    // Escape must not be sent before the field has the focus: anywhere else in the panel it would
    // close the panel.
    EXPECT_TRUE(waitUntil([&] { return item(QStringLiteral("saveField"))->hasActiveFocus(); }));
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(model().naming());
    EXPECT_TRUE(panel->isOpen());
}

TEST_F(PanelOnScreenTest, TheRegistryScrollsWithoutResizingTheSheetAndEscapeClosesIt)
{
    ShortcutsAndCreditsModel credits;
    credits.setCatalog(&catalog);
    credits.setLibrary(&h.library);
    // more credits than the popover shows at once
    QJsonArray many;
    for (int i = 0; i < 30; ++i)
        many.append(QJsonObject{{QStringLiteral("sound"), QJsonObject{{QStringLiteral("fr"), QStringLiteral("Son %1").arg(i)}}},
                                {QStringLiteral("title"), QStringLiteral("Prise %1").arg(i)},
                                {QStringLiteral("author"), QStringLiteral("Ana")},
                                {QStringLiteral("url"), QStringLiteral("https://sons.example/%1").arg(i)},
                                {QStringLiteral("license"), QStringLiteral("CC BY 4.0")}});
    // Starts from a valid one-sound catalogue and adds the credits to it, then loads the result as
    // a file, so the entries pass through the library's real parsing.
    auto root = QJsonDocument::fromJson(MixerFixtures::catalogue({MixerFixtures::sound(QStringLiteral("pluie"))}, {})).object();
    root.insert(QStringLiteral("credits"), many);
    writeFile(h.file(QStringLiteral("audio.json")), QJsonDocument(root).toJson());
    await(h.library.load(QUrl::fromLocalFile(h.folder())));
    // A precondition: with fewer entries the list might fit, and the scrolling would not be
    // tested.
    ASSERT_EQ(h.library.credits().size(), 30);
    // Set before the QML is loaded, because the snippet refers to creditsModel by name.
    DesignSetup::engine->rootContext()->setContextProperty(QStringLiteral("creditsModel"), &credits);
    auto *top = load(QStringLiteral("Item { ShortcutsAndCreditsSheet { objectName: 'sheet'; model: creditsModel } }"),
                     QSize(900, 520));
    ASSERT_NE(top, nullptr);
    auto *sheet = child(top, QStringLiteral("sheet"));
    ASSERT_NE(sheet, nullptr);
    // The sheet is known here only as a QQuickItem, so its QML signal is connected by its text
    // signature and not by a member pointer.
    QSignalSpy dismissed(sheet, SIGNAL(dismiss()));
    // 820 × 420, or wider and taller only as the shortcuts need
    EXPECT_GE(sheet->width(), 820);
    EXPECT_GE(sheet->height(), 420);
    // Kept from before the registry opens, to compare once it is open.
    const QSizeF size = sheet->size();
    // Moved off the origin, so a position that was not mapped to the scene would miss the button.
    sheet->setPosition(QPointF(40, 50));
    window->show();
    ASSERT_TRUE(waitUntil([&] { return window->isExposed(); }));
    // keys reach the sheet in the focused window, as in the gallery; the fixture parks the pointer
    // outside the window, which takes the focus away where no window manager holds it
    window->requestActivate();
    ASSERT_TRUE(waitUntil([&] { return window->isActive(); }));

    auto *registryButton = child(sheet, QStringLiteral("sheet.registry"));
    ASSERT_NE(registryButton, nullptr);
    const QPointF at = registryButton->mapToScene(QPointF(registryButton->width() / 2, registryButton->height() / 2));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, at.toPoint());
    spin(300ms);
    // Searched from the window's content and not from the sheet, as a popover's content need not
    // be a child of the item that opens it.
    auto *scroll = child(window->contentItem(), QStringLiteral("registryScroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->isVisible());
    // The height is capped: thirty entries need more, and the overflow has to scroll instead of
    // enlarging the popover or the sheet.
    EXPECT_EQ(scroll->height(), 360); // the rest scrolls
    for (const auto &scheme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        setAppearance(scheme);
        spin(250ms);
        EXPECT_TRUE(grab().save(picturePath(QStringLiteral("credits-sheet-") + scheme)));
    }
    EXPECT_EQ(sheet->size(), size) << "the registry resized the sheet";

    // Escape closes the popover first, then the sheet
    QTest::keyClick(window.get(), Qt::Key_Escape);
    spin(200ms);
    // The first Escape is used up by the popover; if it also reached the sheet, one key press
    // would close both.
    EXPECT_EQ(dismissed.size(), 0);
    EXPECT_FALSE(scroll->isVisible());
    // The focus was in the popover, so it is given back to the sheet for the second Escape to
    // reach it.
    sheet->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(dismissed.size(), 1);
}

// The shortcuts' heading and its note, in both languages: the note on the
// heading's line, beside its words and never over them, and whole (the
// English one ran over the heading).
TEST_F(PanelOnScreenTest, TheShortcutsHeadingAndItsNoteFitInBothLanguages)
{
    // The language is process-wide, and an assertion may leave the test in the middle of the
    // English round. The guard restores French on every way out.
    const auto french = qScopeGuard([] {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        AppLanguage::updateTranslations();
    });
    ShortcutsAndCreditsModel credits;
    credits.setCatalog(&catalog);
    credits.setLibrary(&h.library);
    DesignSetup::engine->rootContext()->setContextProperty(QStringLiteral("creditsModel"), &credits);
    // The sheet is loaded anew for each language, after the translations have changed.
    for (const auto &[language, locale] : {std::pair{"fr", QLocale(QLocale::French, QLocale::France)},
                                           std::pair{"en", QLocale(QLocale::English, QLocale::UnitedStates)}}) {
        SCOPED_TRACE(language);
        QLocale::setDefault(locale);
        AppLanguage::updateTranslations();
        // in the smallest gallery window
        auto *top = load(QStringLiteral("Item { ShortcutsAndCreditsSheet { objectName: 'sheet'; model: creditsModel } }"),
                         QSize(1024, 640));
        ASSERT_NE(top, nullptr);
        auto *heading = find(top, QStringLiteral("shortcutsHeading"));
        auto *note = find(top, QStringLiteral("shortcutsNote"));
        ASSERT_TRUE(heading && note);
        // Compares two truths: the heading must be the French text exactly when the round is
        // French. In the English round both sides are false, which passes.
        EXPECT_EQ(heading->property("text").toString() == QStringLiteral("Raccourcis clavier"), language == std::string("fr"));
        // The painted width is used, not the item's: an item wider than its words would report an
        // overlap that nobody sees.
        const QRectF words = heading->mapRectToScene(QRectF(0, 0, heading->property("contentWidth").toReal(), heading->height()));
        // The note's words sit at the right end of their item, so the painted part starts at width
        // minus contentWidth: 180 of text in an item of 300 starts at 120.
        const QRectF noted = note->mapRectToScene(QRectF(note->width() - note->property("contentWidth").toReal(), 0,
                                                         note->property("contentWidth").toReal(), note->height()));
        // beside the heading's words where both fit, else under them; never over them
        const bool beside = words.right() < noted.left() && noted.top() < words.bottom();
        const bool under = noted.top() >= words.bottom();
        // One of the two placements must hold. The note may drop below the heading's words when
        // they do not fit side by side.
        EXPECT_TRUE(beside || under) << note->property("text").toString().toStdString();
        EXPECT_FALSE(words.intersects(noted)) << note->property("text").toString().toStdString();
        // Eliding would also make the note fit, so a shortened text has to be ruled out
        // separately.
        EXPECT_FALSE(note->property("truncated").toBool()) << note->property("text").toString().toStdString();
        window->show();
        ASSERT_TRUE(waitUntil([&] { return window->isExposed(); }));
        spin(200ms);
        // every text of the sheet whole and apart, the shortcut labels too;
        // the shortcuts' box inside the sheet's inset
        auto *sheet = find(top, QStringLiteral("sheet"));
        // The list names each fault, so a failure tells which texts are concerned.
        const QStringList faults = TextFit::faults(sheet);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        auto *box = find(top, QStringLiteral("shortcutsBox"));
        ASSERT_TRUE(box);
        // Expressed in the sheet's coordinates, so that its lower edge can be held against the
        // sheet's height.
        const QRectF boxed = box->mapRectToItem(sheet, QRectF(0, 0, box->width(), box->height()));
        // The inset is 22, and the half pixel allows for fractional layout positions.
        EXPECT_LE(boxed.bottom(), sheet->height() - 22 + 0.5) << boxed.bottom();
        EXPECT_GE(boxed.width(), 325);
        // the credits keep their width, and the shortcuts all show without scrolling
        EXPECT_GE(sheet->width() - 44 - 16 - boxed.width(), 435 - 0.5);
        auto *scroll = find(top, QStringLiteral("shortcutsScroll"));
        ASSERT_TRUE(scroll);
        // Content no taller than its viewport means there is nothing to scroll.
        EXPECT_LE(scroll->property("contentHeight").toReal(), scroll->height() + 0.5);
        EXPECT_TRUE(grab().save(picturePath(QStringLiteral("credits-sheet-") + QString::fromLatin1(language))));
        // Removed before the next round, so two sheets are never in the window together.
        delete top;
    }
}
