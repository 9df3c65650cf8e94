/*
 * Loads small QML snippets into a window and checks the size, colours, motion and input handling
 * of the design components, then checks where popup menus are placed. The component cases go
 * through the fixture's load, read properties or send mouse events, and wait where a value is
 * animated. Expected colours often come from the live theme, so an appearance has to be set before
 * they are read. The popup case is plain arithmetic and uses no fixture.
 */
#include "DesignFixture.h"

#include "Await.h"
#include "Foundation/Defaults.h"
#include "Services/System/Appearance.h"
#include "UI/Design/PopupGrab.h"

#include <QTest>

namespace {

// Mouse events need window positions, so the centre is mapped through the item's parents and
// transforms. An 80 by 40 item at the origin gives (40, 20).
QPoint centerOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// The fill is read by name through the property system. A renamed property would give an invalid
// colour here, not a build error.
QColor fillOf(QQuickItem *item)
{
    return item->property("fill").value<QColor>();
}

QColor alpha(QColor c, double opacity)
{
    return ThemeColors::withOpacity(c, opacity);
}

} // namespace

class ComponentsTest : public DesignFixture
{
protected:
    // The pointer stays over the item until leave() or another mouse event moves it, so a later
    // item at the same place can start out hovered.
    void hover(QQuickItem *item) { QTest::mouseMove(window.get(), centerOf(item)); }
    // Parks the pointer on the last pixel at the bottom right, still inside the window. An item
    // that reaches that corner would stay hovered.
    void leave() { QTest::mouseMove(window.get(), QPoint(window->width() - 1, window->height() - 1)); }
    // A reference to the live theme: a colour read after a change of appearance can differ from
    // one read before it.
    ThemeColors &colors() { return *theme->colors(); }
};

TEST_F(ComponentsTest, PillSizes)
{
    struct Case
    {
        const char *size;
        bool iconOnly;
        // A width of -1 means that the width follows the content and is worked out from the
        // padding instead.
        double width, height, radius, padding;
    };
    // The icon-only pills are circles: the radius is half the side, 24 / 2 = 12 and 30 / 2 = 15.
    // The titled ones have smaller corners and padding on both sides.
    const Case cases[] = {{"Small", true, 24, 24, 12, 0},
                          {"Regular", true, 30, 30, 15, 0},
                          {"Small", false, -1, 24, 6, 10},
                          {"Regular", false, -1, 30, 8, 12}};
    for (const auto &c : cases) {
        auto *pill = load(QStringLiteral("PillStyle { size: PillStyle.%1; iconOnly: %2; contentItem: PillLabel { title: %3 } }")
                              .arg(QLatin1String(c.size), c.iconOnly ? QStringLiteral("true") : QStringLiteral("false"),
                                   c.iconOnly ? QStringLiteral("\"\"") : QStringLiteral("\"Importer\"")));
        ASSERT_TRUE(pill);
        EXPECT_EQ(pill->height(), c.height) << c.size << c.iconOnly;
        // The padding counts twice, left and right: a Small pill whose content is 50 wide has to
        // measure 50 + 2 * 10 = 70.
        if (c.width > 0)
            EXPECT_EQ(pill->width(), c.width) << c.size;
        else
            EXPECT_EQ(pill->width(), pill->property("implicitContentWidth").toDouble() + 2 * c.padding) << c.size;
        EXPECT_EQ(pill->property("leftPadding").toDouble(), c.padding);
        EXPECT_EQ(pill->property("pillRadius").toDouble(), c.radius);
        const auto font = pill->property("font").value<QFont>();
        EXPECT_EQ(font.pixelSize(), QLatin1String(c.size) == QLatin1String("Small") ? 11 : 13);
        delete pill;
    }
}

TEST_F(ComponentsTest, PillKindsEnabledAndDisabled)
{
    // Comes before the table below, which holds copies of the colours; a later change of scheme
    // would leave those copies behind.
    setAppearance(QStringLiteral("dark"));
    struct Case
    {
        const char *kind;
        bool enabled;
        QColor fill, foreground;
        double opacity;
    };
    const auto primary = colors().primary();
    // Action alone changes its colours when disabled, to a faint fill with gray words at 0.65
    // opacity. The other kinds keep theirs and only fade, to 0.4.
    const Case cases[] = {
        {"Action", true, colors().accent(), colors().onAccent(), 1},
        {"Action", false, alpha(primary, 0.09), colors().gray(), 0.65},
        {"Chosen", true, colors().accent(), colors().onAccent(), 1},
        {"Chosen", false, colors().accent(), colors().onAccent(), 0.4},
        {"Glass", true, QColor(Qt::transparent), colors().ink(), 1},
        {"Glass", false, QColor(Qt::transparent), colors().ink(), 0.4},
        {"Quiet", true, alpha(primary, 0.09), colors().ink(), 1},
        {"Quiet", false, alpha(primary, 0.09), colors().ink(), 0.4},
    };
    for (const auto &c : cases) {
        auto *pill = load(QStringLiteral("PillStyle { kind: PillStyle.%1; enabled: %2; contentItem: PillLabel { title: \"Poser\" } }")
                              .arg(QLatin1String(c.kind), c.enabled ? QStringLiteral("true") : QStringLiteral("false")));
        ASSERT_TRUE(pill);
        EXPECT_TRUE(near(fillOf(pill), c.fill, 1)) << c.kind << c.enabled << fillOf(pill).name(QColor::HexArgb).toStdString();
        EXPECT_EQ(pill->property("foreground").value<QColor>(), c.foreground) << c.kind << c.enabled;
        EXPECT_EQ(pill->property("contentItem").value<QQuickItem *>()->property("color").value<QColor>(), c.foreground);
        EXPECT_DOUBLE_EQ(pill->opacity(), c.opacity) << c.kind << c.enabled;
        // hovering a disabled pill changes nothing; an enabled quiet pill lights up
        hover(pill);
        // Gives the hover transition time to end. For a disabled pill the same wait shows that no
        // change arrives late.
        spin(std::chrono::milliseconds(200));
        // Quiet goes from 0.09 to 0.16 and Glass from clear to 0.12. Enabled Action and Chosen
        // pills take the last branch with the disabled ones: hovering leaves their fill as it was.
        if (QLatin1String(c.kind) == QLatin1String("Quiet") && c.enabled)
            EXPECT_TRUE(near(fillOf(pill), alpha(primary, 0.16), 1));
        else if (QLatin1String(c.kind) == QLatin1String("Glass") && c.enabled)
            EXPECT_TRUE(near(fillOf(pill), alpha(primary, 0.12), 1));
        else
            EXPECT_TRUE(near(fillOf(pill), c.fill, 1)) << c.kind << c.enabled;
        // The next pill is loaded where this one stood and its resting fill is read at once, so
        // the pointer must be gone first.
        leave();
        delete pill;
    }
}

