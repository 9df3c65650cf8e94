/*
 * Checks how catalogue JSON turns into sounds and music tracks: which title wins, which kind,
 * interval and style an entry gets, and how the resulting values compare and hash. The helpers
 * splice a JSON fragment into a minimal entry, wrap that in a catalogue, decode it and convert the
 * first entry with a fixed local URL, so a case spells out little beyond the fields it is about.
 * Other checks call MusicStyles directly or build the values by hand. The tests share no state and
 * can run in any order.
 */
#include "Model/AudioCatalog.h"
#include "Model/MusicStyle.h"

#include "QtPrinters.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// A failed decode is recorded with its error and the JSON, but does not stop the test: an empty
// Root comes back, so callers check the size before they index into it.
AudioCatalog::Root decodeOk(const QByteArray &json, const QString &language = QStringLiteral("fr"))
{
    auto root = AudioCatalog::decode(json, language);
    EXPECT_TRUE(root) << root.error().toStdString() << "\n" << json.toStdString();
    return root ? std::move(root).value() : AudioCatalog::Root();
}

// Both arguments are raw JSON text and must be whole arrays, brackets included.
QByteArray file(const QByteArray &sounds, const QByteArray &music = "[]")
{
    return R"({"version": 1, "sounds": )" + sounds + R"(, "music": )" + music + "}";
}

// The fragment lands just before the closing brace, so it must be empty or start with a comma.
// Title and kind are left out here; each case supplies its own.
QByteArray soundEntry(const QByteArray &extra)
{
    return R"({"id": "s", "file": "s.m4a", "bytes": 10, "sha256": "ab", "seconds": 3)" + extra + "}";
}

// The title is a plain string here, not an object keyed by language as in the sound cases. The id
// is pasted between quotes without escaping.
QByteArray trackEntry(const QByteArray &id, const QByteArray &extra)
{
    return R"({"id": ")" + id + R"(", "title": "Titre", "file": "t.m4a", "bytes": 10, "sha256": "ab", "seconds": 60)"
           + extra + "}";
}

// The language goes in twice, to the decoding and to the conversion, and both must agree for the
// title checks to mean anything.
Sound soundOf(const QByteArray &extra, const QString &language = QStringLiteral("fr"))
{
    const auto root = decodeOk(file("[" + soundEntry(extra) + "]"), language);
    return root.sounds.isEmpty() ? Sound() : root.sounds[0].sound(QUrl::fromLocalFile(QStringLiteral("/s.m4a")), language);
}

// Here the language matters only while decoding: track() takes none, as the decoded entry already
// holds its title as one string.
MusicTrack trackOf(const QByteArray &id, const QByteArray &extra, const QString &language = QStringLiteral("fr"))
{
    const auto root = decodeOk(file("[]", "[" + trackEntry(id, extra) + "]"), language);
    return root.music.isEmpty() ? MusicTrack() : root.music[0].track(QUrl::fromLocalFile(QStringLiteral("/t.m4a")));
}

} // namespace

TEST(SoundModel, ASoundTakesItsTitleInTheLanguageThenEnglishThenFrenchThenItsId)
{
    EXPECT_EQ(soundOf(R"(, "title": {"en": "Rain"}, "kind": "loop")").title, QStringLiteral("Rain"));
    EXPECT_EQ(soundOf(R"(, "title": {"fr": "Pluie", "en": "Rain"}, "kind": "loop")").title, QStringLiteral("Pluie"));
    // English is asked for but missing, so French wins over German.
    EXPECT_EQ(soundOf(R"(, "title": {"fr": "Pluie", "de": "Regen"}, "kind": "loop")", QStringLiteral("en")).title,
              QStringLiteral("Pluie"));
    // German is neither the language asked for nor one of the two fallbacks, so the title is "s",
    // the id that soundEntry writes.
    EXPECT_EQ(soundOf(R"(, "title": {"de": "Regen"}, "kind": "loop")").title, QStringLiteral("s"));
}

