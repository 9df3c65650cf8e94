/*
 * Feeds catalogue JSON to RemoteCatalog::parse and checks both halves of the result: the pieces,
 * whose media are URLs inside a local cache folder, and the manifest, which maps each of those
 * local files to its remote address, size and digest. Two kinds of bad input are kept apart
 * throughout: an unusable path or category costs only that item, while broken JSON or a wrong type
 * fails the whole file with a message. The reader of the JSON is also compared text by text with
 * Qt's. Inputs come from the catalogue fixtures or are written by hand where the exact bytes
 * matter. The title test checks French before it switches the default locale to English, so its
 * order counts.
 */
#include "Model/RemoteCatalog.h"
#include "Model/RemoteCatalogJson.h"

#include "Foundation/AppLanguage.h"
#include "CatalogFixtures.h"
#include "ModelPrinters.h"
#include "TestEnvironment.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace CatalogFixtures;
using namespace std::literals;

namespace {

// Has no final slash, so expected remote addresses are formed as the base, a slash and the path.
const QString kBase = QStringLiteral("http://contenu.test/v2");

// Ends without a slash. Code that cuts a local path down to its relative part therefore drops one
// character more than the folder's length.
QString cacheFolder()
{
    return TestEnvironment::path(QStringLiteral("cache/catalog"));
}

// Built as a local file, so that characters such as "?" and "#" stay part of the file name instead
// of starting a query or a fragment.
QUrl cached(const QString &relative)
{
    return QUrl::fromLocalFile(cacheFolder() + QLatin1Char('/') + relative);
}

// For input that has to be accepted. A refusal is recorded with the parser's own message, and an
// empty result is returned so that the caller never reads a missing value.
RemoteCatalog::Parsed parseOk(const QByteArray &bytes, const QString &base = kBase)
{
    auto parsed = RemoteCatalog::parse(bytes, base, cacheFolder(), AppLanguage::code());
    EXPECT_TRUE(parsed.ok()) << parsed.error().toStdString();
    return parsed ? std::move(parsed).value() : RemoteCatalog::Parsed{};
}

// The still is a valid one, so when the loop's path is refused the piece survives and exactly one
// file, s.jpg, is left in the manifest.
QJsonObject withLoop(const QString &path)
{
    return files({{QStringLiteral("still"), file(QStringLiteral("s.jpg"))}, {QStringLiteral("loop"), file(path)}});
}

} // namespace