TEST_F(ComponentsTest, PillProgressBar)
{
    // The progress text is pasted in as QML source, so "undefined" becomes the value and not a
    // word. Progress is held between 0 and 1, so 1.4 fills the bar and -0.2 empties it; a fraction
    // of -1 marks the cases with no visible bar.
    const std::tuple<QString, bool, double> cases[] = {
        {QStringLiteral("1.4"), true, 1.0}, {QStringLiteral("-0.2"), true, 0.0}, {QStringLiteral("0.5"), true, 0.5},
        {QStringLiteral("0.5"), false, -1}, // disabled: the disabled look, no bar
        {QStringLiteral("undefined"), true, -1},
    };
    for (const auto &[progress, enabled, fraction] : cases) {
        auto *pill = load(QStringLiteral("PillStyle { kind: PillStyle.Action; enabled: %1; progress: %2; width: 200; "
                                         "contentItem: PillLabel { title: \"Télécharger\" } }")
                              .arg(enabled ? QStringLiteral("true") : QStringLiteral("false"), progress));
        ASSERT_TRUE(pill);
        spin(std::chrono::milliseconds(250));
        auto *bar = child(pill, QStringLiteral("progressBar"));
        ASSERT_TRUE(bar);
        if (fraction < 0) {
            EXPECT_FALSE(bar->isVisible()) << progress.toStdString();
        } else {
            // A progress held at 0 still counts as progress: the bar is visible with no width. At
            // 0.5 it covers 100 of the 200 pixels, within half a pixel.
            EXPECT_TRUE(bar->isVisible());
            EXPECT_NEAR(bar->width(), 200 * fraction, 0.5) << progress.toStdString();
            // While progress shows, the pill's own fill falls back to the accent at 0.45.
            EXPECT_TRUE(near(fillOf(pill), alpha(colors().accent(), 0.45), 1));
        }
        delete pill;
    }
}

TEST_F(ComponentsTest, PillPressShrinksAndADisabledPillDoesNotAct)
{
    // The counter lives in the snippet, so the test sees exactly how often the QML handler ran.
    auto *pill = load(QStringLiteral("PillStyle { property int clicks: 0; kind: PillStyle.Chosen; onClicked: clicks++; "
                                     "contentItem: PillLabel { title: \"Choisi\" } }"));
    ASSERT_TRUE(pill);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, centerOf(pill));
    // The shrink is animated; only after this wait can the scale be compared with its exact end
    // value.
    spin(std::chrono::milliseconds(200));
    EXPECT_DOUBLE_EQ(pill->scale(), 0.96);
    EXPECT_EQ(fillOf(pill), colors().accentPress());
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, centerOf(pill));
    // Read straight after the release, before the way back can have ended. A scale that jumped to
    // 1 would fail here.
    EXPECT_LT(pill->scale(), 1.0) << "comes back over 0.1 s";
    spin(std::chrono::milliseconds(200));
    EXPECT_DOUBLE_EQ(pill->scale(), 1.0);
    EXPECT_EQ(pill->property("clicks").toInt(), 1);

    // Disabled only once the pill is back at full scale, so the checks below can tell that the new
    // click neither counted nor shrank it.
    pill->setEnabled(false);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(pill));
    spin();
    EXPECT_EQ(pill->property("clicks").toInt(), 1);
    EXPECT_DOUBLE_EQ(pill->scale(), 1.0);
}

TEST_F(ComponentsTest, PressStyleShrinksAndDimsItsLabelWhileHeld)
{
    auto *button = load(QStringLiteral("PressStyle { contentItem: Rectangle { implicitWidth: 60; implicitHeight: 30; color: \"red\" } }"));
    ASSERT_TRUE(button);
    // The effect is read on the content item, which is what shrinks and dims while the button is
    // held.
    auto *label = button->property("contentItem").value<QQuickItem *>();
    QTest::mousePress(window.get(), Qt::LeftButton, {}, centerOf(button));
    spin(std::chrono::milliseconds(200));
    EXPECT_DOUBLE_EQ(label->scale(), 0.94);
    EXPECT_DOUBLE_EQ(label->opacity(), 0.85);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, centerOf(button));
    spin(std::chrono::milliseconds(200));
    EXPECT_DOUBLE_EQ(label->scale(), 1.0);
    EXPECT_DOUBLE_EQ(label->opacity(), 1.0);
}

