/*
 * Checks the snapshot of the player's state that the application leaves for the widget as one JSON
 * file. The first tests cover the format: required keys, optional keys left out when absent, and
 * strict types that reject a document as a whole. The later ones save and load through the real
 * container, including when a link or a plain file stands in the way. Most of them start from one
 * fully filled snapshot and change a single thing, so a failure points at that change.
 */
#include "Shared/WidgetSnapshot.h"

#include "SharedTestFiles.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "Shared/SharedPaths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

// Has to stay in the namespace of WidgetSnapshot for GoogleTest to find it, which makes failed
// comparisons print as JSON.
static void PrintTo(const WidgetSnapshot &snapshot, std::ostream *out)
{
    *out << snapshot.encode().toStdString();
}

namespace {

using SharedTestFiles::objectOf;

QString containerFile(const QString &name)
{
    return SharedPaths::container() + QLatin1Char('/') + name;
}

// Sets every optional field, so that clearing any one of them is a real change. Some flags are
// false on purpose, to tell a present false from an absent value. The texts hold accents, quotes
// and a line break that need correct encoding and escaping, and the times have fractions that must
// survive. startedAt is updated less elapsed: 756123456.0004 - 73.25 = 756123382.7504.
WidgetSnapshot fullSnapshot()
{
    WidgetSnapshot s;
    s.pieceTitle = QStringLiteral("Aube sur le lac « Léman »");
    s.momentLine = QStringLiteral("Aube · Brume");
    s.musicTitle = QStringLiteral("Piano lent");
    s.soundsLine = QStringLiteral("Pluie, Vagues");
    s.ambianceTitle = QStringLiteral("Ambiance de la scène");
    s.sounds = {{QStringLiteral("pluie"), QStringLiteral("Pluie"), true},
                {QStringLiteral("vagues"), QStringLiteral("Vagues \"hautes\""), false},
                {QStringLiteral("K-cloche"), QStringLiteral("Cloche\n"), true}};
    s.activeSounds = {s.sounds[0], s.sounds[2]};
    s.elapsed = 73.25;
    s.duration = 241.5;
    s.isPlaying = true;
    s.musicOn = false;
    s.updated = SharedDate{756123456.0004};
    s.sourceLine = QStringLiteral("Ambiance enregistrée");
    s.startedAt = SharedDate{756123382.7504};
    s.timerEnds = SharedDate{756124956.125};
    s.timerRemaining = 1499.875;
    s.timerChoice = 25;
    s.canSkip = false;
    s.canGoBack = true;
    return s;
}

} // namespace

TEST(WidgetSnapshot, ANewSnapshotWritesOnlyItsSixRequiredKeys)
{
    const auto object = objectOf(WidgetSnapshot().encode());
    // QJsonObject returns its keys sorted, so the list here is alphabetical and not in the order
    // of writing.
    EXPECT_EQ(object.keys(), (QStringList{QStringLiteral("activeSounds"), QStringLiteral("duration"),
                                          QStringLiteral("elapsed"), QStringLiteral("isPlaying"),
                                          QStringLiteral("sounds"), QStringLiteral("updated")}));
    EXPECT_EQ(object.value(u"sounds").toArray().size(), 0);
    // The fallbacks differ from the expected values here and on the next line, so a missing or
    // mistyped key cannot pass for a correct default.
    EXPECT_EQ(object.value(u"elapsed").toDouble(-1), 0.0);
    EXPECT_EQ(object.value(u"isPlaying").toBool(true), false);
    EXPECT_EQ(object.value(u"updated").toDouble(), -63114076800.0);
}