// One entry uses the roles of a piece together and mixes in paths that must be refused, to show
// that each refusal removes its own item and nothing around it.
TEST(RemoteCatalog, BuildsEachPieceFromLocalFilesAndTheManifestFromTheirRemoteTwins)
{
    // The refused items are the frame with an absolute path, the state "neige-jour" and the summer
    // frame, whose paths climb out of the cache folder. The unknown key at the end must be
    // ignored.
    const QJsonObject full{
        {QStringLiteral("kind"), QStringLiteral("series")},
        {QStringLiteral("files"),
         QJsonObject{{QStringLiteral("still"), file(QStringLiteral("scenes/c/still.jpg"), 500, 's')},
                     {QStringLiteral("loop"), file(QStringLiteral("scenes/c/loop.mp4"))},
                     {QStringLiteral("thumb"), file(QStringLiteral("scenes/c/thumb.jpg"))},
                     {QStringLiteral("apercu"), file(QStringLiteral("scenes/c/apercu.jpg"))}}},
        {QStringLiteral("moments"),
         QJsonArray{moment(QStringLiteral("nuit"), 0.9, QStringLiteral("scenes/c/nuit.jpg"), true),
                    moment(QStringLiteral("aube"), 0.23, QStringLiteral("scenes/c/aube.jpg")),
                    moment(QStringLiteral("jour"), 0.5, QStringLiteral("/etc/jour.jpg"))}},
        {QStringLiteral("states"), QJsonObject{{QStringLiteral("pluie-jour"), file(QStringLiteral("scenes/c/pluie.jpg"))},
                                               {QStringLiteral("neige-jour"), file(QStringLiteral("../neige.jpg"))}}},
        {QStringLiteral("loopStates"), QJsonObject{{QStringLiteral("neige-nuit"), file(QStringLiteral("scenes/c/neige.mp4"))}}},
        {QStringLiteral("seasonMoments"),
         QJsonObject{{QStringLiteral("hiver"), QJsonArray{moment(QStringLiteral("aube"), 0.3, QStringLiteral("scenes/c/hiver.jpg"))}},
                     {QStringLiteral("ete"), QJsonArray{moment(QStringLiteral("aube"), 0.2, QStringLiteral("../../ete.jpg"))}}}},
        {QStringLiteral("ambiance"), QJsonObject{{QStringLiteral("indoor"), true},
                                                 {QStringLiteral("sounds"), QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("feu")},
                                                                                                   {QStringLiteral("volume"), 0.5}}}}}},
        {QStringLiteral("inconnu"), 42},
    };
    const auto parsed = parseOk(catalogue(QJsonArray{entry(QStringLiteral("c"), QStringLiteral("forets"), full),
                                                     entry(QStringLiteral("plain"))},
                                          QStringLiteral("1.2")));

    Piece expected;
    expected.id = QStringLiteral("c");
    expected.category = *Category::named(u"forets");
    expected.key = QStringLiteral("c");
    expected.title = QStringLiteral("Titre c");
    expected.still = cached(QStringLiteral("scenes/c/still.jpg"));
    expected.loop = cached(QStringLiteral("scenes/c/loop.mp4"));
    expected.thumb = cached(QStringLiteral("scenes/c/thumb.jpg"));
    // file order kept; the refused frame alone is left out
    expected.moments = {{cached(QStringLiteral("scenes/c/nuit.jpg")), QStringLiteral("nuit"), 0.9, true},
                        {cached(QStringLiteral("scenes/c/aube.jpg")), QStringLiteral("aube"), 0.23, false}};
    expected.states = {{QStringLiteral("pluie-jour"), cached(QStringLiteral("scenes/c/pluie.jpg"))}};
    expected.loopStates = {{QStringLiteral("neige-nuit"), cached(QStringLiteral("scenes/c/neige.mp4"))}};
    // Summer is missing altogether: its only frame was refused, and a season left without frames
    // gets no entry in the map.
    expected.seasonMoments = {{QStringLiteral("hiver"), {{cached(QStringLiteral("scenes/c/hiver.jpg")), QStringLiteral("aube"), 0.3, false}}}};
    AmbianceSpec ambiance;
    ambiance.indoor = true;
    // The catalogue lists sounds as objects with an id and a volume; the piece holds them as a map
    // from id to volume.
    ambiance.sounds = AmbianceSpec::Levels{{QStringLiteral("feu"), 0.5}};
    expected.ambiance = ambiance;

    // Asserted, not merely expected, because the indexing below needs both pieces.
    ASSERT_EQ(parsed.pieces.size(), 2);
    EXPECT_EQ(parsed.pieces[0], expected);
    EXPECT_EQ(parsed.pieces[1].id, QStringLiteral("plain"));
    EXPECT_EQ(parsed.minAppVersion, QStringLiteral("1.2"));

    // every accepted file of every kept piece, nothing else ("apercu" is no role of a piece)
    QSet<QString> names;
    for (auto it = parsed.manifest.cbegin(); it != parsed.manifest.cend(); ++it) {
        // Cutting the cache folder and its slash off the local path must leave just what follows
        // the base in the remote address. For example "scenes/c/nuit.jpg" appears at the end of
        // both.
        EXPECT_EQ(it->remote().toString(), kBase + QStringLiteral("/") + it.key().toLocalFile().mid(cacheFolder().size() + 1));
        names.insert(it.key().toLocalFile().mid(cacheFolder().size() + 1));
    }
    EXPECT_EQ(names, (QSet<QString>{"scenes/c/still.jpg", "scenes/c/loop.mp4", "scenes/c/thumb.jpg", "scenes/c/nuit.jpg",
                                    "scenes/c/aube.jpg", "scenes/c/pluie.jpg", "scenes/c/neige.mp4", "scenes/c/hiver.jpg",
                                    "scenes/plain/still.jpg"}));
    // Size and digest travel with the file they were listed for: 500 bytes and the digest made
    // from 's' are the values given to this still above.
    EXPECT_EQ(parsed.manifest.value(expected.still),
              (ManifestEntry{QUrl(kBase + QStringLiteral("/scenes/c/still.jpg")), 500, digest('s')}));
}

