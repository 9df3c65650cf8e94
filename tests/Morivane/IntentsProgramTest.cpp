/*
 * Runs the built programs as child processes on a private session bus and checks their exit codes,
 * printed text and bus answers. The fixture sets up that bus and a French environment, which its
 * helpers hand to whatever they start: a long-lived first instance, or short runs that are waited
 * for and captured. Tests change the environment between starts, so the order of those changes and
 * of starting the first instance decides what a case proves. Owning the application's bus name
 * stands for being the running instance. A small X client listens beside them for
 * startup-notification messages.
 */
#include "TestEnvironment.h"

#include "Await.h"
#include "PrivateBus.h"
#include "TestFiles.h"
#include "XClient.h"
#include "Version.h"

#include <QDBusConnectionInterface>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// A client of the test display that hears the startup-notification messages
// sent to its root window, as a launcher does.
class StartupListener : public XClient
{
public:
    // When the connection failed, both atoms stay 0 and nothing is selected, so a test has to
    // check isConnected() before it relies on messages().
    StartupListener()
    {
        if (!isConnected())
            return;
        m_begin = atom("_NET_STARTUP_INFO_BEGIN");
        m_more = atom("_NET_STARTUP_INFO");
        // Startup-notification messages are sent to the root window under the property-change
        // mask, so this is the mask to select even though client messages are what is wanted.
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection(), root(), XCB_CW_EVENT_MASK, &mask);
        // xcb buffers requests; without the flush the selection could still sit in this process
        // while a program sends its message, which would then be lost.
        xcb_flush(connection());
    }

    // The whole messages received so far.
    QList<QByteArray> messages()
    {
        // Polling does not block: a call takes what has arrived and returns, so it can be repeated
        // inside a wait. A message cut between two calls is carried over in m_partial.
        while (auto *event = xcb_poll_for_event(connection())) {
            // The top bit of response_type marks an event made by a client's send request, as
            // these are; it is masked off before the type is compared.
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
                if (message->type == m_begin)
                    m_partial.clear();
                // A begin message drops any unfinished text, then its own bytes are added just as
                // those of a continuation are.
                if (message->type == m_begin || message->type == m_more) {
                    const char *data = reinterpret_cast<const char *>(message->data.data8);
                    // A client message holds 20 bytes, and a zero byte ends the text. "remove:
                    // ID=morivane-intent-1_TIME0" has 34 characters: the first event gives 20 and
                    // the text goes on, the second gives 14 and completes it. A text of exactly 20
                    // needs a further event of length 0 to end. strnlen keeps the read inside the
                    // event when there is no zero byte.
                    const auto length = qsizetype(strnlen(data, 20));
                    m_partial += QByteArray(data, length);
                    if (length < 20) {
                        m_done.append(m_partial);
                        m_partial.clear();
                    }
                }
            }
            // xcb hands over events allocated with malloc, so they go back through free, whatever
            // their type.
            std::free(event);
        }
        return m_done;
    }

private:
    xcb_atom_t m_begin = 0;
    xcb_atom_t m_more = 0;
    QByteArray m_partial;
    // Grows for the listener's whole life and is not emptied by reading, so a test that waits for
    // several messages needs a different id for each.
    QList<QByteArray> m_done;
};

// The build directory comes from the environment; when the variable is unset the path starts at
// the root and the program fails to start.
QString program()
{
    return qEnvironmentVariable("MORIVANE_BUILD_DIR") + QStringLiteral("/Morivane/morivane");
}

const QString kName = QString::fromLatin1(Morivane::kAppId);
// The object path is the bus name with its dots turned into slashes: a name a.b.C gives
// /a/b/C/Intents. replace() changes its string in place, hence the copy of the constant, which
// must be defined above this line to be initialized first.
const QString kIntentsPath = QLatin1Char('/') + QString(kName).replace(QLatin1Char('.'), QLatin1Char('/')) + QStringLiteral("/Intents");

// What a run left behind. The status stays -1, with both texts empty, when the program did not
// start or did not end in time; a crash also gives -1, but keeps its texts.
struct Finished
{
    int status = -1;
    QString out;
    QString err;
};