TEST(WidgetSnapshot, EveryFieldRoundTripsAndAnAbsentOneLeavesNoKey)
{
    const auto full = fullSnapshot();
    EXPECT_EQ(WidgetSnapshot::decode(full.encode()), full);

    // each optional field in turn: absent, it has no key (and no null) and comes back absent
    const std::vector<std::pair<const char16_t *, std::function<void(WidgetSnapshot &)>>> optionals{
        {u"pieceTitle", [](WidgetSnapshot &s) { s.pieceTitle.reset(); }},
        {u"momentLine", [](WidgetSnapshot &s) { s.momentLine.reset(); }},
        {u"musicTitle", [](WidgetSnapshot &s) { s.musicTitle.reset(); }},
        {u"soundsLine", [](WidgetSnapshot &s) { s.soundsLine.reset(); }},
        {u"ambianceTitle", [](WidgetSnapshot &s) { s.ambianceTitle.reset(); }},
        {u"musicOn", [](WidgetSnapshot &s) { s.musicOn.reset(); }},
        {u"sourceLine", [](WidgetSnapshot &s) { s.sourceLine.reset(); }},
        {u"startedAt", [](WidgetSnapshot &s) { s.startedAt.reset(); }},
        {u"timerEnds", [](WidgetSnapshot &s) { s.timerEnds.reset(); }},
        {u"timerRemaining", [](WidgetSnapshot &s) { s.timerRemaining.reset(); }},
        {u"timerChoice", [](WidgetSnapshot &s) { s.timerChoice.reset(); }},
        {u"canSkip", [](WidgetSnapshot &s) { s.canSkip.reset(); }},
        {u"canGoBack", [](WidgetSnapshot &s) { s.canGoBack.reset(); }},
    };
    for (const auto &[key, clear] : optionals) {
        auto snapshot = full;
        clear(snapshot);
        EXPECT_NE(snapshot, full);
        const auto bytes = snapshot.encode();
        EXPECT_FALSE(objectOf(bytes).contains(QStringView(key))) << QString::fromUtf16(key).toStdString();
        // Searches the raw text, so no string in fullSnapshot may contain the word null.
        EXPECT_FALSE(bytes.contains("null"));
        EXPECT_EQ(WidgetSnapshot::decode(bytes), snapshot) << QString::fromUtf16(key).toStdString();
    }

    // through the real file
    ASSERT_EQ(full.save(), std::nullopt);
    EXPECT_EQ(WidgetSnapshot::load(), full);
    EXPECT_EQ(SharedTestFiles::mode(containerFile(QStringLiteral("widget.json"))), 0600u);
    EXPECT_EQ(SharedTestFiles::mode(SharedPaths::container()), 0700u);
    EXPECT_EQ(WidgetSnapshot::fileURL(), QUrl::fromLocalFile(containerFile(QStringLiteral("widget.json"))));
    EXPECT_EQ(WidgetSnapshot::thumbURL(), QUrl::fromLocalFile(containerFile(QStringLiteral("widget-thumb.jpg"))));
    EXPECT_EQ(WidgetSnapshot::Link::sound(), QUrl(QStringLiteral("morivane://sound")));
}

TEST(WidgetSnapshot, EqualityCountsEveryFieldIncludingTheSaveTime)
{
    const auto full = fullSnapshot();
    auto later = full;
    // Doubles of this size are about 0.0000001 apart, so the added 0.0001 is kept, and equality
    // must compare exactly, without a tolerance. Two saves of the same state at different times
    // are therefore unequal.
    later.updated.seconds += 0.0001;
    EXPECT_NE(later, full);
    auto item = full;
    // The second sound was off, so this reaches a flag nested inside the list.
    item.sounds[1].on = true;
    EXPECT_NE(item, full);
}