// A piece needs a known category and a still inside the cache. When either fails the whole entry
// goes, including files that would have been acceptable by themselves.
TEST(RemoteCatalog, DropsEntriesWithAnUnknownCategoryOrNoUsableStillAndListsNoneOfTheirFiles)
{
    const auto loopOnly = files({{QStringLiteral("loop"), file(QStringLiteral("x/loop.mp4"))}});
    // The loop's path is valid here, so its absence from the manifest below shows that a dropped
    // piece takes its good files with it.
    const auto climbingStill = files({{QStringLiteral("still"), file(QStringLiteral("../still.jpg"))},
                                      {QStringLiteral("loop"), file(QStringLiteral("y/loop.mp4"))}});
    const auto parsed = parseOk(catalogue(QJsonArray{
        entry(QStringLiteral("a")),
        entry(QStringLiteral("plage"), QStringLiteral("plages")),
        entry(QStringLiteral("mien"), QStringLiteral("mes-fonds")),
        entry(QStringLiteral("sans-fixe"), QStringLiteral("cosy"), loopOnly),
        entry(QStringLiteral("hors-cache"), QStringLiteral("cosy"), climbingStill),
        entry(QStringLiteral("a")), // duplicate identifiers are kept as they are
    }));
    QStringList ids;
    for (const auto &piece : parsed.pieces)
        ids << piece.id;
    // Of the six entries only the two named "a" remain. "plages" and "mes-fonds" are not accepted
    // as categories, and the other two lack a usable still.
    EXPECT_EQ(ids, (QStringList{"a", "a"}));
    // Both kept pieces name the same still, and the manifest is keyed by local file, so it holds
    // one entry for the two.
    EXPECT_EQ(parsed.manifest.keys(), QList<QUrl>{cached(QStringLiteral("scenes/a/still.jpg"))});

    // A catalogue without pieces is valid, and leaving out the minimum version gives no value
    // rather than an error.
    const auto empty = parseOk(catalogue(QJsonArray{}));
    EXPECT_TRUE(empty.pieces.isEmpty());
    EXPECT_TRUE(empty.manifest.isEmpty());
    EXPECT_EQ(empty.minAppVersion, std::nullopt);
}

// The local name is the cleaned path, whereas the remote one keeps the path as the catalogue wrote
// it. A path is judged after cleaning, so it may contain ".." as long as it ends on a file inside
// the folder.
TEST(RemoteCatalog, KeepsMediaInsideTheCacheAndTheirRemotePathAsWritten)
{
    struct Case
    {
        // A view carries its own length, which the row with an embedded null character needs: a
        // plain pointer would end the text at that character.
        std::string_view path;
        const char *local;  // nullptr: refused
        const char *remote; // path after the base
    };
    // "files/../x.jpg" is stored as "x.jpg" but requested as "/files/../x.jpg". Names reserved for
    // the cache itself match as whole components: "catalog.json" followed by a dot or a slash is
    // refused at the top, while "catalog.json2.mp4", "audiobook/a.mp4" and "scenes/catalog.json"
    // pass. A part file is known by its leading dot and a hexadecimal group before ".part", so
    // "scenes/.a.mp4.part" is an ordinary name.
    const Case cases[] = {
        {"/abs/loop.mp4", nullptr, nullptr},
        {"../loop.mp4", nullptr, nullptr},
        {"scenes/../../loop.mp4", nullptr, nullptr},
        {"", nullptr, nullptr},
        {".", nullptr, nullptr},
        {"scenes/..", nullptr, nullptr},
        {"files/../x.jpg", "x.jpg", "/files/../x.jpg"},
        {"./a/loop.mp4", "a/loop.mp4", "/./a/loop.mp4"},
        {"a b?c#d%.mp4", "a b?c#d%.mp4", "/a%20b%3Fc%23d%25.mp4"},
        // a folder is no file
        {"scenes/a/", nullptr, nullptr},
        {"scenes/a/.", nullptr, nullptr},
        {"scenes/a/b/..", nullptr, nullptr},
        {"scenes//a.mp4", "scenes/a.mp4", "/scenes//a.mp4"},
        // a control character, which would cut the name short on disk
        {"scenes/a\0.mp4"sv, nullptr, nullptr},
        {"scenes/a\t.mp4", nullptr, nullptr},
        {"scenes/a\x7f.mp4", nullptr, nullptr},
        {"scenes/a\u0085.mp4", nullptr, nullptr},
        // the folder's own files: the catalogue copies and their saves at its top, part files anywhere
        {"catalog.json", nullptr, nullptr},
        {"catalog.json.aB3xYz", nullptr, nullptr},
        {"catalog.json/loop.mp4", nullptr, nullptr},
        {"scenes/../catalog.json", nullptr, nullptr},
        {"audio.json", nullptr, nullptr},
        {"audio/pluie.m4a", nullptr, nullptr},
        {".loop.mp4.0badf00d.part", nullptr, nullptr},
        {"scenes/.a.mp4.0123ABCD.part", nullptr, nullptr},
        {"scenes/catalog.json", "scenes/catalog.json", "/scenes/catalog.json"},
        {"catalog.json2.mp4", "catalog.json2.mp4", "/catalog.json2.mp4"},
        {"audiobook/a.mp4", "audiobook/a.mp4", "/audiobook/a.mp4"},
        {"scenes/.a.mp4.part", "scenes/.a.mp4.part", "/scenes/.a.mp4.part"},
    };
    for (const auto &c : cases) {
        // The length is passed explicitly, so the null character and what follows it reach the
        // parser.
        const auto path = QString::fromUtf8(c.path.data(), qsizetype(c.path.size()));
        const auto parsed = parseOk(catalogue(QJsonArray{entry(QStringLiteral("p"), QStringLiteral("cosy"), withLoop(path))}));
        ASSERT_EQ(parsed.pieces.size(), 1) << c.path; // a refused loop leaves the piece without one
        const auto &piece = parsed.pieces[0];
        if (!c.local) {
            EXPECT_EQ(piece.loop, std::nullopt) << c.path;
            // The one entry left is the still, so the refused loop would not be downloaded either.
            EXPECT_EQ(parsed.manifest.size(), 1) << c.path;
            continue;
        }
        const auto local = cached(QString::fromUtf8(c.local));
        EXPECT_EQ(piece.loop, local) << c.path;
        ASSERT_TRUE(parsed.manifest.contains(local)) << c.path;
        const auto remote = parsed.manifest.value(local).remote();
        // Compared in fully encoded form, where a space is %20, "?" is %3F, "#" is %23 and "%" is
        // %25. Left unencoded, the name would be cut into a query or a fragment, which the two
        // checks below rule out.
        EXPECT_EQ(remote.toString(QUrl::FullyEncoded), kBase + QString::fromUtf8(c.remote)) << c.path;
        EXPECT_FALSE(remote.hasQuery()) << c.path;
        EXPECT_FALSE(remote.hasFragment()) << c.path;
    }
}