TEST_F(ComponentsTest, HoverBrightenFollowsThePointer)
{
    // The alias hands the effect to the test, which reaches it as a plain object and reads its
    // properties by name.
    auto *item = load(QStringLiteral("Rectangle { width: 80; height: 40; color: \"gray\"; property alias effect: hb; HoverBrighten { id: hb } }"));
    ASSERT_TRUE(item);
    auto *effect = item->property("effect").value<QObject *>();
    EXPECT_FALSE(effect->property("hovering").toBool());
    hover(item);
    spin(std::chrono::milliseconds(250));
    EXPECT_TRUE(effect->property("hovering").toBool());
    EXPECT_DOUBLE_EQ(effect->property("brightness").toDouble(), 0.06);
    leave();
    // The brightness fades out as it fades in, so exactly 0 can be expected only after the wait.
    spin(std::chrono::milliseconds(250));
    EXPECT_DOUBLE_EQ(effect->property("brightness").toDouble(), 0.0);
}

TEST_F(ComponentsTest, CapsuleLabelLooks)
{
    struct Case
    {
        const char *flags;
        QColor fill, foreground, hoveredFill;
    };
    const auto primary = colors().primary();
    // The last two cases settle which flag wins. With selected and onImage both set, the fill is
    // the accent and not white at 0.14; primary and selected together look like either one alone.
    const Case cases[] = {
        {"", alpha(primary, 0.08), primary, alpha(primary, 0.14)},
        {"onImage: true", QColor::fromRgbF(1, 1, 1, 0.14f), colors().overImage(), QColor::fromRgbF(1, 1, 1, 0.22f)},
        {"primary: true", colors().accent(), colors().onAccent(), colors().accent()},
        {"selected: true", colors().accent(), colors().onAccent(), colors().accent()},
        {"primary: true; selected: true", colors().accent(), colors().onAccent(), colors().accent()},
        {"selected: true; onImage: true", colors().accent(), colors().onAccent(), colors().accent()},
    };
    for (const auto &c : cases) {
        // The flags go in as QML source after the title; the empty string leaves a plain capsule.
        auto *label = load(QStringLiteral("CapsuleLabel { title: \"Pluie\"; %1 }").arg(QLatin1String(c.flags)));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->height(), 24);
        EXPECT_TRUE(near(fillOf(label), c.fill, 1)) << c.flags;
        EXPECT_EQ(label->property("foreground").value<QColor>(), c.foreground) << c.flags;
        hover(label);
        spin(std::chrono::milliseconds(250));
        EXPECT_TRUE(near(fillOf(label), c.hoveredFill, 1)) << c.flags;
        // Accent capsules keep their fill under the pointer and brighten by 0.06 instead; the
        // others change their fill and are not brightened. "selected: true; onImage: true"
        // contains "selected", so it counts as highlighted.
        const bool highlighted = QByteArray(c.flags).contains("primary") || QByteArray(c.flags).contains("selected");
        EXPECT_DOUBLE_EQ(label->property("brightness").toDouble(), highlighted ? 0.06 : 0.0) << c.flags;
        leave();
        delete label;
    }
}

TEST_F(ComponentsTest, CapsuleLabelWithoutSymbolStartsAfterItsPadding)
{
    auto *plain = load(QStringLiteral("CapsuleLabel { title: \"Pluie\" }"));
    auto *withSymbol = load(QStringLiteral("CapsuleLabel { y: 40; title: \"Pluie\"; symbol: \"moon.zzz\" }"));
    ASSERT_TRUE(plain && withSymbol);
    // Finds the text by walking two levels of first children and then looking for a QQuickText
    // class, and gives its x within the capsule. It depends on that nesting; with no text found
    // the answer is -1, which matches neither expectation.
    const auto textX = [](QQuickItem *label) {
        for (auto *item : label->childItems().first()->childItems().first()->childItems())
            if (QByteArray(item->metaObject()->className()).startsWith("QQuickText"))
                return item->mapToItem(label, QPointF(0, 0)).x();
        return -1.0;
    };
    EXPECT_EQ(textX(plain), 12);
    // With a symbol the words start at 27: 12 of padding, 11 for the symbol and 4 for the gap.
    // Without one the gap has to go too, so the widths differ by 15 and not by 11.
    EXPECT_EQ(textX(withSymbol), 12 + 11 + 4);
    EXPECT_EQ(withSymbol->width() - plain->width(), 11 + 4);
}

TEST_F(ComponentsTest, VisibleSwitch)
{
    auto *toggle = load(QStringLiteral("VisibleSwitch { property int toggles: 0; onToggled: toggles++ }"));
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->width(), 36);
    EXPECT_EQ(toggle->height(), 20);
    auto *knob = child(toggle, QStringLiteral("knob"));
    ASSERT_TRUE(knob);
    // The knob rests at 2 when off and at 18 when on, a travel of 16 pixels.
    EXPECT_EQ(knob->x(), 2);
    EXPECT_EQ(toggle->property("trackColor").value<QColor>(), alpha(colors().primary(), 0.14));
    EXPECT_EQ(evaluate(toggle, QStringLiteral("Accessible.description")).toString(), QStringLiteral("désactivé"));

    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(toggle));
    // The state flips with the click itself, while the knob and the track's colour are checked at
    // their end values only after the slide.
    EXPECT_TRUE(toggle->property("checked").toBool());
    // 60 ms falls inside the 160 ms slide, so the knob has to be strictly between its two resting
    // places.
    spin(std::chrono::milliseconds(60));
    EXPECT_GT(knob->x(), 2);
    EXPECT_LT(knob->x(), 18) << "the knob slides over 0.16 s";
    spin(std::chrono::milliseconds(250));
    EXPECT_EQ(knob->x(), 18);
    EXPECT_EQ(toggle->property("trackColor").value<QColor>(), colors().accent());
    EXPECT_EQ(evaluate(toggle, QStringLiteral("Accessible.description")).toString(), QStringLiteral("activé"));
    EXPECT_TRUE(evaluate(toggle, QStringLiteral("Accessible.checked")).toBool());

    // The checks after this click cover both the state and the signal: the switch stays on, and
    // the count stays at the one toggle made while it was enabled.
    toggle->setEnabled(false);
    EXPECT_DOUBLE_EQ(toggle->opacity(), 0.45);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(toggle));
    spin();
    EXPECT_TRUE(toggle->property("checked").toBool());
    EXPECT_EQ(toggle->property("toggles").toInt(), 1);
}