// The values of a reply busctl printed as JSON.
QJsonArray busReply(const Finished &finished)
{
    // busctl puts the reply's values in the "data" array, so a reply of one string is an array of
    // one element. Output that is not JSON gives an empty array, which fails the comparison
    // instead of stopping the test.
    return QJsonDocument::fromJson(finished.out.toUtf8()).object().value(QStringLiteral("data")).toArray();
}

// The programs of one test on a session bus of their own, in French.
class IntentsProgramTest : public ::testing::Test
{
protected:
    // The variables go into the environment given to the children, not into this process, so they
    // must be set before a start to count for it. The settings file likewise has to exist before a
    // program reads it.
    void SetUp() override
    {
        ASSERT_TRUE(bus.isRunning());
        control = bus.connect(QStringLiteral("control"));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("fr"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
        // a content server that is not there: the catalogue stays empty, and no test reaches out
        writeFile(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Morivane/Morivane.json"),
                  R"({"catalogBaseURL": "http://127.0.0.1:9/v2"})");
    }

    void TearDown() override
    {
        // A test may have ended the first instance itself, or not started one. One that outlasts
        // the ten seconds is killed when its QProcess is destroyed.
        if (first && first->state() != QProcess::NotRunning) {
            first->terminate();
            first->waitForFinished(10000);
        }
    }

    // The question goes to the bus daemon and not to the application, so it is answered even while
    // the owner of the name is stopped.
    bool nameOwned() { return control.interface()->isServiceRegistered(kName).value(); }

    // The first start: runs until the test ends.
    void startFirst()
    {
        // A fresh QProcess each time lets a test start a first instance again after the former one
        // has ended. The assertions below return from this helper alone: a caller that depends on
        // the start has to look at HasFatalFailure().
        first = std::make_unique<QProcess>();
        first->setProcessEnvironment(environment);
        first->setProcessChannelMode(QProcess::MergedChannels);
        first->start(program(), {});
        ASSERT_TRUE(first->waitForStarted());
        // A started process is not yet the running instance; a second program launched before the
        // name is taken could become the first itself.
        ASSERT_TRUE(waitUntil([&] { return nameOwned(); })) << firstLog().toStdString();
    }

    QString firstLog()
    {
        // readAll() empties the process's buffer, so the text is gathered here and a search sees
        // the whole log, however often it was read before. It also spans successive first
        // instances within one test.
        m_firstLog += QString::fromUtf8(first->readAll());
        return m_firstLog;
    }

    // Runs a program to its end with the environment as it stands at the call, and keeps its two
    // channels apart, since tests check which one an answer went to.
    Finished run(const QString &command, const QStringList &arguments, int timeoutMs = 20000)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(command, arguments);
        Finished finished;
        if (!process.waitForFinished(timeoutMs)) {
            // The second wait collects the killed process before its QProcess goes out of scope.
            process.kill();
            process.waitForFinished();
            return finished;
        }
        // An exit code means something after a normal exit only. Trimming removes the final line
        // break, so a one-line message contains no line break at all.
        finished.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        finished.out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        finished.err = QString::fromUtf8(process.readAllStandardError()).trimmed();
        return finished;
    }

    Finished intent(const QStringList &arguments) { return run(program(), QStringList{QStringLiteral("--intent")} + arguments); }

    // After the method, busctl expects a type signature and then the values: {"s", "m25"} passes
    // one string. The private address is given outright, so the call cannot land on the user's own
    // session bus.
    Finished busctl(const QString &method, const QStringList &arguments = {})
    {
        return run(QStringLiteral("busctl"), QStringList{QStringLiteral("--address=") + bus.address(), QStringLiteral("--json=short"), QStringLiteral("call"),
                                                         kName, kIntentsPath, kName + QStringLiteral(".Intents"), method}
                                                 + arguments);
    }

    // Declared before the first instance so that it is destroyed after it: the bus is still there
    // while that process is being killed.
    PrivateBus bus;
    // QDBusConnection has no default constructor; this unconnected one holds the place until
    // SetUp() opens the real connection.
    QDBusConnection control{QString()};
    // A copy of this process's variables. Changing it affects later starts, while programs already
    // running keep what they were given.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::unique_ptr<QProcess> first;

private:
    QString m_firstLog;
};

TEST_F(IntentsProgramTest, TheRunningInstanceAnswersEachIntentAlikeFromTheCommandLineAndOverTheBus)
{
    startFirst();
    // A well-formed identifier that matches no saved ambiance, so it passes the format check and
    // fails at the lookup; the malformed ones below fail earlier, with another message.
    const QString ambiance = QUuid::createUuid().toString(QUuid::WithoutBraces);
    struct Case
    {
        QStringList command;
        QString method;
        QStringList busArguments;
        bool done;          // answered as done, else as failed
        QString answer;     // from the command line
        QString busAnswer;  // then over the bus, after the command line's
    };
    // An empty catalogue, nothing posted, no sound to play, no saved ambiance.
    const QList<Case> cases = {
        {{"random-wallpaper"}, "RandomWallpaper", {}, false, "Le catalogue est vide.", "Le catalogue est vide."},
        {{"toggle-animation"}, "ToggleAnimation", {}, true, "Animation en pause.", "Animation relancée."},
        {{"bare-desktop"}, "ToggleBareDesktop", {}, true, "Icônes du bureau rétablies.", "Icônes du bureau rétablies."},
        {{"toggle-ambiance"}, "ToggleAmbiance", {}, true, "Ambiance en pause.", "Ambiance en pause."},
        {{"next-track"}, "NextTrack", {}, false, "Pas de musique.", "Pas de musique."},
        {{"sleep-timer", "m25"}, "SleepTimer", {"s", "m25"}, true, "L'ambiance s'arrêtera dans 25 min · Focus.",
         "L'ambiance s'arrêtera dans 25 min · Focus."},
        {{"sleep-timer", "off"}, "SleepTimer", {"s", "off"}, true, "Minuteur désactivé.", "Minuteur désactivé."},
        {{"play-ambiance", ambiance}, "PlaySavedAmbiance", {"s", ambiance}, false, "Cette ambiance n'existe plus.",
         "Cette ambiance n'existe plus."},
        // values are read as their choice before anything is asked of the services
        {{"sleep-timer", "25"}, "SleepTimer", {"s", "25"}, false, "Durée inconnue", "Durée inconnue"},
        {{"play-ambiance", "../ambiances.json"}, "PlaySavedAmbiance", {"s", "../ambiances.json"}, false,
         "Identifiant d'ambiance invalide.", "Identifiant d'ambiance invalide."},
        {{"play-ambiance", ambiance + "junk"}, "PlaySavedAmbiance", {"s", ambiance + "junk"}, false,
         "Identifiant d'ambiance invalide.", "Identifiant d'ambiance invalide."},
    };
    // The cases share one instance, so state carries over: the command line's toggle-animation
    // pauses, and the bus call just after it resumes, hence two different answers. Eleven cases by
    // two routes make the 22 "intention" lines counted at the end, so adding a case needs no
    // change there.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command.join(QLatin1Char(' ')).toStdString());
        const auto fromCommandLine = intent(c.command);
        const auto overBus = busctl(c.method, c.busArguments);
        if (c.done) {
            EXPECT_EQ(fromCommandLine.status, 0) << fromCommandLine.err.toStdString();
            EXPECT_EQ(fromCommandLine.out, c.answer);
            EXPECT_EQ(overBus.status, 0) << overBus.err.toStdString();
            EXPECT_EQ(busReply(overBus), QJsonArray{c.busAnswer}) << overBus.out.toStdString();
        } else {
            // A failed intent exits with 1 and leaves standard output empty. Its message is
            // compared by its beginning, so a case may give just the opening words, as "Durée
            // inconnue" does.
            EXPECT_EQ(fromCommandLine.status, 1);
            EXPECT_TRUE(fromCommandLine.err.startsWith(c.answer)) << fromCommandLine.err.toStdString();
            EXPECT_TRUE(fromCommandLine.out.isEmpty()) << fromCommandLine.out.toStdString();
            // busctl puts "Call failed: " before the error text it got from the application, so
            // the same words are looked for after that prefix.
            EXPECT_NE(overBus.status, 0);
            EXPECT_TRUE(overBus.err.startsWith(QStringLiteral("Call failed: ") + c.busAnswer)) << overBus.err.toStdString();
        }
    }
    // the first instance's own audio engine took the timer, then dropped it
    EXPECT_TRUE(waitUntil([&] { return firstLog().contains(QStringLiteral("minuteur : 25 min · Focus")); }))
        << firstLog().toStdString();
    EXPECT_TRUE(firstLog().contains(QStringLiteral("minuteur : Minuteur"))) << firstLog().toStdString();
    // a value of another type never reaches the intent
    EXPECT_NE(busctl(QStringLiteral("SleepTimer"), {QStringLiteral("u"), QStringLiteral("25")}).status, 0);
    // The method returns a single value, itself a list, so no saved ambiance reads as an empty
    // array inside the data array and not as an empty data array.
    const auto saved = busctl(QStringLiteral("SavedAmbiances"));
    EXPECT_EQ(saved.status, 0) << saved.err.toStdString();
    EXPECT_EQ(busReply(saved), QJsonArray{QJsonArray{}}) << saved.out.toStdString();

