/*
 * Checks the top menu's model directly against a GalleryState, with no window and no QML.
 * Influence runs both ways: picks and typed text change the state's page, query, search and
 * full-frame flags, while changes made to the state come back as the chosen item, an opened field
 * or an ended search. An open search field and a running search are separate things, and much of
 * what follows is about when one changes without the other.
 */
#include "UI/Shell/TopMenuModel.h"

#include "Foundation/AppLanguage.h"

#include <QLocale>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Destination = GalleryState::Destination;

// Starts each test with one screen, where the menu has no `screens` item, and with the model
// already tied to the state.
class TopMenuModelTest : public ::testing::Test
{
protected:
    TopMenuModelTest()
    {
        menu.setGallery(&gallery);
        menu.setScreenCount(1);
    }

    // Returns a list and not a single id, so that two items chosen at once would show up as a
    // failure.
    QStringList chosen() const
    {
        QStringList ids;
        for (const QVariant &item : menu.items()) {
            if (item.toMap().value(QStringLiteral("chosen")).toBool())
                ids.append(item.toMap().value(QStringLiteral("id")).toString());
        }
        return ids;
    }

    // Declared before the menu so that it is destroyed after it: the menu was given its address.
    GalleryState gallery;
    TopMenuModel menu;
};

} // namespace

TEST_F(TopMenuModelTest, ItemsFollowTheDisplaysAndTheSearch)
{
    EXPECT_EQ(menu.ids(), (QStringList{"home", "browse", "ambiance", "mine", "schedule", "divider", "search", "settings",
                                       "menu"}));
    // The page must survive the `screens` item coming and going, as the check after the count
    // returns to 1 shows.
    gallery.setDestination(Destination::schedule);
    menu.setScreenCount(2);
    EXPECT_EQ(menu.ids(), (QStringList{"home", "browse", "ambiance", "mine", "schedule", "screens", "divider", "search",
                                       "settings", "menu"}));
    EXPECT_EQ(menu.entry(QStringLiteral("screens")).value(QStringLiteral("title")), QStringLiteral("Mes écrans"));
    menu.setScreenCount(1);
    EXPECT_FALSE(menu.ids().contains(QStringLiteral("screens")));
    EXPECT_EQ(gallery.destination(), Destination::schedule);

    EXPECT_EQ(menu.entry(QStringLiteral("search")).value(QStringLiteral("kind")), QStringLiteral("icon"));
    EXPECT_EQ(menu.entry(QStringLiteral("search")).value(QStringLiteral("title")), QStringLiteral("Rechercher (Ctrl+F)"));
    menu.openSearch();
    EXPECT_EQ(menu.entry(QStringLiteral("search")).value(QStringLiteral("kind")), QStringLiteral("search"));
}

TEST_F(TopMenuModelTest, EnglishTitles)
{
    // The menu was made before the language changed, so its titles must follow the language and
    // not be fixed at construction. The default locale belongs to the whole process, hence the
    // titles are collected first and compared once French is back for the tests that expect it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    AppLanguage::updateTranslations();
    QStringList titles;
    for (const auto *id : {"home", "browse", "mine", "schedule", "search", "settings"})
        titles.append(menu.entry(QString::fromLatin1(id)).value(QStringLiteral("title")).toString());
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    AppLanguage::updateTranslations();
    EXPECT_EQ(titles, (QStringList{"Home", "Scenes", "My wallpapers", "Your day", "Search (Ctrl+F)", "Settings"}));
}

TEST_F(TopMenuModelTest, TheChosenItemFollowsThePageAndTheSearch)
{
    const QList<std::pair<Destination, QString>> cases = {
        {Destination::home, "home"},         {Destination::browse, "browse"}, {Destination::ambiance, "ambiance"},
        {Destination::mine, "mine"},         {Destination::schedule, "schedule"},
        {Destination::settings, "settings"}, {Destination::screens, ""},
    };
    // With one screen the `screens` page has no item, so nothing is chosen there. The empty id is
    // turned into an empty list, because a list holding one empty string would not match.
    for (const auto &[destination, id] : cases) {
        gallery.setDestination(destination);
        EXPECT_EQ(chosen(), id.isEmpty() ? QStringList() : QStringList{id}) << id.toStdString();
    }
    // during a search nothing is chosen
    gallery.setDestination(Destination::browse);
    // The page is still `browse`, yet its item loses the mark while the search runs.
    gallery.setSearching(true);
    EXPECT_EQ(chosen(), QStringList());
}