// The base address matters to the manifest only. Pieces are built from the cache folder, so they
// stay usable when no remote address can be formed.
TEST(RemoteCatalog, BaseAddressWithOrWithoutFinalSlashGivesTheSameManifestAndABadOneNone)
{
    const auto bytes = catalogue({QStringLiteral("a"), QStringLiteral("b")});
    const auto plain = parseOk(bytes, kBase);
    const auto slashed = parseOk(bytes, kBase + QLatin1Char('/'));
    EXPECT_EQ(plain.manifest, slashed.manifest);
    EXPECT_EQ(plain.manifest.value(cached(QStringLiteral("scenes/a/still.jpg"))).remote(),
              QUrl(QStringLiteral("http://contenu.test/v2/scenes/a/still.jpg")));

    // An empty text, a sentence, a path without a host and a local file address: none of them can
    // serve as a remote base.
    for (const auto *base : {"", "pas une adresse", "/v2", "file:///var/cache"}) {
        const auto parsed = parseOk(bytes, QString::fromUtf8(base));
        // Both pieces are still there although nothing can be fetched for them.
        EXPECT_EQ(parsed.pieces.size(), 2) << base;
        EXPECT_TRUE(parsed.manifest.isEmpty()) << base;
    }
}

// Two pieces may share a file. The manifest has one entry for each local file, so the entry read
// last decides the size and digest: 20 bytes and 'b', not 10 and 'a'.
TEST(RemoteCatalog, ALocalFileListedTwiceKeepsTheLaterSizeAndDigest)
{
    const auto shared = [](qint64 bytes, char digestChar) {
        return files({{QStringLiteral("still"), file(QStringLiteral("shared/still.jpg"), bytes, digestChar)}});
    };
    const auto parsed = parseOk(catalogue(QJsonArray{entry(QStringLiteral("a"), QStringLiteral("cosy"), shared(10, 'a')),
                                                     entry(QStringLiteral("b"), QStringLiteral("cosy"), shared(20, 'b'))}));
    ASSERT_EQ(parsed.manifest.size(), 1);
    const auto entry = parsed.manifest.value(cached(QStringLiteral("shared/still.jpg")));
    EXPECT_EQ(entry.bytes, 20);
    // The catalogue gives the digest as hexadecimal text and the entry stores it converted, so the
    // expected value goes through the same conversion.
    EXPECT_EQ(entry.sha256, Sha256Digest::fromHex(digest('b')));
}