TEST_F(ComponentsTest, SelectionRingNeverTakesClicks)
{
    // The ring is declared after the mouse area and so lies above it. A click is counted only if
    // the ring lets it through.
    auto *card = load(QStringLiteral("Rectangle { width: 120; height: 80; property int clicks: 0; property alias ring: ring\n"
                                     "MouseArea { anchors.fill: parent; onClicked: parent.clicks++ }\n"
                                     "SelectionRing { id: ring; radius: 12; on: false } }"));
    ASSERT_TRUE(card);
    auto *ring = card->property("ring").value<QQuickItem *>();
    EXPECT_EQ(ring->opacity(), 0);
    // One click is made with the ring off and one with it on, both close to the card's border. The
    // total of 2 at the end needs both to arrive.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(2, 2));
    ring->setProperty("on", true);
    EXPECT_EQ(ring->opacity(), 1);
    EXPECT_EQ(ring->width(), 120);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(1, 40));
    EXPECT_EQ(card->property("clicks").toInt(), 2);
}

TEST_F(ComponentsTest, Badges)
{
    auto *glass = load(QStringLiteral("Badge { title: \"Posée\" }"));
    ASSERT_TRUE(glass);
    EXPECT_EQ(glass->height(), 22);
    // Reached by position, as the last child of the last child. Adding an item after the text
    // would make this pick the wrong one.
    auto *text = glass->childItems().last()->childItems().last();
    // The 16 pixels are split evenly, 8 on each side, as the next check on the text's x shows.
    EXPECT_EQ(glass->width(), text->width() + 16);
    EXPECT_EQ(text->mapToItem(glass, QPointF(0, 0)).x(), 8);
    EXPECT_EQ(fillOf(glass), QColor::fromRgbF(0, 0, 0, 0.55f));
    EXPECT_EQ(glass->property("foreground").value<QColor>(), colors().overImage());

    auto *live = load(QStringLiteral("Badge { y: 30; title: \"Vivante\"; icon: \"ic-vivante\"; kind: Badge.Live }"));
    EXPECT_EQ(fillOf(live), colors().live());
    // The frame without words is 16 wide. An icon of 11 and a gap of 4 make it 31, less 1 of
    // slack, so the live badge must be wider than 30.
    EXPECT_GT(live->width(), glass->width() - text->width() + 11 + 4 - 1);
    // its words: cream on the deep live colour of the light scheme, dark on the pale one of the dark scheme
    EXPECT_EQ(live->property("foreground").value<QColor>(), colors().overImage());
    // The badge already on screen is switched, not loaded again, so its words and fill have to
    // follow the theme by themselves.
    setAppearance(QStringLiteral("dark"));
    EXPECT_EQ(live->property("foreground").value<QColor>(), colors().onAccent());
    EXPECT_EQ(fillOf(live), colors().live());

    auto *mark = load(QStringLiteral("AutoMark { y: 60 }"));
    EXPECT_EQ(mark->property("text").toString(), QStringLiteral("Automatique"));
    auto *other = load(QStringLiteral("AutoMark { y: 80; text: \"Selon le ciel\" }"));
    EXPECT_EQ(other->property("text").toString(), QStringLiteral("Selon le ciel"));
}

TEST_F(ComponentsTest, EmptyStateKeepsItsHeightAndWrapsLongText)
{
    // The phrase has 28 characters and is repeated 20 times; 560 characters cannot fit on one line
    // of at most 420 pixels.
    auto *empty = load(QStringLiteral("EmptyState { width: 800; height: implicitHeight; icon: \"ic-alerte\"; title: \"Rien ici\"; text: \"%1\" }")
                           .arg(QStringLiteral("Une explication très longue ").repeated(20)),
                       {900, 600});
    ASSERT_TRUE(empty);
    // The total stays at 388 however much text there is; the long text wraps inside that height.
    EXPECT_EQ(empty->height(), 340 + 48);
    auto *text = child(empty, QStringLiteral("text"));
    EXPECT_LE(text->width(), 420);
    EXPECT_GT(text->height(), 3 * 13) << "wrapped over several lines";
    // The middle of the text has to fall on 400, half of the 800 wide item.
    EXPECT_NEAR(text->mapToItem(empty, QPointF(text->width() / 2, 0)).x(), 400, 1) << "centred";
    EXPECT_EQ(evaluate(empty, QStringLiteral("Accessible.role")).toInt(), int(QAccessible::Grouping));
}