    EXPECT_EQ(first->state(), QProcess::Running);
    // each request that reached an intent, once (the listing and the mistyped call did not)
    EXPECT_TRUE(waitUntil([&] { return firstLog().count(QStringLiteral("intention ")) == 2 * cases.size(); }))
        << firstLog().toStdString();
}

TEST_F(IntentsProgramTest, RequestsToCorrectAreAnsweredByTheCommandLineAlone)
{
    // no instance runs, and none is started for these
    auto unknown = intent({QStringLiteral("bonjour")});
    // Status 2 marks a request that is wrong in itself, as opposed to 1 for an intent that was
    // understood and failed. The message lists the known actions, of which one is looked for.
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("next-wallpaper"))) << unknown.err.toStdString();
    auto extra = intent({QStringLiteral("next-track"), QStringLiteral("m25")});
    EXPECT_EQ(extra.status, 2);
    // Both actions are valid alone; it is the repeated option that is refused.
    auto two = intent({QStringLiteral("toggle-animation"), QStringLiteral("--intent"), QStringLiteral("bare-desktop")});
    EXPECT_EQ(two.status, 2);
    EXPECT_EQ(two.err, QStringLiteral("Une seule action à la fois."));
    // A missing value gets the choices on standard output, each with the raw word to type, while
    // the status still reports an error.
    auto noLength = intent({QStringLiteral("sleep-timer")});
    EXPECT_EQ(noLength.status, 2);
    for (const auto *raw : {"off", "m15", "m25", "m30", "m45", "h1", "h2"})
        EXPECT_TRUE(noLength.out.contains(QString::fromLatin1(raw))) << raw;
    EXPECT_TRUE(noLength.out.contains(QStringLiteral("25 min · Focus")));
    // Had one of the requests above started the application, its name would be on the bus by now.
    EXPECT_FALSE(nameOwned());

    const auto listed = run(program(), {QStringLiteral("--list-shortcuts")});
    EXPECT_EQ(listed.status, 0);
    const auto lines = listed.out.split(QLatin1Char('\n'));
    QStringList shortcuts;
    QHash<QString, int> phrases;
    // A line that is not indented opens a shortcut, and the indented ones below it are its
    // phrases, counted under that line's full text. An indented line before the first shortcut
    // would be ignored.
    for (const auto &line : lines) {
        if (!line.startsWith(QLatin1Char(' ')))
            shortcuts.append(line);
        else if (!shortcuts.isEmpty())
            ++phrases[shortcuts.last()];
    }
    // Fatal, because the lines below index the fourth entry. That entry has four phrases and the
    // seven others two, 18 in all.
    ASSERT_EQ(shortcuts.size(), 8) << listed.out.toStdString();
    EXPECT_EQ(shortcuts[3], QStringLiteral("Mode Œuvre — morivane --intent bare-desktop"));
    EXPECT_EQ(phrases.value(shortcuts[3]), 4);
    EXPECT_TRUE(lines.contains(QStringLiteral("    Masquer le bureau avec Morivane")));
    for (const auto &shortcut : shortcuts) {
        if (shortcut != shortcuts[3]) {
            EXPECT_EQ(phrases.value(shortcut), 2) << shortcut.toStdString();
        }
    }
}