// A wrong type or a missing required field fails the whole catalogue, unlike an unusable path.
// Where a case has a faulty entry, a good one comes before it, to show that no partial result is
// returned.
TEST(RemoteCatalog, AnythingThatBreaksTheFormatFailsTheWholeFile)
{
    const auto good = entry(QStringLiteral("ok"));
    // Starts from a valid entry and replaces or adds one key, so that the changed value is the
    // only possible cause of a refusal.
    const auto with = [](const char *key, const QJsonValue &value) {
        auto e = entry(QStringLiteral("bad"));
        e.insert(QString::fromLatin1(key), value);
        return e;
    };
    // The counterpart for required fields: a valid entry with a single key taken away.
    const auto without = [](const char *key) {
        auto e = entry(QStringLiteral("bad"));
        e.remove(QString::fromLatin1(key));
        return e;
    };
    auto darkless = moment(QStringLiteral("aube"), 0.2, QStringLiteral("aube.jpg"));
    darkless.remove(QStringLiteral("dark"));
    auto digestless = file(QStringLiteral("s.jpg"));
    digestless.remove(QStringLiteral("sha256"));
    // Builds the top-level object by hand for faults in the version, the list of pieces or the
    // minimum version, which sit outside any entry.
    const auto root = [](const QJsonObject &object) { return QJsonDocument(object).toJson(); };
    const auto fullGood = catalogue(QJsonArray{good});

    // Faults count even where the value would not be used: the role "x" belongs to no piece, but
    // it must still be a file. A size of 1.5 is refused because bytes are whole numbers.
    const std::pair<const char *, QByteArray> cases[] = {
        {"entry without kind", catalogue(QJsonArray{good, without("kind")})},
        {"moment without dark", catalogue(QJsonArray{good, with("moments", QJsonArray{darkless})})},
        {"ambiance with a text for a Boolean", catalogue(QJsonArray{good, with("ambiance", QJsonObject{{QStringLiteral("indoor"), QStringLiteral("yes")}})})},
        {"file without digest", catalogue(QJsonArray{good, with("files", QJsonObject{{QStringLiteral("still"), digestless}})})},
        {"other role that is no file", catalogue(QJsonArray{good, with("files", QJsonObject{{QStringLiteral("still"), file(QStringLiteral("s.jpg"))}, {QStringLiteral("x"), 1}})})},
        {"title that is not text", catalogue(QJsonArray{good, with("title", QJsonObject{{QStringLiteral("fr"), 3}})})},
        {"states as a list", catalogue(QJsonArray{good, with("states", QJsonArray{})})},
        {"size with a fraction", catalogue(QJsonArray{good, with("files", QJsonObject{{QStringLiteral("still"), file(QStringLiteral("s.jpg"))}, {QStringLiteral("loop"), QJsonObject{{QStringLiteral("path"), QStringLiteral("l.mp4")}, {QStringLiteral("bytes"), 1.5}, {QStringLiteral("sha256"), digest('a')}}}})})},
        {"identifier that is null", catalogue(QJsonArray{good, with("id", QJsonValue::Null)})},
        {"version as text", root({{QStringLiteral("version"), QStringLiteral("2")}, {QStringLiteral("pieces"), QJsonArray{}}})},
        {"no pieces", root({{QStringLiteral("version"), 2}})},
        {"pieces as an object", root({{QStringLiteral("version"), 2}, {QStringLiteral("pieces"), QJsonObject{}}})},
        {"minimum version as a number", root({{QStringLiteral("version"), 2}, {QStringLiteral("pieces"), QJsonArray{}}, {QStringLiteral("minAppVersion"), 110}})},
        {"a list at the top", QByteArray("[]")},
        {"no bytes", QByteArray()},
        {"truncated", fullGood.left(fullGood.size() / 2)},
        {"not UTF-8", QByteArray("{\"version\":2,\"pieces\":[],\"minAppVersion\":\"\xff\xfe\"}")},
    };
    for (const auto &[name, bytes] : cases) {
        const auto parsed = RemoteCatalog::parse(bytes, kBase, cacheFolder(), AppLanguage::code());
        EXPECT_FALSE(parsed.ok()) << name;
        // The reason must come with the refusal, whatever the fault is.
        EXPECT_FALSE(parsed.error().isEmpty()) << name;
    }
    // The message gives the path of the fault, with entries counted from zero: the good entry is
    // pieces[0], so the one without "kind" is pieces[1].
    EXPECT_EQ(RemoteCatalog::parse(catalogue(QJsonArray{good, without("kind")}), kBase, cacheFolder(), AppLanguage::code()).error(),
              QStringLiteral("fichier du catalogue illisible (« pieces[1].kind » manque)."));

    // null stands for an absent optional value; unknown keys are ignored
    const auto lenient = root({{QStringLiteral("version"), 2.0}, {QStringLiteral("minAppVersion"), QJsonValue::Null},
                               {QStringLiteral("autre"), QJsonArray{}},
                               {QStringLiteral("pieces"), QJsonArray{with("moments", QJsonValue::Null)}}});
    // The version is written 2.0 and accepted, since it is a whole number in value; what counts is
    // the value and not the way it is written.
    EXPECT_EQ(parseOk(lenient).pieces.size(), 1);
}