TEST(WidgetSnapshot, AWrongTypeAnywhereRejectsTheWholeDocument)
{
    const auto valid = objectOf(fullSnapshot().encode());
    // Makes a list of one valid sound with a single key changed. An undefined value removes the
    // key, while a null one is stored as null, so the two cases can be tested apart.
    const auto itemWith = [](const char16_t *key, QJsonValue value) {
        QJsonObject item{{QStringLiteral("id"), QStringLiteral("a")},
                         {QStringLiteral("title"), QStringLiteral("A")},
                         {QStringLiteral("on"), true}};
        if (value.isUndefined())
            item.remove(QStringView(key));
        else
            item.insert(QStringView(key), value);
        return QJsonArray{item};
    };
    // Undefined stands for a removed key. No type is converted: 1 is not true, "25" is not 25, and
    // 25.5 is not a timer choice. A fault inside one sound rejects the whole document, not just
    // that sound, and null is refused for a sound's title although it is allowed for optional
    // fields.
    const std::vector<std::pair<const char16_t *, QJsonValue>> changes{
        {u"updated", QJsonValue::Undefined},
        {u"sounds", QJsonValue::Undefined},
        {u"isPlaying", QJsonValue::Undefined},
        {u"elapsed", QStringLiteral("3")},
        {u"duration", true},
        {u"isPlaying", 1},
        {u"updated", QStringLiteral("2024-01-01")},
        {u"pieceTitle", 5},
        {u"musicOn", QStringLiteral("true")},
        {u"startedAt", QJsonArray{}},
        {u"timerChoice", 25.5},
        {u"timerChoice", QStringLiteral("25")},
        {u"canSkip", QStringLiteral("yes")},
        {u"sounds", QJsonObject{}},
        {u"activeSounds", QJsonArray{QStringLiteral("pluie")}},
        {u"sounds", itemWith(u"on", QJsonValue::Undefined)},
        {u"sounds", itemWith(u"id", 7)},
        {u"activeSounds", itemWith(u"title", QJsonValue::Null)},
        {u"activeSounds", itemWith(u"on", 0)},
    };
    for (const auto &[key, value] : changes) {
        // A fresh copy each time, so that each document has exactly one fault.
        auto object = valid;
        if (value.isUndefined())
            object.remove(QStringView(key));
        else
            object.insert(QStringView(key), value);
        EXPECT_EQ(WidgetSnapshot::decode(QJsonDocument(object).toJson()), std::nullopt)
            << QJsonDocument(object).toJson().toStdString();
    }
    // Valid JSON that is not an object is refused like broken or empty input.
    for (const QByteArray &notAnObject : {QByteArray("[]"), QByteArray("{"), QByteArray("12"), QByteArray()})
        EXPECT_EQ(WidgetSnapshot::decode(notAnObject), std::nullopt) << notAnObject.toStdString();
}

TEST(WidgetSnapshot, UnknownKeysAreIgnoredAndNullReadsAsAbsent)
{
    auto object = objectOf(fullSnapshot().encode());
    // Extra keys are added both at the top and inside a sound, so that a document with more fields
    // than this code knows still loads.
    object.insert(u"writtenByANewerVersion", QJsonObject{{QStringLiteral("x"), 1}});
    auto sounds = object.value(u"sounds").toArray();
    auto first = sounds[0].toObject();
    first.insert(u"volume", 0.5);
    // Qt's JSON accessors return copies, so the changed sound has to be put back into the list and
    // the list back into the object.
    sounds[0] = first;
    object.insert(u"sounds", sounds);
    object.insert(u"canSkip", QJsonValue::Null);
    object.insert(u"pieceTitle", QJsonValue::Null);

    auto expected = fullSnapshot();
    expected.canSkip.reset();
    expected.pieceTitle.reset();
    EXPECT_EQ(WidgetSnapshot::decode(QJsonDocument(object).toJson()), expected);
}

TEST(WidgetSnapshot, NumbersThatAreNotFiniteAreWrittenSafely)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    auto snapshot = fullSnapshot();
    // JSON cannot express NaN or infinity, so each kind of number field gets one, required and
    // optional alike.
    snapshot.elapsed = nan;
    snapshot.duration = -inf;
    snapshot.updated = SharedDate{inf};
    snapshot.timerRemaining = nan;
    snapshot.startedAt = SharedDate{nan};
    snapshot.timerEnds = SharedDate{inf};
    ASSERT_EQ(snapshot.save(), std::nullopt);

    // Required numbers become 0 and optional ones disappear. Every NaN has to be replaced here,
    // since NaN is not equal even to itself and the comparison could not succeed.
    auto expected = snapshot;
    expected.elapsed = 0;
    expected.duration = 0;
    expected.updated = SharedDate{0};
    expected.timerRemaining.reset();
    expected.startedAt.reset();
    expected.timerEnds.reset();
    EXPECT_EQ(WidgetSnapshot::load(), expected);

    // and the next write still goes through
    snapshot.pieceTitle = QStringLiteral("Suivante");
    ASSERT_EQ(snapshot.save(), std::nullopt);
    EXPECT_EQ(WidgetSnapshot::load()->pieceTitle, QStringLiteral("Suivante"));
}

