/*
 * Checks what the mixer keeps from one launch to the next: saved ambiances in a JSON file, the
 * chosen source and the draft in the settings. A test prepares that stored state, directly or
 * through a first mixer, then calls relaunch() and compares what the new mixer has read. The
 * settings and the files outlive each mixer, which is what makes a relaunch meaningful. The later
 * tests turn to stores that cannot be read or written, and follow the messages given through
 * onError and lastError.
 */
#include "MixerFixtures.h"

#include "Model/ReferenceDate.h"

#include <QDirIterator>

#include <gtest/gtest.h>

using namespace MixerFixtures;

namespace {

const QString kFeu = QStringLiteral("feu");

// The form in which a saved ambiance is named in the settings, as source or as a draft's origin:
// upper case, no braces. The table of stored words below shows that lower case is read too, while
// braces are not.
QString word(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Returned as an object so that a test can take a key out before writing it.
QJsonObject stored(const Ambiance &ambiance)
{
    return ambiance.toJson();
}

QByteArray array(const QJsonArray &items)
{
    return QJsonDocument(items).toJson();
}

// The files set aside beside `store`.
QStringList asides(const QString &store)
{
    // Gives bare file names, so a caller has to put the folder back in front to open one. A folder
    // that does not exist gives an empty list.
    const QFileInfo info(store);
    return QDir(info.absolutePath()).entryList({info.fileName() + QStringLiteral(".unreadable-*")}, QDir::Files);
}

class MixerPersistence : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h.sound(QStringLiteral("feu.wav"), QStringLiteral("0.2*sin(2*PI*330*t)"), 1.0);
        h.load({sound(kFeu)}, {track(QStringLiteral("j1"), QStringLiteral("jazz"))});
    }

    // A mixer as the next launch builds it, over the same settings and file.
    AudioMixer &relaunch(const QString &store = {})
    {
        // The old mixer goes before the new one is built, so the two never share the settings and
        // the file at the same time. References obtained from h.mixer or an earlier relaunch are
        // dead from here on; copy what is to be compared first.
        h.mixer.reset();
        h.mixer = std::make_unique<AudioMixer>(h.library, h.vault, h.defaults, h.clock, nullptr, true, store);
        return *h.mixer;
    }

    // Where the mixer keeps its file when it is given no store path.
    QString defaultStore() const
    {
        return TestEnvironment::path(QStringLiteral("home/.local/share/Morivane/ambiances.json"));
    }

    // The two differ in more than their name: a has a music style and b has none, and b was
    // created 60 s later.
    Ambiance a = Ambiance::make(QStringLiteral("A"), MusicStyle::jazz, {{kFeu, 0.5}}, start());
    Ambiance b = Ambiance::make(QStringLiteral("B"), std::nullopt, {{kFeu, 1}}, start().addSecs(60));
    Harness h;
};

TEST_F(MixerPersistence, FirstLaunchTakesTheDefaultsAndSavingCreatesTheFolder)
{
    auto &m = *h.mixer;
    EXPECT_EQ(m.store(), defaultStore());
    // Building the mixer must leave the disk alone; the folder appears only with the first save.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(defaultStore()).absolutePath()));
    EXPECT_TRUE(m.musicOn());
    EXPECT_EQ(m.musicVolume(), 0.5);
    EXPECT_TRUE(m.soundsOn());
    EXPECT_EQ(m.soundsVolume(), 0.7);
    EXPECT_TRUE(m.timerChime());
    EXPECT_EQ(m.source(), MixerSource::scene());
    EXPECT_EQ(m.draft(), std::nullopt);
    EXPECT_TRUE(m.saved().isEmpty());

    m.setSceneAmbiance(a);
    const auto made = m.saveCurrent(QStringLiteral("Première"));
    EXPECT_EQ(m.lastError(), std::nullopt);
    const auto file = QJsonDocument::fromJson(readFile(defaultStore())).array();
    ASSERT_EQ(file.size(), 1);
    EXPECT_EQ(*Ambiance::fromJson(file[0]), made);
    // There was no earlier file, so there was nothing to set aside.
    EXPECT_TRUE(asides(defaultStore()).isEmpty());
}