TEST_F(IntentsProgramTest, WithNoDisplayTheProgramAnswersItsOptionsAndReachesTheRunningInstance)
{
    startFirst();
    // The first instance was started above with a display and keeps it; these removals touch the
    // later starts alone. QT_QPA_PLATFORM goes too, because a platform such as offscreen would let
    // Qt start without a display.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));

    auto finished = run(program(), {QStringLiteral("--version")});
    EXPECT_EQ(finished.status, 0) << finished.err.toStdString();
    EXPECT_TRUE(finished.out.startsWith(QStringLiteral("Morivane 1."))) << finished.out.toStdString();
    finished = run(program(), {QStringLiteral("--help")});
    EXPECT_EQ(finished.status, 0) << finished.err.toStdString();
    EXPECT_TRUE(finished.out.contains(QStringLiteral("--content-base"))) << finished.out.toStdString();
    finished = run(program(), {QStringLiteral("--list-shortcuts")});
    EXPECT_EQ(finished.status, 0) << finished.err.toStdString();
    // An intent needs no window of its own: the command reaches the running instance over the bus,
    // whose address is still in the environment.
    finished = intent({QStringLiteral("sleep-timer"), QStringLiteral("off")});
    EXPECT_EQ(finished.status, 0) << finished.err.toStdString();
    EXPECT_EQ(finished.out, QStringLiteral("Minuteur désactivé."));

    // a start that would show windows says in one line why it cannot
    finished = run(program(), {});
    EXPECT_EQ(finished.status, 1);
    // No line break in the trimmed text means one line at most, and the search for DISPLAY rules
    // out an empty one.
    EXPECT_EQ(finished.err.count(QLatin1Char('\n')), 0) << finished.err.toStdString();
    EXPECT_TRUE(finished.err.contains(QStringLiteral("DISPLAY"))) << finished.err.toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);

    // the widget and the screen saver alike
    const QString build = qEnvironmentVariable("MORIVANE_BUILD_DIR");
    // Each companion comes with arguments that ask it to draw, so that the last run gets past the
    // command line and fails for want of a display.
    for (const auto &[companion, start] :
         {std::pair{build + QStringLiteral("/MorivaneWidget/morivane-widget"), QStringList{QStringLiteral("--family"), QStringLiteral("small")}},
          std::pair{build + QStringLiteral("/Morivane/morivane-saver"), QStringList{QStringLiteral("-window")}}}) {
        SCOPED_TRACE(companion.toStdString());
        finished = run(companion, {QStringLiteral("--version")});
        EXPECT_EQ(finished.status, 0) << finished.err.toStdString();
        EXPECT_TRUE(finished.out.contains(QStringLiteral(" 1."))) << finished.out.toStdString();
        finished = run(companion, {QStringLiteral("--help")});
        EXPECT_EQ(finished.status, 0) << finished.err.toStdString();
        EXPECT_TRUE(finished.out.contains(QStringLiteral("--help"))) << finished.out.toStdString();
        finished = run(companion, start);
        EXPECT_EQ(finished.status, 1);
        EXPECT_EQ(finished.err.count(QLatin1Char('\n')), 0) << finished.err.toStdString();
        EXPECT_TRUE(finished.err.contains(QStringLiteral("DISPLAY"))) << finished.err.toStdString();
    }
}