TEST_F(ComponentsTest, Titles)
{
    auto *kicker = load(QStringLiteral("Kicker { text: \"à l'affiche\" }"));
    EXPECT_EQ(kicker->property("font").value<QFont>().capitalization(), QFont::AllUppercase);
    EXPECT_NEAR(kicker->property("font").value<QFont>().letterSpacing(), 1.4, 0.02);
    EXPECT_TRUE(near(kicker->property("color").value<QColor>(), colors().gray(), 1));

    auto *bare = load(QStringLiteral("PageTitle { kicker: \"Galerie\"; title: \"Parcourir\" }"));
    auto *note = child(bare, QStringLiteral("note"));
    auto *title = child(bare, QStringLiteral("title"));
    EXPECT_FALSE(note->isVisible());
    // Only the first child, a gap of 4 and the title count. A hidden note must add neither its
    // height nor a second gap.
    EXPECT_EQ(bare->height(), bare->childItems().first()->height() + 4 + title->height());
    EXPECT_EQ(title->property("font").value<QFont>().pixelSize(), 28);
    EXPECT_NEAR(title->property("font").value<QFont>().letterSpacing(), -1, 0.02);

    auto *noted = load(QStringLiteral("PageTitle { y: 100; width: 300; kicker: \"Galerie\"; title: \"Parcourir\"; note: \"Toutes les scènes\" }"));
    auto *notedTitle = child(noted, QStringLiteral("title"));
    auto *notedNote = child(noted, QStringLiteral("note"));
    EXPECT_TRUE(notedNote->isVisible());
    // The note sits 4 below the title, and its own top padding of 2 lowers the words a little
    // more.
    EXPECT_EQ(notedNote->y(), notedTitle->y() + notedTitle->height() + 4);
    EXPECT_EQ(notedNote->property("topPadding").toDouble(), 2);
    EXPECT_EQ(evaluate(noted, QStringLiteral("Accessible.role")).toInt(), int(QAccessible::Heading));
    // A screen reader gets one heading with the three parts joined by commas, in the order they
    // are shown.
    EXPECT_EQ(evaluate(noted, QStringLiteral("Accessible.name")).toString(), QStringLiteral("Galerie, Parcourir, Toutes les scènes"));

    // Four repeats are far too long for 200 pixels. The note has to be cut short on one line and
    // end inside the row, not wrap or run over.
    auto *section = load(QStringLiteral("SectionTitle { y: 200; width: 200; title: \"Saisons\"; note: \"%1\" }")
                             .arg(QStringLiteral("une note bien trop longue pour tenir ").repeated(4)));
    auto *sectionNote = child(section, QStringLiteral("note"));
    EXPECT_TRUE(sectionNote->property("truncated").toBool());
    EXPECT_EQ(sectionNote->property("lineCount").toInt(), 1);
    EXPECT_LE(sectionNote->x() + sectionNote->width(), 200);

    auto *header = load(QStringLiteral("PageHeaderRow { width: 380; kicker: \"k\"; title: \"Mes fonds\" }"));
    EXPECT_EQ(header->childItems().first()->width(), 380);
    auto *withActions = load(QStringLiteral("PageHeaderRow { width: 380; kicker: \"k\"; title: \"Mes fonds\"\n"
                                            "PillStyle { contentItem: PillLabel { title: \"Importer\" } }\n"
                                            "PillStyle { contentItem: PillLabel { title: \"Trier\" } } }"));
    // Children declared inside the header end up in this row. It sits against the right and bottom
    // edges, while the title keeps the full 380 it also has without actions.
    auto *row = withActions->property("actionRow").value<QQuickItem *>();
    EXPECT_EQ(withActions->childItems().first()->width(), 380) << "the actions take no room from the title";
    EXPECT_EQ(row->x() + row->width(), 380);
    EXPECT_EQ(row->y() + row->height(), withActions->height());
}

TEST_F(ComponentsTest, GlassRow)
{
    auto *row = load(QStringLiteral("GlassRow { width: 360; title: \"Rotation\"; VisibleSwitch {} }"));
    ASSERT_TRUE(row);
    // The taller of the 20 pixel switch and the labels decides, plus 24 of padding: labels 16 high
    // would still give 20 + 24 = 44.
    EXPECT_EQ(row->height(), std::max(20.0, child(row, QStringLiteral("labels"))->height()) + 24);
    auto *title = child(row, QStringLiteral("title"));
    EXPECT_NEAR(title->width(), title->implicitWidth(), 1);
    EXPECT_EQ(title->mapToItem(row, QPointF(0, 0)).x(), 8);
    // Only the alpha is checked, because a fully clear colour looks the same whatever its other
    // channels hold.
    EXPECT_EQ(fillOf(row).alpha(), 0);
    hover(row);
    spin(std::chrono::milliseconds(250));
    EXPECT_TRUE(near(fillOf(row), alpha(colors().primary(), 0.06), 1));

    auto *crowded = load(QStringLiteral("GlassRow { y: 100; width: 200; title: \"%1\"; note: \"une note\"; VisibleSwitch {} }")
                             .arg(QStringLiteral("un titre très long ").repeated(6)));
    auto *spacer = child(crowded, QStringLiteral("spacer"));
    EXPECT_GE(spacer->width(), 12);
    // The fixed parts leave 200 - 16 - 12 - 12 - 12 - 36 = 112 for the labels, the 36 being the
    // switch's width; half a pixel is allowed for rounding. The check that follows keeps the
    // labels from being squeezed away altogether.
    EXPECT_LE(child(crowded, QStringLiteral("labels"))->width(), 200 - 16 - 12 - 12 - 12 - 36 + 0.5);
    EXPECT_GT(child(crowded, QStringLiteral("labels"))->width(), 50);
    EXPECT_TRUE(child(crowded, QStringLiteral("title"))->property("truncated").toBool());
}