TEST(SoundModel, KindAndIntervalFollowTheEntryRules)
{
    EXPECT_EQ(soundOf(R"(, "title": {}, "kind": "event")").kind, Sound::Kind::event);
    // Kinds match by exact case, and a word that is not recognised gives a loop instead of an
    // error.
    EXPECT_EQ(soundOf(R"(, "title": {}, "kind": "Event")").kind, Sound::Kind::loop);
    EXPECT_EQ(soundOf(R"(, "title": {}, "kind": "pluie")").kind, Sound::Kind::loop);
    EXPECT_FALSE(soundOf(R"(, "title": {}, "kind": "loop")").sceneOnly);
    EXPECT_TRUE(soundOf(R"(, "title": {}, "kind": "loop", "scene": true)").sceneOnly);

    using Interval = Sound::Interval;
    // A negative lower bound is raised to 0, and an upper bound below the lower one is raised to
    // meet it, so [50, 20] gives 50 to 50. Anything but exactly two numbers leaves the sound
    // without an interval, and the entry still decodes.
    const std::pair<const char *, std::optional<Interval>> cases[] = {
        {"[-5, 10]", Interval{0, 10}},
        {"[50, 20]", Interval{50, 50}},
        {"[2.5, 7]", Interval{2.5, 7}},
        {"[1]", std::nullopt},
        {"[1, 2, 3]", std::nullopt},
        {"[]", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto &[json, interval] : cases) {
        const auto sound = soundOf(R"(, "title": {}, "kind": "event", "interval": )" + QByteArray(json));
        EXPECT_EQ(sound.interval, interval) << json;
    }
}

TEST(SoundModel, ATrackWithoutAFamilyWordGetsOneFromItsIdThenItsMoods)
{
    // A known style word beats the moods (t6), while an unknown one counts as absent, so t7 falls
    // through to its mood. With several hints, "piano" wins over "calme" in the first id and
    // "jazz" over "lofi" in the third. With no hint at all, as in t4, the result is lofi.
    const std::tuple<const char *, const char *, MusicStyle> cases[] = {
        {"calme-piano-1", "", MusicStyle::piano},
        {"cafe-du-coin", "", MusicStyle::lofi},
        {"lofi-jazz", "", MusicStyle::jazz},
        {"violon-doux", "", MusicStyle::cordes},
        {"t1", R"(, "moods": ["calme", "nuit"])", MusicStyle::synthwave},
        {"t2", R"(, "moods": ["voyage"])", MusicStyle::synthwave},
        {"t3", R"(, "moods": ["calme"])", MusicStyle::ambient},
        {"t4", "", MusicStyle::lofi},
        {"t5", R"(, "style": "epique")", MusicStyle::orchestral},
        {"t6", R"(, "style": "jazz", "moods": ["nuit"])", MusicStyle::jazz},
        {"t7", R"(, "style": "baroque", "moods": ["calme"])", MusicStyle::ambient},
        {"piano-8", R"(, "style": "Jazz")", MusicStyle::piano}, // words are case-sensitive
    };
    for (const auto &[id, extra, style] : cases)
        EXPECT_EQ(trackOf(id, extra).style, style) << id << extra;

    EXPECT_EQ(MusicStyles::fromLegacy({}, u"calme-piano"), MusicStyle::piano);
    // The moods are in the opposite order to t1 above and the result is the same: "nuit" beats
    // "calme" wherever it stands in the list.
    EXPECT_EQ(MusicStyles::fromLegacy({QStringLiteral("nuit"), QStringLiteral("calme")}, u"x"), MusicStyle::synthwave);
    EXPECT_EQ(MusicStyles::fromLegacy({QStringLiteral("calme")}, u"x"), MusicStyle::ambient);
    EXPECT_EQ(MusicStyles::fromLegacy({}, u"x"), MusicStyle::lofi);
}

TEST(SoundModel, APlainTrackTitleIsFrenchAndStaysUnderEnglish)
{
    EXPECT_EQ(trackOf("t", "", QStringLiteral("en")).title, QStringLiteral("Titre"));
    // An empty title object falls back to the id, but a track titled only in German keeps that
    // title under English, where a sound would show its id.
    const auto root = decodeOk(file("[]", R"([{"id": "t", "title": {}, "file": "t.m4a", "bytes": 1, "sha256": "", "seconds": 1},
                                            {"id": "u", "title": {"de": "Nacht"}, "file": "u.m4a", "bytes": 1, "sha256": "", "seconds": 1}])"),
                               QStringLiteral("en"));
    // Fatal on purpose: after a failed decode the list is empty and the indexing below would be
    // out of range.
    ASSERT_EQ(root.music.size(), 2);
    EXPECT_EQ(root.music[0].title, QStringLiteral("t"));
    EXPECT_EQ(root.music[1].title, QStringLiteral("Nacht"));
}