// Each program's help, usage errors and answers in the session's language
// alone: ours and Qt's own words, and not one of the other language.
TEST_F(IntentsProgramTest, TheHelpTheUsageErrorsAndTheAnswersSpeakTheSessionsLanguage)
{
    // What one language must show. The texts are given in full and not looked up in the
    // translations, so a missing translation shows as a failure.
    struct Case
    {
        const char *language;
        const char *locale;
        QStringList help;       // in the application's --help
        QStringList notInHelp;  // the other language's words there
        QString usage;
        QString display;
        QStringList companionHelp; // in the widget's and the saver's --help
        QString widgetUsage;
        QString answer;         // the running instance's, to an intent
        QString handedOver;     // a later start's line
    };
    const QList<Case> cases = {
        {"en", "en_US.UTF-8",
         {"Usage:", "Options:", "Address of the content server for this session.", "[link]", "A morivane:// link to open.",
          "Displays help on commandline options."},
         {"lien", "Adresse", "Utilisation", "Affiche"},
         "Only one value is expected.", "Morivane needs a display",
         {"The widget’s size: small, medium or large.", "Draws in the saver host’s window."},
         "morivane-widget: --family small, medium or large", "Timer off.",
         "Morivane is already open: the arguments are passed on to it."},
        {"fr", "fr_FR.UTF-8",
         {"Utilisation :", "Options :", "Adresse du serveur de contenu pour cette session.", "[lien]",
          "Un lien morivane:// à ouvrir.", "Affiche l’aide sur les options de la ligne de commande."},
         {"link", "Address", "Usage:", "Displays"},
         "Une seule valeur est attendue.", "Morivane a besoin d'un affichage",
         {"La taille du widget : small, medium ou large.", "Dessine dans la fenêtre de l’hôte de l’économiseur."},
         "morivane-widget: --family small, medium ou large", "Minuteur désactivé.",
         "Morivane est déjà ouvert : les arguments lui sont transmis."},
    };
    const QString build = qEnvironmentVariable("MORIVANE_BUILD_DIR");
    const QString widget = build + QStringLiteral("/MorivaneWidget/morivane-widget");
    const QString saver = build + QStringLiteral("/Morivane/morivane-saver");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        // LC_ALL outranks LANG, so it is set as well: a value inherited from the surrounding
        // session would otherwise decide the language.
        environment.insert(QStringLiteral("LANGUAGE"), QString::fromLatin1(c.language));
        environment.insert(QStringLiteral("LANG"), QString::fromLatin1(c.locale));
        environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(c.locale));
        auto finished = run(program(), {QStringLiteral("--help")});
        EXPECT_EQ(finished.status, 0);
        for (const auto &text : c.help)
            EXPECT_TRUE(finished.out.contains(text)) << text.toStdString() << " in\n" << finished.out.toStdString();
        for (const auto &text : c.notInHelp)
            EXPECT_FALSE(finished.out.contains(text)) << text.toStdString() << " in\n" << finished.out.toStdString();
        // next-track followed by two words has one value too many, whatever the action, and is
        // answered without an instance running.
        finished = intent({QStringLiteral("next-track"), QStringLiteral("a"), QStringLiteral("b")});
        EXPECT_EQ(finished.status, 2);
        EXPECT_EQ(finished.err, c.usage);

        finished = run(widget, {QStringLiteral("--help")});
        EXPECT_TRUE(finished.out.contains(c.companionHelp[0])) << finished.out.toStdString();
        finished = run(saver, {QStringLiteral("--help")});
        EXPECT_TRUE(finished.out.contains(c.companionHelp[1])) << finished.out.toStdString();
        // With no arguments the widget lacks its size, which is a usage error and so exits with 2.
        finished = run(widget, {});
        EXPECT_EQ(finished.status, 2);
        EXPECT_EQ(finished.err, c.widgetUsage);

        auto noDisplay = environment;
        noDisplay.remove(QStringLiteral("DISPLAY"));
        noDisplay.remove(QStringLiteral("WAYLAND_DISPLAY"));
        noDisplay.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // run() reads the fixture's environment, so the one without a display is swapped in for a
        // single run and the full one swapped back. No fatal assertion may come between the two
        // swaps, or the rest would run without a display.
        std::swap(environment, noDisplay);
        finished = run(program(), {});
        std::swap(environment, noDisplay);
        EXPECT_EQ(finished.status, 1);
        EXPECT_TRUE(finished.err.startsWith(c.display)) << finished.err.toStdString();
        // This part has to precede startFirst(): with an instance running, the same start would
        // hand over its arguments instead of asking for a display.
        EXPECT_FALSE(nameOwned());

        // the running instance's answer, and a later start's line
        startFirst();
        // A fatal failure inside startFirst() does not leave this test by itself; without this
        // line the steps below would go on with no running instance.
        ASSERT_FALSE(HasFatalFailure());
        finished = intent({QStringLiteral("sleep-timer"), QStringLiteral("off")});
        EXPECT_EQ(finished.status, 0) << finished.err.toStdString();
        EXPECT_EQ(finished.out, c.answer);
        finished = run(program(), {});
        EXPECT_EQ(finished.status, 0) << finished.err.toStdString();
        // The line is looked for among the others, since a start may log more than this on
        // standard error.
        EXPECT_TRUE(finished.err.split(QLatin1Char('\n')).contains(c.handedOver)) << finished.err.toStdString();
        // The instance answers in the language it was started with, so the next round needs a new
        // one. Waiting for the name to be released keeps that round's display check from meeting
        // this instance.
        first->terminate();
        ASSERT_TRUE(first->waitForFinished(15000));
        ASSERT_TRUE(waitUntil([&] { return !nameOwned(); }));
    }
}