TEST_F(ComponentsTest, CascadeDelaysByIndex)
{
    // Each step adds 40 ms up to index 8, so 5 gives 200 while 8 and 30 both give 320. A negative
    // index counts as 0.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 40}, {5, 200}, {8, 320}, {30, 320}, {-3, 0}};
    for (const auto &[index, delay] : cases) {
        auto *item = load(QStringLiteral("Cascade { index: %1; Rectangle { width: 40; height: 20 } }").arg(index));
        EXPECT_EQ(item->property("delay").toInt(), delay) << index;
        delete item;
    }

    // Index 5 waits 200 ms, which leaves time to read the starting state below before the item
    // shows.
    auto *late = load(QStringLiteral("Cascade { index: 5; distance: 20; Rectangle { implicitWidth: 40; implicitHeight: 20 } }"));
    EXPECT_EQ(late->implicitWidth(), 40);
    EXPECT_FALSE(late->property("shown").toBool());
    // The offset is a transform on the child and not a change of its y. It is read by a QML
    // expression evaluated on the item.
    EXPECT_DOUBLE_EQ(evaluate(late, QStringLiteral("children[0].transform[0].y")).toDouble(), 20) << "starts 20 low";
    EXPECT_DOUBLE_EQ(late->childItems().first()->opacity(), 0);
    // First the delay has to pass, then the fade has to end. Both are waited for by condition, so
    // the test needs no exact timing.
    EXPECT_TRUE(waitUntil([&] { return late->property("shown").toBool(); }, std::chrono::milliseconds(1000)));
    EXPECT_TRUE(waitUntil([&] { return late->childItems().first()->opacity() == 1.0; }, std::chrono::milliseconds(1000)));
    EXPECT_DOUBLE_EQ(evaluate(late, QStringLiteral("children[0].transform[0].y")).toDouble(), 0);
}

TEST_F(ComponentsTest, UnderReduceMotionEverythingIsInPlaceAtOnce)
{
    // Set before loading, so that the item is created with motion already reduced. Index 8 would
    // otherwise hold it back for 320 ms.
    motion.setReduceMotion(true);
    auto *item = load(QStringLiteral("Cascade { index: 8; Rectangle { width: 40; height: 20 } }"));
    EXPECT_TRUE(item->property("shown").toBool());
    EXPECT_DOUBLE_EQ(item->childItems().first()->opacity(), 1);

    auto *shimmer = load(QStringLiteral("Shimmer { width: 100; height: 50 }"));
    EXPECT_FALSE(shimmer->property("sweeping").toBool());
    // -1 is where the sweep starts, so a shimmer that may not move rests there.
    EXPECT_EQ(shimmer->property("position").toDouble(), -1);

    auto *animation = load(QStringLiteral("Item { property var a: ThemeAnimation { token: Theme.motion.image } }"));
    EXPECT_EQ(evaluate(animation, QStringLiteral("a.duration")).toInt(), 0);
    // Nothing is loaded again: the existing animation takes its 420 ms and the existing shimmer
    // starts to sweep, so both follow the setting live.
    motion.setReduceMotion(false);
    EXPECT_EQ(evaluate(animation, QStringLiteral("a.duration")).toInt(), 420);
    EXPECT_TRUE(shimmer->property("sweeping").toBool());
}

TEST_F(ComponentsTest, AHeldShimmerStaysWhereItIsUntilLetGo)
{
    auto *shimmer = load(QStringLiteral("Shimmer { width: 100; height: 50 }"));
    // The sweep starts at -1; being past -0.9 shows that it is really under way before it is held.
    ASSERT_TRUE(waitUntil([&] { return shimmer->property("position").toDouble() > -0.9; }));
    shimmer->setProperty("held", true);
    // Read after the hold is set, so this is the place where the shimmer stopped.
    const double at = shimmer->property("position").toDouble();
    spin(std::chrono::milliseconds(300));
    EXPECT_EQ(shimmer->property("position").toDouble(), at);
    EXPECT_TRUE(shimmer->property("sweeping").toBool()) << "held, not ended";

    shimmer->setProperty("held", false);
    // Any other position will do as proof that it moves again.
    EXPECT_TRUE(waitUntil([&] { return shimmer->property("position").toDouble() != at; }));
}