// Works on raw bytes, because a document built through Qt's JSON classes could not contain these
// faults.
TEST(RemoteCatalog, ReadsTheJsonStrictly)
{
    // one scene written by hand, `%1` standing for the value of its still's path
    const auto withPath = [](const char *path) {
        // The argument is pasted in as raw JSON, quotes included, so that escapes and invalid
        // bytes reach the parser untouched.
        return QByteArray(R"({"version":2,"pieces":[{"id":"a","category":"cosy","key":"a","title":{"fr":"A"},"kind":"still",)"
                          R"("files":{"still":{"path":)") + path + R"(,"bytes":1,"sha256":"x"}}}]})";
    };
    // Proves that the surrounding text is valid, so the refusals below that use it are due to the
    // path alone.
    ASSERT_EQ(parseOk(withPath(R"("s.jpg")")).pieces.size(), 1);
    // The UTF-8 rows cover distinct faults: C0 AF is a slash written in two bytes instead of one,
    // ED A0 80 encodes a surrogate, F4 90 80 80 would be U+110000, and C3 lacks the byte that
    // should follow it. The 100000 nested brackets sit under a key that is otherwise ignored, and
    // they too must end in an ordinary error rather than exhaust the stack.
    const std::pair<const char *, QByteArray> refused[] = {
        {"control character in a text", withPath("\"s\t.jpg\"")},
        {"unknown escape", withPath(R"("s\x.jpg")")},
        {"short escape", withPath(R"("s\u12.jpg")")},
        {"lone high surrogate", withPath(R"("s\ud83d.jpg")")},
        {"lone low surrogate", withPath(R"("s\ude00.jpg")")},
        {"overlong UTF-8", withPath("\"s\xc0\xaf.jpg\"")},
        {"UTF-8 surrogate", withPath("\"s\xed\xa0\x80.jpg\"")},
        {"beyond U+10FFFF", withPath("\"s\xf4\x90\x80\x80.jpg\"")},
        {"cut UTF-8", withPath("\"s\xc3\"")},
        {"unterminated text", QByteArray(R"({"version":2,"pieces":[],"minAppVersion":"1.0)")},
        {"leading zero", QByteArray(R"({"version":02,"pieces":[]})")},
        {"bare fraction point", QByteArray(R"({"version":2.,"pieces":[]})")},
        {"number too large", QByteArray(R"({"version":1e400,"pieces":[]})")},
        {"plus sign", QByteArray(R"({"version":+2,"pieces":[]})")},
        {"trailing comma in an object", QByteArray(R"({"version":2,"pieces":[],})")},
        {"trailing comma in a list", QByteArray(R"({"version":2,"pieces":[,]})")},
        {"single quotes", QByteArray(R"({'version':2,"pieces":[]})")},
        {"misspelt literal", QByteArray(R"({"version":2,"pieces":[],"x":tru})")},
        {"text after the object", QByteArray(R"({"version":2,"pieces":[]} {})")},
        {"missing colon", QByteArray(R"({"version" 2,"pieces":[]})")},
        {"unclosed object", QByteArray(R"({"version":2,"pieces":[])")},
        {"deep nesting in an unknown key", QByteArray(R"({"version":2,"pieces":[],"x":)") + QByteArray(100000, '[')
                                                 + QByteArray(100000, ']') + "}"},
        // a fault of the JSON outweighs one of the content met before it
        {"content fault, then a JSON fault", QByteArray(R"({"version":"2","pieces":[)")},
    };
    // The message up to the byte offset. The loop compares this part only, and the offset itself
    // is checked for two inputs after it.
    const QString syntax = QStringLiteral("fichier du catalogue illisible (JSON invalide à l'octet ");
    for (const auto &[name, bytes] : refused) {
        const auto parsed = RemoteCatalog::parse(bytes, kBase, cacheFolder(), AppLanguage::code());
        ASSERT_FALSE(parsed.ok()) << name;
        // The prefix also tells syntax faults from content faults. In the last row the version is
        // a text, but the unclosed document must be what gets reported.
        EXPECT_TRUE(parsed.error().startsWith(syntax)) << name << ": " << parsed.error().toStdString();
    }
    // Offsets count from zero: in this text the 0 is byte 11, and the 2 that may not follow it is
    // byte 12.
    EXPECT_EQ(RemoteCatalog::parse(QByteArray(R"({"version":02})"), kBase, cacheFolder(), AppLanguage::code()).error(), syntax + QStringLiteral("12)."));
    // The first object ends at byte 24 and a space follows, so the unexpected brace is byte 26.
    EXPECT_EQ(RemoteCatalog::parse(QByteArray(R"({"version":2,"pieces":[]} {})"), kBase, cacheFolder(), AppLanguage::code()).error(),
              syntax + QStringLiteral("26)."));
    // This is valid JSON, so the message speaks of the expected object and gives no offset.
    EXPECT_EQ(RemoteCatalog::parse("[1, 2]", kBase, cacheFolder(), AppLanguage::code()).error(),
              QStringLiteral("fichier du catalogue illisible (objet attendu)."));

    // what JSON allows reads as its value
    const auto accepted = parseOk(QByteArray("\xef\xbb\xbf \r\n\t{\"version\":2.0e0, \"pieces\" : [ {\"id\":\"a\",\"category\":\"cosy\","
                                             R"("\u006bey":"k\u00e9\ud83c\udf19","title":{"fr":"Nuit \"claire\" \u2014 \ud83c\udf19","fr":"Lac"},)"
                                             R"("kind":"still","files":{"still":{"path":"sc\u00e8nes\/a.jpg","bytes":1.2e3,"sha256":"x"}},)"
                                             R"("moments":[{"name":"aube","dayFraction":-0,"dark":false,"file":{"path":"é.jpg","bytes":-1,)"
                                             R"("sha256":"x"}}],"moments":null} ] , "minAppVersion":"1.0","minAppVersion":null} )"));
    ASSERT_EQ(accepted.pieces.size(), 1);
    const auto &piece = accepted.pieces[0];
    EXPECT_EQ(piece.key, QStringLiteral("ké🌙"));
    EXPECT_EQ(piece.title, QStringLiteral("Lac")) << "a key met twice stands for its later value";
    EXPECT_EQ(piece.still, cached(QStringLiteral("scènes/a.jpg")));
    // The later null replaces the list given first, so the frame read from that list must not show
    // up in the piece.
    EXPECT_TRUE(piece.moments.isEmpty());
    // Here too a null comes after "1.0" and wins, which leaves no minimum version.
    EXPECT_EQ(accepted.minAppVersion, std::nullopt);
    // Only the still is listed; é.jpg belonged to the list that the later null replaced.
    ASSERT_EQ(accepted.manifest.size(), 1);
    // The size is written 1.2e3, which is the whole number 1200.
    EXPECT_EQ(accepted.manifest.value(piece.still).bytes, 1200);
    // Reading with value(0) gives an empty piece if parsing fails, so the check fails normally
    // instead of indexing past the end.
    EXPECT_EQ(parseOk(withPath(R"("Nuit \"claire\" \u2014 \ud83c\udf19.jpg")")).pieces.value(0).still,
              cached(QStringLiteral("Nuit \"claire\" — 🌙.jpg")));

    // a state listed twice is its later file, and the earlier one is not fetched
    const auto twice = parseOk(QByteArray(
        R"({"version":2,"pieces":[{"id":"a","category":"cosy","key":"a","title":{},"kind":"still",)"
        R"("files":{"still":{"path":"s.jpg","bytes":1,"sha256":"x"}},)"
        R"("states":{"neige-jour":{"path":"n1.jpg","bytes":1,"sha256":"x"},"brume-jour":{"path":"b.jpg","bytes":1,"sha256":"x"},)"
        R"("neige-jour":{"path":"n2.jpg","bytes":1,"sha256":"x"}}}]})"));
    ASSERT_EQ(twice.pieces.size(), 1);
    EXPECT_EQ(twice.pieces[0].states, (QMap<QString, QUrl>{{QStringLiteral("brume-jour"), cached(QStringLiteral("b.jpg"))},
                                                           {QStringLiteral("neige-jour"), cached(QStringLiteral("n2.jpg"))}}));
    EXPECT_FALSE(twice.manifest.contains(cached(QStringLiteral("n1.jpg"))));
    // The three files are s.jpg, b.jpg and n2.jpg.
    EXPECT_EQ(twice.manifest.size(), 3);
}