TEST_F(MixerPersistence, TheSourceAndTheDraftComeBackAtTheNextLaunch)
{
    auto &m = *h.mixer;
    m.setSceneAmbiance(a);
    const auto saved = m.saveCurrent(QStringLiteral("Gardée"));
    // Changing a saved ambiance does not touch it: the change goes into a draft that remembers the
    // saved one as its origin.
    m.setVolume(kFeu, 0.9);
    // A copy, because m does not survive the relaunch below.
    const auto draft = *m.draft();
    ASSERT_EQ(m.draftOrigin(), MixerSource::saved(saved.id));

    auto &next = relaunch();
    EXPECT_EQ(next.saved(), QList<Ambiance>{saved});
    EXPECT_EQ(next.draft(), draft);
    EXPECT_EQ(next.draftOrigin(), MixerSource::saved(saved.id));
    EXPECT_EQ(next.source(), MixerSource::draft());
    EXPECT_EQ(next.title(), QStringLiteral("Gardée"));
    // as a real launch reads them: from the settings file
    ASSERT_TRUE(h.defaults.sync());
    // A second Defaults over the same path shows that the values reached the disk and are not just
    // held in h.defaults.
    Defaults fromFile(h.defaults.filePath());
    const AudioMixer launched(h.library, h.vault, fromFile, h.clock, nullptr, true);
    EXPECT_EQ(launched.draft(), draft);
    EXPECT_EQ(launched.source(), MixerSource::draft());

    // the draft dropped is gone from the settings, the saved source stays
    next.update(saved);
    // The key itself must be gone, not left with an empty value.
    EXPECT_EQ(h.defaults.data(QStringLiteral("audio.draft")), std::nullopt);
    auto &third = relaunch();
    EXPECT_EQ(third.source(), MixerSource::saved(saved.id));
    EXPECT_EQ(third.draft(), std::nullopt);
    // The ambiance passed to update() still had 0.5, so 0.9 shows that the draft's content was
    // what got saved.
    EXPECT_EQ(third.saved()[0].volume(kFeu), 0.9);
}

