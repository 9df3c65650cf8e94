/*
 * Compares the list of shortcuts with a fixed table, then with the desktop entry produced by the
 * build, so the two cannot drift apart unnoticed. The entry is read into groups of keys, and each
 * shortcut leads through its command name to one action group. Titles and phrases come from the
 * shortcut list itself, while the English names are written out in the test. The second test needs
 * the build directory in the environment and the desktop-file-validate tool.
 */
#include "App/MorivaneShortcuts.h"
#include "Shared/SystemSymbols.h"
#include "Version.h"

#include "QtPrinters.h"
#include "TestFiles.h"

#include <QHash>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The keys of one group of a desktop entry ("Desktop Entry", "Desktop Action x").
using Group = QHash<QString, QString>;

// Reads just enough of the format for these tests: a line in brackets opens a group and later
// "key=value" lines go into it. Lines before the first group or without a key are skipped, and a
// repeated key keeps its last value. A file read as empty gives no groups, so the lookups that
// follow yield empty strings.
QHash<QString, Group> readDesktopEntry(const QString &path)
{
    QHash<QString, Group> groups;
    QString current;
    for (const auto &line : QString::fromUtf8(readFile(path)).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2);
            continue;
        }
        // Splits at the first equals sign, so a value may contain others. Position 0 would mean an
        // empty key and is refused.
        const auto equals = line.indexOf(QLatin1Char('='));
        if (!current.isEmpty() && equals > 0)
            groups[current].insert(line.left(equals), line.mid(equals + 1));
    }
    return groups;
}

QString desktopEntryPath()
{
    // If the variable is not set it reads as an empty string, and the path then starts at
    // "/packaging/".
    return qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/packaging/")
           + QString::fromLatin1(Morivane::kAppId) + QStringLiteral(".desktop");
}

} // namespace

TEST(MorivaneShortcuts, EightShortcutsInOrderWithTheirTitlesSymbolsAndPhrases)
{
    struct Expected
    {
        Intent intent;
        QString title;
        QString symbol;
        QStringList phrases;
    };
    // Each phrase ends with the application's name: m("Next track in ") gives "Next track in
    // Morivane".
    const auto m = [](const char *text) { return QString::fromUtf8(text) + QStringLiteral("Morivane"); };
    const QList<Expected> expected = {
        {Intent::NextWallpaper, "Fond suivant", "arrow.right", {m("Fond suivant avec "), m("Next wallpaper in ")}},
        {Intent::RandomWallpaper, "Au hasard", "shuffle", {m("Fond au hasard avec "), m("Random wallpaper in ")}},
        {Intent::ToggleLoop, "Animation", "pause.circle", {m("Pause de l'animation dans "), m("Pause animation in ")}},
        {Intent::ToggleBareDesktop, "Mode Œuvre", "sparkles.rectangle.stack",
         {m("Mode Œuvre dans "), m("Masquer le bureau avec "), m("Artwork Mode in "), m("Hide desktop icons with ")}},
        {Intent::ToggleSound, "Ambiance", "speaker.wave.2", {m("Lance l'ambiance de "), m("Play ambiance in ")}},
        {Intent::SleepTimer, "Minuteur", "moon.zzz", {m("Minuteur de veille dans "), m("Sleep timer in ")}},
        {Intent::PlaySavedAmbiance, "Mes ambiances", "music.note.list",
         {m("Lance une ambiance enregistrée dans "), m("Play a saved ambiance in ")}},
        {Intent::NextMusic, "Suivant", "forward.end", {m("Morceau suivant dans "), m("Next track in ")}},
    };
    const auto shortcuts = MorivaneShortcuts::appShortcuts();
    // Stops the test on a different count, because the loop indexes both lists with the same i.
    ASSERT_EQ(shortcuts.size(), expected.size());
    for (qsizetype i = 0; i < shortcuts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shortcuts[i].intent, expected[i].intent);
        EXPECT_EQ(shortcuts[i].shortTitle, expected[i].title);
        EXPECT_EQ(shortcuts[i].systemImageName, expected[i].symbol);
        EXPECT_EQ(shortcuts[i].phrases, expected[i].phrases);
        // the symbol is drawn, not the missing-symbol mark
        EXPECT_TRUE(SystemSymbols::materialIcons().contains(shortcuts[i].systemImageName));
    }
}