TEST_F(IntentsProgramTest, AStartThatShowsNoWindowEndsTheLaunchersStartupNotification)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no test display";
    StartupListener launcher;
    ASSERT_TRUE(launcher.isConnected());
    startFirst();
    // an intent, then a second start handed to the running one
    const QByteArray intentId = "morivane-intent-1_TIME0";
    // A launcher passes its notification id in this variable, and normally the first window ends
    // the notification. These starts show none, so the program itself has to send the "remove:"
    // message.
    environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QString::fromLatin1(intentId));
    const auto finished = intent({QStringLiteral("sleep-timer"), QStringLiteral("off")});
    EXPECT_EQ(finished.status, 0) << finished.err.toStdString();
    ASSERT_TRUE(waitUntil([&] { return launcher.messages().contains("remove: ID=" + intentId); }))
        << launcher.messages().join(" | ").constData();

    // The spaces test the quoting: in the message each one is preceded by a backslash, so the
    // expected text differs from the id set here. A new id also keeps the first message, still in
    // the listener's list, from satisfying this wait.
    const QByteArray secondId = "morivane second start_TIME0";
    environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QString::fromLatin1(secondId));
    const auto second = run(program(), {});
    EXPECT_EQ(second.status, 0) << second.err.toStdString();
    ASSERT_TRUE(waitUntil([&] { return launcher.messages().contains("remove: ID=morivane\\ second\\ start_TIME0"); }))
        << launcher.messages().join(" | ").constData();
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(IntentsProgramTest, ALaterStartHandsItsArgumentsToTheRunningInstanceAndLeavesAtOnce)
{
    startFirst();
    QElapsedTimer elapsed;
    elapsed.start();
    const auto plain = run(program(), {});
    EXPECT_EQ(plain.status, 0) << plain.err.toStdString();
    // The time covers the whole run, process start included, and is tighter than the 20 seconds
    // after which run() gives up.
    EXPECT_LT(elapsed.elapsed(), 5000);
    EXPECT_TRUE(waitUntil([&] { return firstLog().contains(QStringLiteral("second lancement : 0 argument(s)")); }))
        << firstLog().toStdString();

    // The count in the log leaves out the program's own name: the plain start gave 0, this one
    // gives 1.
    const auto withArguments = run(program(), {QStringLiteral("--login-item")});
    EXPECT_EQ(withArguments.status, 0) << withArguments.err.toStdString();
    EXPECT_TRUE(waitUntil([&] { return firstLog().contains(QStringLiteral("second lancement : 1 argument(s)")); }))
        << firstLog().toStdString();

    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_TRUE(nameOwned());
}