TEST_F(TopMenuModelTest, PickingLeavesTheScenePageAndFullFrameAndWritesThePage)
{
    gallery.setContemplation(true);
    menu.pick(QStringLiteral("ambiance"));
    EXPECT_EQ(gallery.destination(), Destination::ambiance);
    EXPECT_FALSE(gallery.contemplation());

    // "Scènes" during a search ends it; the field stays open
    menu.openSearch();
    menu.edit(QStringLiteral("lac"));
    ASSERT_TRUE(gallery.searching());
    // The page is `browse` before and after this pick, so ending the search cannot depend on the
    // destination changing.
    menu.pick(QStringLiteral("browse"));
    EXPECT_FALSE(gallery.searching());
    EXPECT_EQ(gallery.query(), QString());
    EXPECT_TRUE(menu.searchOpen());

    // the chosen tab again still leaves full-frame mode
    gallery.setContemplation(true);
    menu.pick(QStringLiteral("browse"));
    EXPECT_FALSE(gallery.contemplation());

    // the magnifier opens the field without leaving full-frame mode
    menu.clearSearch();
    gallery.setContemplation(true);
    QSignalSpy focus(&menu, &TopMenuModel::focusSearchField);
    menu.pick(QStringLiteral("search"));
    EXPECT_TRUE(menu.searchOpen());
    EXPECT_EQ(focus.count(), 1);
    EXPECT_TRUE(gallery.contemplation());

    menu.pick(QStringLiteral("settings"));
    EXPECT_EQ(gallery.destination(), Destination::settings);
    EXPECT_FALSE(gallery.contemplation());
}

// Spaces and tabs alone start no search and leave the page as it was, but they are still stored as
// the query. The first real character moves to `browse` and starts the search, and the text is
// kept as typed: " l" keeps its leading space.
TEST_F(TopMenuModelTest, TypingSearchesFromAnyPageButBlanksDoNot)
{
    gallery.setDestination(Destination::ambiance);
    menu.openSearch();
    menu.edit(QStringLiteral("  \t"));
    EXPECT_EQ(gallery.destination(), Destination::ambiance);
    EXPECT_FALSE(gallery.searching());
    EXPECT_EQ(gallery.query(), QStringLiteral("  \t"));
    menu.edit(QStringLiteral(" l"));
    EXPECT_EQ(gallery.destination(), Destination::browse);
    EXPECT_TRUE(gallery.searching());
    EXPECT_EQ(gallery.query(), QStringLiteral(" l"));
    // a line break is text
    menu.edit(QStringLiteral("\n"));
    EXPECT_TRUE(gallery.searching());

    // Escape ends the search and closes the field
    menu.clearSearch();
    EXPECT_FALSE(gallery.searching());
    EXPECT_EQ(gallery.query(), QString());
    EXPECT_FALSE(menu.searchOpen());

    // losing focus closes an empty field only
    menu.openSearch();
    menu.edit(QStringLiteral("neige"));
    menu.searchFocusLost();
    EXPECT_TRUE(menu.searchOpen());
    menu.edit(QString());
    // The field is empty by now, so the same loss of focus that left "neige" open closes it.
    menu.searchFocusLost();
    EXPECT_FALSE(menu.searchOpen());
}

// `focusSearch` is a request and not a state: the menu opens the field, emits focusSearchField and
// puts the flag back to false. That reset is what lets the same request be made a second time.
TEST_F(TopMenuModelTest, TheRoutersFocusRequestOpensTheFieldAndIsConsumed)
{
    QSignalSpy focus(&menu, &TopMenuModel::focusSearchField);
    gallery.setFocusSearch(true);
    EXPECT_TRUE(menu.searchOpen());
    EXPECT_FALSE(gallery.focusSearch());
    EXPECT_EQ(focus.count(), 1);
    // already open: focus again
    gallery.setFocusSearch(true);
    EXPECT_TRUE(menu.searchOpen());
    EXPECT_EQ(focus.count(), 2);
    EXPECT_FALSE(gallery.focusSearch());
}

TEST_F(TopMenuModelTest, APageThatEmptiesTheTextEndsTheSearchButLeavesTheFieldOpen)
{
    menu.openSearch();
    menu.edit(QStringLiteral("lac"));
    ASSERT_TRUE(gallery.searching());
    // The text is changed on the state here and not through edit(), so the menu has to notice it
    // from outside. A blank is enough to end the search.
    gallery.setQuery(QStringLiteral(" "));
    EXPECT_FALSE(gallery.searching());
    EXPECT_TRUE(menu.searchOpen());
    // with the field closed, the text alone does not decide
    menu.clearSearch();
    // A search set on the state while the field is closed is not the menu's to end, even though
    // the query is empty.
    gallery.setSearching(true);
    gallery.setQuery(QString());
    EXPECT_TRUE(gallery.searching());
}