TEST(MorivaneShortcuts, TheDesktopEntryValidatesAndOffersEachShortcutAsAnActionWithItsPhrasesAsKeywords)
{
    const auto path = desktopEntryPath();
    QProcess validate;
    // Joins the validator's error output to its normal output, so the failure message below shows
    // whatever it wrote.
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(QStringLiteral("desktop-file-validate"), {path});
    // Also false when the tool cannot be started, or after ten seconds; the exit code would mean
    // nothing then.
    ASSERT_TRUE(validate.waitForFinished(10000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().constData();

    const auto groups = readDesktopEntry(path);
    const auto entry = groups.value(QStringLiteral("Desktop Entry"));
    const auto shortcuts = MorivaneShortcuts::appShortcuts();
    QStringList actions;
    // The actions must come in the order of the shortcut list, as the joined string is compared
    // whole.
    for (const auto &shortcut : shortcuts)
        actions.append(Intents::commandName(shortcut.intent));
    // then the tray panel, for desktops that show no tray
    EXPECT_EQ(entry.value(QStringLiteral("Actions")), actions.join(QLatin1Char(';')) + QStringLiteral(";panel;"));
    EXPECT_EQ(groups.value(QStringLiteral("Desktop Action panel")).value(QStringLiteral("Exec")), QStringLiteral("morivane --panel"));
    EXPECT_EQ(groups.value(QStringLiteral("Desktop Action panel")).value(QStringLiteral("Name[fr]")),
              QStringLiteral("Ouvrir le panneau"));
    // "morivane:" links open in the running Morivane
    EXPECT_EQ(entry.value(QStringLiteral("Exec")), QStringLiteral("morivane %u"));
    EXPECT_EQ(entry.value(QStringLiteral("MimeType")), QStringLiteral("x-scheme-handler/morivane;"));

    // Keyed by the French short title, which is the one a shortcut carries. A new shortcut needs a
    // line here, or the expected English name is empty.
    const QHash<QString, QString> english = {
        {"Fond suivant", "Next wallpaper"}, {"Au hasard", "Random"},  {"Animation", "Animation"},
        {"Mode Œuvre", "Artwork Mode"},     {"Ambiance", "Ambiance"}, {"Minuteur", "Sleep timer"},
        {"Mes ambiances", "My ambiances"},  {"Suivant", "Next"},
    };
    // The phrases of both languages are expected in both lists, so a search in either language
    // finds the application whatever the session's language.
    const auto keywords = entry.value(QStringLiteral("Keywords")).split(QLatin1Char(';'));
    const auto frenchKeywords = entry.value(QStringLiteral("Keywords[fr]")).split(QLatin1Char(';'));
    for (const auto &shortcut : shortcuts) {
        const auto name = Intents::commandName(shortcut.intent);
        SCOPED_TRACE(name.toStdString());
        // Stops here when the action is missing, instead of failing on each of its keys in turn.
        ASSERT_TRUE(groups.contains(QStringLiteral("Desktop Action ") + name));
        const auto action = groups.value(QStringLiteral("Desktop Action ") + name);
        // an action that needs a choice opens the page where it is made: a
        // launcher shows no terminal to list the choices in
        const bool needsChoice = name == QLatin1String("sleep-timer") || name == QLatin1String("play-ambiance");
        EXPECT_EQ(action.value(QStringLiteral("Exec")),
                  needsChoice ? QStringLiteral("morivane --page ambiance") : QStringLiteral("morivane --intent ") + name);
        // The French name is the shortcut's title; the key without a language holds the English
        // one, which other languages fall back to.
        EXPECT_EQ(action.value(QStringLiteral("Name[fr]")), shortcut.shortTitle);
        EXPECT_EQ(action.value(QStringLiteral("Name")), english.value(shortcut.shortTitle));
        for (const auto &phrase : shortcut.phrases) {
            EXPECT_TRUE(keywords.contains(phrase)) << phrase.toStdString();
            EXPECT_TRUE(frenchKeywords.contains(phrase)) << phrase.toStdString();
        }
    }
}