TEST_F(IntentsProgramTest, AStartWhileTheRunningInstanceGoesAwayRunsInItsPlace)
{
    startFirst();
    const uint firstPid = control.interface()->servicePid(kName).value();
    // Must hold before the signals below: a process id of 0 makes kill() signal the caller's whole
    // process group, this test included.
    ASSERT_GT(firstPid, 0u);
    // the running instance stops answering, as one busy quitting does
    ::kill(pid_t(firstPid), SIGSTOP);

    // run() would wait for the end, but this start has to be watched while it hangs and is
    // expected to stay, so it gets a process and a log of its own.
    QProcess second;
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(program(), {});
    ASSERT_TRUE(second.waitForStarted());
    QString secondLog;
    const auto readSecond = [&] {
        secondLog += QString::fromUtf8(second.readAll());
        return secondLog;
    };
    // Seeing this line first ensures that the second start found the stopped instance and chose to
    // hand over. Killing the first any earlier would just test an ordinary start.
    ASSERT_TRUE(waitUntil([&] { return readSecond().contains(QStringLiteral("les arguments lui sont transmis")); }))
        << secondLog.toStdString();
    // then it is gone, the arguments still untaken
    ::kill(pid_t(firstPid), SIGKILL);
    // SIGKILL ends even a stopped process. Its bus connection closes with it, which frees the name
    // for the second.
    first->waitForFinished(5000);

    // Comparing process ids shows that the waiting process itself took the name, not some further
    // instance.
    EXPECT_TRUE(waitUntil([&] { return control.interface()->servicePid(kName).value() == uint(second.processId()); }))
        << readSecond().toStdString();
    EXPECT_EQ(second.state(), QProcess::Running) << readSecond().toStdString();
    EXPECT_TRUE(waitUntil([&] { return readSecond().contains(QStringLiteral("ce lancement prend sa place")); }))
        << secondLog.toStdString();
    // The other outcome, giving up on an instance that does not answer, must not have been
    // reported on the way.
    EXPECT_FALSE(secondLog.contains(QStringLiteral("déjà ouvert mais ne répond pas"))) << secondLog.toStdString();
    // and it serves what the first did
    const auto answered = intent({QStringLiteral("toggle-ambiance")});
    EXPECT_EQ(answered.status, 0) << answered.err.toStdString();

    second.terminate();
    EXPECT_TRUE(second.waitForFinished(10000));
    // Exit code 0 after a terminate request shows an orderly quit; a process ended by the signal
    // itself would not exit normally.
    EXPECT_EQ(second.exitCode(), 0) << readSecond().toStdString();
}