// Qt's reader serves as the reference. Each text is read by the cursor in two ways, as a complete
// value and field by field, and both must agree with it.
TEST(RemoteCatalog, TextsReadAsQtsReaderReadsThem)
{
    // Every run of up to three pieces, byte order marks among them, at the
    // start of a text, after an escape and in keys.
    const QByteArray pieces[] = {"\xEF\xBB\xBF", "\\uFEFF", "\\ufeff\\n", "a", "\\n", "\\u00e9", "\xC3\xA9",
                                 "\\ud83c\\udf19", "\xF0\x9F\x8C\x99", "\\\"", "\\/"};
    // The first list gathers every text, beginning with the empty one; the second holds only the
    // runs of the previous length, to which one more piece is added. Eleven pieces give 1 + 11 +
    // 121 + 1331 = 1464 texts.
    QList<QByteArray> texts{QByteArray()}, shorter{QByteArray()};
    for (int length = 1; length <= 3; ++length) {
        QList<QByteArray> longer;
        for (const auto &text : shorter) {
            for (const auto &piece : pieces)
                longer.append(text + piece);
        }
        texts += longer;
        shorter = longer;
    }
    for (const auto &text : texts) {
        // The same text is both key and value, so one document tests the two places where a text
        // can stand.
        const QByteArray json = "{\"" + text + "\":\"" + text + "\"}";
        QJsonParseError error;
        const auto qt = QJsonDocument::fromJson(json, &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
        const QString qtText = qt.begin().key();
        // Qt itself must read key and value alike, which allows a single reference text for both
        // in the checks below.
        ASSERT_EQ(qt.begin().value().toString(), qtText);

        // First way: the whole document becomes one Qt value, escapes already decoded.
        RemoteCatalog::JsonCursor whole(json);
        QJsonValue ours;
        ASSERT_TRUE(whole.read(ours)) << json.toStdString();
        // as texts: Qt's own comparison of a text it keeps as UTF-8 sees the mark it decodes away
        const auto object = ours.toObject();
        ASSERT_EQ(object.size(), 1) << json.toStdString();
        EXPECT_EQ(object.begin().key(), qtText) << json.toStdString();
        EXPECT_EQ(object.begin().value().toString(), qtText) << json.toStdString();

        // Second way, with a fresh cursor since the first has consumed its input. The callback is
        // given each key and has to read the value itself before it returns true to go on.
        RemoteCatalog::JsonCursor cursor(json);
        ASSERT_TRUE(cursor.object([&](const RemoteCatalog::JsonText &key) {
            RemoteCatalog::JsonText value;
            EXPECT_TRUE(cursor.read(value));
            EXPECT_EQ(key.toString(), qtText) << json.toStdString();
            EXPECT_EQ(value.toString(), qtText) << json.toStdString();
            // Written identically, the two must compare equal without first being turned into
            // strings.
            EXPECT_TRUE(key == value) << json.toStdString();
            // Compares undecoded texts with short plain ones, through both overloads. The run "a"
            // then "\\n" in JSON must match the two characters of "a\n", and the empty text must
            // match only an empty one.
            for (const char *ascii : {"", "a", "aa", "\n", "a\n"}) {
                const auto expected = qtText == QLatin1StringView(ascii);
                EXPECT_EQ(key.is(QLatin1StringView(ascii)), expected) << json.toStdString() << " is " << ascii;
                EXPECT_EQ(key.is(QString::fromLatin1(ascii)), expected) << json.toStdString() << " is " << ascii;
            }
            return true;
        }));
    }
}

// The language is fixed when the catalogue is parsed, so one set of titles is parsed under both
// interface languages.
TEST(RemoteCatalog, TitleFollowsTheInterfaceLanguageThenEnglishThenFrenchThenTheKey)
{
    struct Case
    {
        QJsonObject title;
        const char *french;
        const char *english;
    };
    // A title given only in English serves the French interface, and one given only in French
    // serves the English interface. A title in German alone counts for neither, so the key
    // "lac-alpin" is shown, as it is for an empty title.
    const Case cases[] = {
        {{{QStringLiteral("fr"), QStringLiteral("Lac")}, {QStringLiteral("en"), QStringLiteral("Lake")}}, "Lac", "Lake"},
        {{{QStringLiteral("en"), QStringLiteral("Lake")}}, "Lake", "Lake"},
        {{{QStringLiteral("fr"), QStringLiteral("Lac")}}, "Lac", "Lac"},
        {{{QStringLiteral("de"), QStringLiteral("See")}}, "lac-alpin", "lac-alpin"},
        {{}, "lac-alpin", "lac-alpin"},
    };
    // Parses afresh at each call, so the second call sees the new language and not titles kept
    // from the first.
    const auto titles = [&] {
        QStringList out;
        for (const auto &c : cases) {
            const auto parsed = parseOk(catalogue(QJsonArray{entry(QStringLiteral("lac-alpin"), QStringLiteral("montagnes"),
                                                                   {{QStringLiteral("title"), c.title}})}));
            // An empty title stands in when no piece came back, which keeps the list aligned with
            // the cases and avoids indexing an empty list.
            out << (parsed.pieces.isEmpty() ? QString() : parsed.pieces[0].title);
        }
        return out;
    };
    QStringList french, english;
    for (const auto &c : cases) {
        french << QString::fromUtf8(c.french);
        english << QString::fromUtf8(c.english);
    }
    // Has to come before the locale changes, as it relies on the interface being in French at this
    // point.
    EXPECT_EQ(titles(), french);
    // The default locale is set first and AppLanguage updated after it, so that the second round
    // of parsing is given English.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AppLanguage::updateTranslations();
    EXPECT_EQ(titles(), english);
}