TEST_F(ComponentsTest, EnvironmentValuesReachTheSubtree)
{
    // The inner panel sits two plain items deep, to show that values pass through items that set
    // nothing. The toast's parent sets its own value, and the nearest one wins. A request climbs
    // to the root's handler, which sets full; the binding on contemplation then carries it back
    // down.
    auto *root = load(QStringLiteral(
        "Item { id: root; property bool full: false; property alias inner: inner; property alias toast: toast; property alias plain: plain\n"
        "Environment.interfaceClaire: true; Environment.contemplation: full; Environment.rayonMontre: \"living\"\n"
        "Environment.onContemplationWanted: (on) => { full = on }\n"
        "Item { Item { LiquidPanel { id: inner; width: 50; height: 30 } } }\n"
        "Item { Environment.interfaceClaire: false; LiquidPanel { id: toast; width: 50; height: 30 } }\n"
        "LiquidPanel { id: plain; width: 50; height: 30 } }"));
    ASSERT_TRUE(root);
    auto *inner = root->property("inner").value<QQuickItem *>();
    // the glass reads the look through the lightness that claire sets
    EXPECT_EQ(inner->property("lightness").toDouble(), 1.0);
    EXPECT_EQ(root->property("toast").value<QQuickItem *>()->property("lightness").toDouble(), 0.0);
    EXPECT_EQ(evaluate(inner, QStringLiteral("Environment.rayonMontre")).toString(), QStringLiteral("living"));

    // Asked for from the inner panel. The root's property and the value seen from below must both
    // turn, which needs the whole round trip.
    evaluate(inner, QStringLiteral("Environment.requestContemplation(true)"));
    EXPECT_TRUE(root->property("full").toBool());
    EXPECT_TRUE(evaluate(inner, QStringLiteral("Environment.contemplation")).toBool());

    root->setProperty("full", false);
    // a live value change reaches the subtree
    evaluate(root, QStringLiteral("Environment.interfaceClaire = false"));
    EXPECT_EQ(inner->property("lightness").toDouble(), 0.0);

    auto *alone = load(QStringLiteral("LiquidPanel { width: 50; height: 30 }"));
    EXPECT_EQ(alone->property("lightness").toDouble(), 0.0) << "without a setter, the dark variant";
    EXPECT_FALSE(evaluate(alone, QStringLiteral("Environment.contemplation")).toBool());
    // With no handler above it the request changes nothing, and the value stays at its default.
    evaluate(alone, QStringLiteral("Environment.requestContemplation(true)"));
    EXPECT_FALSE(evaluate(alone, QStringLiteral("Environment.contemplation")).toBool());
    EXPECT_EQ(evaluate(alone, QStringLiteral("Environment.rayonMontre")).toString(), QString());
}

TEST_F(ComponentsTest, TheGlassEdgeTakesNoClicks)
{
    // The handler climbs two parents because a child declared in the panel is placed in an inner
    // item, not directly under the panel.
    auto *panel = load(QStringLiteral("LiquidPanel { width: 200; height: 80; radius: 12; property int clicks: 0\n"
                                      "MouseArea { anchors.fill: parent; onClicked: parent.parent.clicks++ } }"));
    ASSERT_TRUE(panel);
    // Both points lie on the outermost pixels, the top row and the left column, where the edge is
    // drawn over the content.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(100, 0));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(0, 40));
    EXPECT_EQ(panel->property("clicks").toInt(), 2);
    // Qt Quick gives no mouse events to a disabled item, so the clicks pass on to what lies below.
    EXPECT_FALSE(child(panel, QStringLiteral("edge"))->isEnabled());
}

TEST_F(ComponentsTest, SchemeChangesRestyleLiveComponents)
{
    setAppearance(QStringLiteral("light"));
    auto *pill = load(QStringLiteral("PillStyle { kind: PillStyle.Quiet; contentItem: PillLabel { title: \"Calme\" } }"));
    auto *text = load(QStringLiteral("Text { y: 40; text: \"Encre\"; color: Theme.colors.ink }"));
    ASSERT_TRUE(pill && text);
    // The expected inks are read from the colour resource itself, so the live theme is checked
    // against its source and not against itself.
    const auto named = ThemeColors::readNamedColors(ThemeColors::resourcePath);
    EXPECT_EQ(text->property("color").value<QColor>(), named.value(QStringLiteral("ink")).light);
    EXPECT_EQ(pill->property("foreground").value<QColor>(), named.value(QStringLiteral("ink")).light);

    setAppearance(QStringLiteral("dark"));
    EXPECT_EQ(text->property("color").value<QColor>(), named.value(QStringLiteral("ink")).dark);
    EXPECT_EQ(pill->property("foreground").value<QColor>(), named.value(QStringLiteral("ink")).dark);
    // The words change with the scheme and are checked at once; the fill has a transition of its
    // own and needs the wait.
    spin(std::chrono::milliseconds(250));
    EXPECT_TRUE(near(fillOf(pill), alpha(named.value(QStringLiteral("primary")).dark, 0.09), 1));

    // following the desktop: its change restyles too; a forced scheme ignores it
    setAppearance(QStringLiteral("system"));
    EXPECT_EQ(text->property("color").value<QColor>(), named.value(QStringLiteral("ink")).light);
    // (the colours pass to the other scheme over a moment)
    const auto turnsTo = [&](QColor ink) { return waitUntil([&] { return text->property("color").value<QColor>() == ink; }); };
    desktop.setDark(true);
    EXPECT_TRUE(turnsTo(named.value(QStringLiteral("ink")).dark));
    desktop.setDark(false);
    EXPECT_TRUE(turnsTo(named.value(QStringLiteral("ink")).light));
    setAppearance(QStringLiteral("light"));
    // The desktop turns dark once more, but the light scheme is now forced and the ink has to
    // stay.
    desktop.setDark(true);
    EXPECT_EQ(text->property("color").value<QColor>(), named.value(QStringLiteral("ink")).light);
}