TEST_F(IntentsProgramTest, TheCommandLineStartsTheApplicationWhenNoneRuns)
{
    ASSERT_FALSE(nameOwned());
    // run() returns when the command ends, so this also shows that the command does not stay for
    // as long as the application it started.
    const auto answered = intent({QStringLiteral("toggle-ambiance")});
    EXPECT_EQ(answered.status, 0) << answered.err.toStdString();
    EXPECT_EQ(answered.out, QStringLiteral("Ambiance en pause."));

    // the application it started stays, and is the running instance
    ASSERT_TRUE(nameOwned());
    // No QProcess here holds the started application and TearDown() knows nothing of it, so its id
    // is asked of the bus, both to compare it later and to end it.
    const uint pid = control.interface()->servicePid(kName).value();
    ASSERT_GT(pid, 0u);
    // nothing to skip to: the running instance says so and the command fails
    const auto second = intent({QStringLiteral("next-track")});
    EXPECT_NE(second.status, 0);
    EXPECT_TRUE(second.err.startsWith(QStringLiteral("Pas de musique."))) << second.err.toStdString();
    // The same id as before: the second intent was answered by the instance already there and
    // started no other.
    EXPECT_EQ(control.interface()->servicePid(kName).value(), pid);

    ::kill(pid_t(pid), SIGTERM);
    // The signal is merely sent above; the released name tells that the application has let go of
    // the bus before the fixture takes the bus down.
    EXPECT_TRUE(waitUntil([&] { return !nameOwned(); }));
}

} // namespace