TEST_F(MixerPersistence, StoredWordsThatNameNothingGiveTheScene)
{
    // Only a is in the file, so its id is the one word that can name a saved ambiance in the cases
    // below.
    writeFile(defaultStore(), array({stored(a)}));
    const auto draft = Ambiance::make(QStringLiteral("Brouillon"), std::nullopt, {{kFeu, 0.3}}, start());
    // The current form of a stored draft: the ambiance and the word for its origin, side by side.
    // One case stores the ambiance bare instead, and that must still be read, with the scene as
    // origin.
    const auto storedDraft = [&](const QString &origin) {
        return QJsonDocument(QJsonObject{{QStringLiteral("ambiance"), stored(draft)}, {QStringLiteral("origin"), origin}})
            .toJson();
    };
    struct Case
    {
        const char *name;
        // Variants, so that a case can store nothing or a value of the wrong type, such as the
        // number 42.
        QVariant source;
        QVariant draft;
        MixerSource expectedSource;
        // Kept apart from the source because a draft can be read back while another source is
        // selected.
        std::optional<Ambiance> expectedDraft;
        MixerSource expectedOrigin;
    };
    const auto savedA = MixerSource::saved(a.id);
    // A word that names nothing falls back to the scene without spoiling the rest. A draft whose
    // origin was deleted is still read, for example, and only its origin becomes the scene. The
    // draft has to be stored as bytes: the same JSON kept as text is ignored.
    const QList<Case> cases{
        {"nothing stored", {}, {}, MixerSource::scene(), std::nullopt, MixerSource::scene()},
        {"the draft without a draft", QStringLiteral("draft"), {}, MixerSource::scene(), std::nullopt, MixerSource::scene()},
        {"a saved ambiance", word(a.id), {}, savedA, std::nullopt, MixerSource::scene()},
        {"in lower case", word(a.id).toLower(), {}, savedA, std::nullopt, MixerSource::scene()},
        {"in braces", QStringLiteral("{%1}").arg(word(a.id)), {}, MixerSource::scene(), std::nullopt, MixerSource::scene()},
        {"one no longer saved", word(QUuid::createUuid()), {}, MixerSource::scene(), std::nullopt, MixerSource::scene()},
        {"not a text", 42, {}, MixerSource::scene(), std::nullopt, MixerSource::scene()},
        {"a draft made from A", QStringLiteral("draft"), storedDraft(word(a.id)), MixerSource::draft(), draft, savedA},
        {"a draft made from the scene", QStringLiteral("draft"), storedDraft(QStringLiteral("scene")), MixerSource::draft(), draft, MixerSource::scene()},
        {"a draft made from a draft", QStringLiteral("draft"), storedDraft(QStringLiteral("draft")), MixerSource::draft(), draft, MixerSource::scene()},
        {"a draft made from one deleted", word(a.id), storedDraft(word(QUuid::createUuid())), savedA, draft, MixerSource::scene()},
        {"the earlier bare draft", QStringLiteral("draft"), QJsonDocument(stored(draft)).toJson(), MixerSource::draft(), draft, MixerSource::scene()},
        {"a draft that does not read", QStringLiteral("draft"), QByteArray("{\"ambiance\": 3}"), MixerSource::scene(), std::nullopt, MixerSource::scene()},
        {"a draft stored as text", QStringLiteral("draft"), QString::fromUtf8(storedDraft(QStringLiteral("scene"))), MixerSource::scene(), std::nullopt, MixerSource::scene()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both keys are set on every turn, even to nothing, so that no case inherits from the one
        // before.
        h.defaults.set(QStringLiteral("audio.source"), c.source);
        h.defaults.set(QStringLiteral("audio.draft"), c.draft);
        auto &m = relaunch();
        EXPECT_EQ(m.source(), c.expectedSource);
        EXPECT_EQ(m.draft(), c.expectedDraft);
        EXPECT_EQ(m.draftOrigin(), c.expectedOrigin);
    }
}

TEST_F(MixerPersistence, EveryReadableAmbianceIsKeptAndTheRestSetAsideBeforeTheFirstSave)
{
    // content is what the file holds at launch, read what the mixer must get out of it, and
    // setAside whether the first save must keep a copy of the old file.
    struct Case
    {
        const char *name;
        QByteArray content;
        QList<Ambiance> read;
        bool setAside;
    };
    // An ambiance without its creation date does not read, while the rest of this one is in order.
    auto bad = stored(b);
    bad.remove(QStringLiteral("created"));
    // Elements are judged one by one, but only once the whole text parses. With a, a bad element
    // and b, both a and b are read; with the end cut off the list is no longer JSON, so even a,
    // which is complete, is not read. An empty list is a readable file and leaves nothing to set
    // aside.
    const QList<Case> cases{
        {"an empty list", "[]", {}, false},
        {"an object", "{}", {}, true},
        {"one bad element among three", array({stored(a), bad, stored(b)}), {a, b}, true},
        {"an element of another kind", array({stored(a), QStringLiteral("B")}), {a}, true},
        {"not JSON at all", "\x89PNG ceci n'est pas du JSON", {}, true},
        {"cut short", array({stored(a), stored(b)}).chopped(5), {}, true},
    };
    const auto store = TestEnvironment::path(QStringLiteral("ambiances/ambiances.json"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty folder, since a file set aside by the case before would
        // be counted again.
        QDir(QFileInfo(store).absolutePath()).removeRecursively();
        writeFile(store, c.content);
        auto &m = relaunch(store);
        EXPECT_EQ(m.saved(), c.read);
        // Loading reports nothing, even for a file it could not read; the message comes with the
        // first save.
        EXPECT_EQ(m.lastError(), std::nullopt);
        // nothing is touched until the first save
        EXPECT_EQ(readFile(store), c.content);
        EXPECT_TRUE(asides(store).isEmpty());

        QStringList told;
        m.onError = [&](const QString &text) { told << text; };
        m.setSceneAmbiance(a);
        m.setVolume(kFeu, 0.2);
        const auto made = m.saveCurrent(QStringLiteral("Nouvelle"));
        // What was read keeps its order and the new ambiance goes last: a, b, then the new one in
        // the third case.
        auto expected = c.read;
        expected << made;
        QList<Ambiance> written;
        for (const auto &item : QJsonDocument::fromJson(readFile(store)).array())
            written << *Ambiance::fromJson(item);
        EXPECT_EQ(written, expected);

        const auto kept = asides(store);
        if (!c.setAside) {
            EXPECT_TRUE(kept.isEmpty());
            EXPECT_TRUE(told.isEmpty());
            continue;
        }
        ASSERT_EQ(kept.size(), 1);
        const auto keptPath = QFileInfo(store).absolutePath() + QLatin1Char('/') + kept[0];
        // The copy holds the old file byte for byte, including the elements that were read, so
        // nothing in it is lost.
        EXPECT_EQ(readFile(keptPath), c.content);
        ASSERT_EQ(told.size(), 1);
        // The message has to give the full path, so that the user can find the file.
        EXPECT_TRUE(told[0].contains(keptPath)) << told[0].toStdString();
        EXPECT_EQ(m.lastError(), told[0]);

        // once set aside, later saves write the file alone
        m.rename(made.id, QStringLiteral("Renommée"));
        // The file on disk is now one the mixer wrote itself, so the rename neither makes a second
        // copy nor reports again.
        EXPECT_EQ(asides(store).size(), 1);
        EXPECT_EQ(told.size(), 1);
    }
}

TEST_F(MixerPersistence, AFileThatCannotBeWrittenKeepsTheChangeInMemoryAndSaysWhy)
{
    // the folder cannot be made: a file stands in its way
    const auto blocker = TestEnvironment::path(QStringLiteral("bloque"));
    // An ordinary file at this path means that no folder can be created below it.
    writeFile(blocker, "fichier");
    auto &m = relaunch(blocker + QStringLiteral("/Morivane/ambiances.json"));
    QStringList told;
    m.onError = [&](const QString &text) { told << text; };
    m.setSceneAmbiance(a);
    const auto made = m.saveCurrent(QStringLiteral("Gardée en mémoire"));
    // The failed write does not undo the save: the ambiance stays in the list and becomes the
    // source.
    EXPECT_EQ(m.saved(), QList<Ambiance>{made});
    EXPECT_EQ(m.source(), MixerSource::saved(made.id));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("Les ambiances n'ont pas pu être enregistrées : "))) << told[0].toStdString();
    EXPECT_EQ(readFile(blocker), "fichier");

    // a store that is a folder is not replaced by the atomic write either
    const auto folder = TestEnvironment::path(QStringLiteral("dossier.json"));
    QDir().mkpath(folder);
    auto &other = relaunch(folder);
    // The same list goes on collecting, so the count of 2 below stands for one more message from
    // this mixer.
    other.onError = [&](const QString &text) { told << text; };
    other.setSceneAmbiance(a);
    other.saveCurrent(QStringLiteral("X"));
    EXPECT_EQ(told.size(), 2);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

} // namespace