// The glass's tint and edge and a glass pill's outline pass to the other
// scheme with the theme's colours, over the same moment, not at once; a
// view held in the dark look stays dark meanwhile; with less motion wanted
// they change at once.
TEST_F(ComponentsTest, TheGlassTurnsWithTheSchemeAndAViewHeldDarkStaysDark)
{
    setAppearance(QStringLiteral("dark"));
    // The first panel and the pill follow the theme's lightness. The inner item sets only
    // interfaceClaire to false, and that has to outweigh the lightness set above it.
    auto *root = load(QStringLiteral(
        "Item { width: 400; height: 300\n"
        "  Environment.interfaceClaire: Theme.light\n"
        "  Environment.interfaceLightness: Theme.colors.lightness\n"
        "  LiquidPanel { objectName: \"followed\"; width: 200; height: 60 }\n"
        "  PillStyle { objectName: \"pill\"; y: 80; kind: PillStyle.Glass; contentItem: PillLabel { title: \"Verre\" } }\n"
        "  Item { y: 150; Environment.interfaceClaire: false\n"
        "    LiquidPanel { objectName: \"held\"; width: 200; height: 60 } } }"));
    ASSERT_TRUE(root);
    const auto tint = [&](const char *panel) {
        return child(child(root, QLatin1String(panel)), QStringLiteral("glassBack"))->childItems().first()->property("tint").value<QColor>();
    };
    const auto edge = [&](const char *panel) {
        return child(child(root, QLatin1String(panel)), QStringLiteral("edge"))->property("topColor").value<QColor>();
    };
    const auto outline = [&] { return child(root, QStringLiteral("outline"))->property("topColor").value<QColor>(); };
    struct Seen
    {
        QColor tint, edge, outline, held;
    };
    // Copies the colours as they are at this moment, so snapshots can be compared after the theme
    // has moved on. For the held panel only the edge is kept.
    const auto now = [&] { return Seen{tint("followed"), edge("followed"), outline(), edge("held")}; };
    const Seen dark = now();

    QList<Seen> seen;
    // Takes one snapshot each time the theme announces a change, which records the steps on the
    // way and not just the two ends.
    QObject::connect(theme->colors(), &ThemeColors::schemeChanged, root, [&] { seen.append(now()); });
    // Written straight to the standard settings; the very next check needs the edge to have its
    // dark value still.
    Defaults::standard().set(Appearance::settingKey, QStringLiteral("light"));
    EXPECT_EQ(edge("followed"), dark.edge) << "not a step at once";
    // A lightness of 1 marks the end of the passage to light. Only then is the light look recorded
    // for comparison.
    ASSERT_TRUE(waitUntil([&] { return theme->colors()->lightness() == 1; }));
    const Seen light = now();
    EXPECT_NE(light.tint, dark.tint);
    EXPECT_GT(light.edge.alphaF(), dark.edge.alphaF());
    EXPECT_GT(light.outline.alphaF(), dark.outline.alphaF());
    // Fewer than three snapshots would leave too little of the passage to look at.
    ASSERT_GE(seen.size(), 3);
    // somewhere on the way each is neither scheme's
    const auto between = [](double value, double a, double b) { return value > std::min(a, b) + 0.01 && value < std::max(a, b) - 0.01; };
    EXPECT_TRUE(std::any_of(seen.cbegin(), seen.cend(), [&](const Seen &s) { return between(s.tint.alphaF(), dark.tint.alphaF(), light.tint.alphaF()) || between(s.tint.redF(), dark.tint.redF(), light.tint.redF()); }));
    EXPECT_TRUE(std::any_of(seen.cbegin(), seen.cend(), [&](const Seen &s) { return between(s.edge.alphaF(), dark.edge.alphaF(), light.edge.alphaF()); }));
    EXPECT_TRUE(std::any_of(seen.cbegin(), seen.cend(), [&](const Seen &s) { return between(s.outline.alphaF(), dark.outline.alphaF(), light.outline.alphaF()); }));
    for (const Seen &s : std::as_const(seen))
        EXPECT_EQ(s.held, dark.edge) << "the panel held dark turned";

    // less motion: at once
    motion.setReduceMotion(true);
    Defaults::standard().set(Appearance::settingKey, QStringLiteral("dark"));
    // No wait comes before these checks: the dark colours recorded at the start must be back as
    // soon as the setting is written.
    EXPECT_EQ(edge("followed"), dark.edge);
    EXPECT_EQ(outline(), dark.outline);
    EXPECT_EQ(tint("followed"), dark.tint);
}

// A menu in its own window opens where asked when it fits on the screen's
// free area, on the other side of the point along an axis where it does
// not, and against the area's edge when neither side has the room.
TEST(PopupGrab, PlacesTheMenuInsideTheFreeArea)
{
    // The area ends at 1440 across and at 30 + 845 = 875 down. A menu may touch those limits but
    // not pass them.
    const QRect area(0, 30, 1440, 845); // a panel above, 875 px down
    const QSize menu(260, 120);
    struct Case
    {
        const char *name;
        // The point asked for; corner is the top-left the menu should get.
        QPoint at;
        QSize size;
        QPoint corner;
    };
    // From 1300 a 260 wide menu would end at 1560, so it opens leftwards at 1300 - 260 = 1040.
    // From 820 it would end at 940, so it goes up to 820 - 120 = 700. At (1180, 755) it ends
    // exactly on both limits and stays. An 800 high menu at 100 fits neither below nor above, so
    // it rests on the bottom at 875 - 800 = 75. One larger than the area starts at the area's
    // corner.
    const Case cases[] = {
        {"fits", {100, 200}, menu, {100, 200}},
        {"right edge: to the left", {1300, 200}, menu, {1040, 200}},
        {"bottom edge: above", {100, 820}, menu, {100, 700}},
        {"bottom-right corner: both", {1439, 874}, menu, {1179, 754}},
        {"exactly fits at the edge", {1180, 755}, menu, {1180, 755}},
        {"above the area: into it", {100, 10}, menu, {100, 30}},
        {"taller than the room either side", {100, 100}, {260, 800}, {100, 75}},
        {"larger than the area", {700, 400}, {2000, 1000}, {0, 30}},
    };
    for (const Case &c : cases) {
        // Adds the case's name to a failure, since all the cases share one check.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PopupGrab::placeIn(c.at, c.size, area), c.corner);
    }
}