TEST(WidgetSnapshot, AContainerThatCannotBeMadeFailsTheSaveClearlyAndWritesNothing)
{
    const auto blocker = TestEnvironment::path("blocker");
    SharedTestFiles::write(blocker, "a file where a folder should be");
    // A path below a plain file cannot be created by any user, root included, so this fails
    // reliably where removed permissions might not.
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker + QStringLiteral("/share")));
    // Compared again after the save, to show that a failed one leaves neither a folder nor a
    // temporary file behind.
    const auto before = SharedTestFiles::tree(TestEnvironment::folder());

    const auto error = fullSnapshot().save();
    ASSERT_TRUE(error);
    // The message must name the path, so that the reader can tell which location is at fault.
    EXPECT_TRUE(error->contains(blocker)) << error->toStdString();
    EXPECT_EQ(SharedTestFiles::tree(TestEnvironment::folder()), before);
    EXPECT_EQ(WidgetSnapshot::load(), std::nullopt);
}

TEST(WidgetSnapshot, ALinkInPlaceOfTheContainerOrTheFileIsNeverWrittenThrough)
{
    const auto elsewhere = TestEnvironment::path("elsewhere");
    QDir().mkpath(elsewhere);
    SharedTestFiles::write(elsewhere + QStringLiteral("/precious"), "keep");
    // Makes the parent alone, leaving the container's own name free for the link.
    QDir().mkpath(QFileInfo(SharedPaths::container()).absolutePath());

    // the container a link: refused, nothing lands in its target
    ASSERT_TRUE(QFile::link(elsewhere, SharedPaths::container()));
    // save returns an error text on failure, so a true result means the write was refused.
    EXPECT_TRUE(fullSnapshot().save());
    EXPECT_EQ(SharedTestFiles::tree(elsewhere).keys(), QStringList{elsewhere + QStringLiteral("/precious")});
    // Deletes the link itself and not the folder it leads to, so that a real container can take
    // its place.
    QFile::remove(SharedPaths::container());

    // the file a link: replaced by the new file, its target untouched
    ASSERT_EQ(SharedPaths::ensurePrivateFolder(SharedPaths::container()), std::nullopt);
    ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/precious"), containerFile(QStringLiteral("widget.json"))));
    // Unlike a linked container, a linked file does not stop the save: the new file takes over the
    // name, the link is gone and its old target keeps its content.
    ASSERT_EQ(fullSnapshot().save(), std::nullopt);
    EXPECT_EQ(SharedTestFiles::read(elsewhere + QStringLiteral("/precious")), "keep");
    EXPECT_FALSE(QFileInfo(containerFile(QStringLiteral("widget.json"))).isSymLink());
    EXPECT_EQ(WidgetSnapshot::load(), fullSnapshot());
}

TEST(WidgetSnapshot, AnUnreadableFileGivesNoSnapshotAndStaysAsItWas)
{
    // No file yet: absence and broken content give the same empty result.
    EXPECT_EQ(WidgetSnapshot::load(), std::nullopt);
    const auto file = containerFile(QStringLiteral("widget.json"));
    SharedTestFiles::write(file, "{\"sounds\": [");
    EXPECT_EQ(WidgetSnapshot::load(), std::nullopt);
    // Loading neither deletes nor repairs a broken file.
    EXPECT_EQ(SharedTestFiles::read(file), "{\"sounds\": [");
}