TEST(SoundModel, FamilyWordsReadOlderWordsAndWriteTheirOwn)
{
    EXPECT_EQ(MusicStyles::named(u"violon"), MusicStyle::cordes);
    // An older word is not kept: once read as a style, it is written back as the current word.
    EXPECT_EQ(toRaw(*MusicStyles::named(u"violon")), QStringLiteral("cordes"));
    EXPECT_EQ(MusicStyles::named(u"calme"), MusicStyle::ambient);
    // Only named() knows the older words; fromRaw() accepts just the words that toRaw() writes.
    EXPECT_EQ(fromRaw<MusicStyle>(u"calme"), std::nullopt);
    EXPECT_EQ(MusicStyles::named(u"Lofi"), std::nullopt);
    const auto unknown = MusicStyles::read(QStringLiteral("baroque"));
    EXPECT_FALSE(unknown);
    EXPECT_EQ(unknown.error(), QStringLiteral("famille inconnue : baroque"));

    const std::pair<std::optional<QString>, MusicStyle> categories[] = {
        {std::nullopt, MusicStyle::ambient},         {QStringLiteral("japon"), MusicStyle::japon},
        {QStringLiteral("villes"), MusicStyle::jazz}, {QStringLiteral("cotes"), MusicStyle::synthwave},
        {QStringLiteral("anime"), MusicStyle::synthwave}, {QStringLiteral("cosy"), MusicStyle::lofi},
        {QStringLiteral("abstrait"), MusicStyle::lofi}, {QStringLiteral("forets"), MusicStyle::ambient},
        {QStringLiteral("mes-fonds"), MusicStyle::ambient},
    };
    for (const auto &[category, style] : categories)
        EXPECT_EQ(MusicStyles::forCategory(category), style) << category.value_or(QStringLiteral("none")).toStdString();
}

TEST(SoundModel, ValuesCompareEveryFieldAndHashAlike)
{
    Sound a{QStringLiteral("pluie"), QStringLiteral("Pluie"), Sound::Kind::loop, QUrl::fromLocalFile(QStringLiteral("/a")),
            10, 0.0, Sound::Interval{0, 1}, false};
    Sound b = a;
    // Negative zero equals zero but has different bits, so a hash over the raw bytes would break
    // the rule that equal values hash alike.
    b.seconds = -0.0;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.interval.reset();
    EXPECT_NE(a, b);
    // Unequal values may collide in general; this pair is expected to differ because the interval
    // takes part in the hash.
    EXPECT_NE(qHash(a), qHash(b));

    MusicTrack t{QStringLiteral("t"), QStringLiteral("T"), QUrl::fromLocalFile(QStringLiteral("/t1")), 1, 2, MusicStyle::jazz};
    MusicTrack u = t;
    u.url = QUrl::fromLocalFile(QStringLiteral("/t2"));
    EXPECT_NE(t, u); // the same track id with another file is another track
}
