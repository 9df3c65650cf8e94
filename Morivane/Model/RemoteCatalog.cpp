/*
 * Turns the bytes of a catalogue into pieces with local cache addresses and, when the base address
 * is usable, a manifest of their remote twins. parse() makes a Parser, whose run() walks the JSON
 * once: root() calls entry() for each item, entry() gathers the values in the shared m_entry, and
 * build() makes a piece of them before the next item is read. A reading method returns false to
 * stop the pass; a content fault sets `error` at once, a JSON fault leaves it empty for run() to
 * fill in.
 */
#include "Model/RemoteCatalog.h"

#include "Model/Category.h"
#include "Model/MediaFolder.h"
#include "Model/RemoteCatalogJson.h"
#include "Model/Texts.h"

#include <algorithm>
#include <vector>

namespace RemoteCatalog {

namespace {

// Where a value sits in the file, spelt out only when something is wrong
// there: the happy path builds no text.
struct Where
{
    // A link to the enclosing place, not a copy, so a parent must outlive its children. This holds
    // because each Where is a local or a temporary, passed down by reference while the value under
    // it is being read.
    const Where *parent = nullptr;
    const char *name = nullptr;       // a fixed key
    const JsonText *mapKey = nullptr; // a key of a dictionary
    qsizetype index = -1;             // an array index

    Where key(const char *key) const { return {this, key, nullptr, -1}; }
    Where key(const JsonText &key) const { return {this, nullptr, &key, -1}; }
    Where at(qsizetype i) const { return {this, nullptr, nullptr, i}; }

    // Builds the path from the outermost link inwards: the top gives an empty text, then
    // key("pieces"), at(3) and key("files") give `pieces[3].files`.
    QString text() const
    {
        QString out = parent ? parent->text() : QString();
        if (index >= 0)
            return out + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
        const QString part = name ? QString::fromLatin1(name) : mapKey ? mapKey->toString() : QString();
        if (part.isEmpty() && !mapKey)
            return out;
        return out.isEmpty() ? part : out + QLatin1Char('.') + part;
    }
};

// One media file as the catalogue lists it, its path still in the bytes.
struct File
{
    JsonText path;
    qint64 bytes = 0;
    Sha256Digest sha256;
};

struct Moment
{
    JsonText name;
    double dayFraction = 0;
    bool dark = false;
    File file;
};

struct Season
{
    JsonText word;
    qsizetype first = 0; // its frames in the entry's pool
    qsizetype count = 0;
};

// What one entry says, read before any of it is built: its texts stay in the
// bytes until the entry is kept. The lists keep their room from one entry to
// the next.
struct Entry
{
    enum Required : unsigned { HasId = 1, HasCategory = 2, HasKey = 4, HasTitle = 8, HasKind = 16, HasFiles = 32 };

    unsigned present = 0; // the required keys met
    JsonText id, category, key;
    std::optional<JsonText> titles[3]; // in the interface language, in English, in French
    std::optional<File> still, loop, thumb;
    std::vector<Moment> moments;
    std::vector<std::pair<JsonText, File>> states, loopStates;
    std::vector<Season> seasons;
    std::vector<Moment> seasonFrames;
    std::optional<AmbianceSpec> ambiance;

    // id, category and key keep their old texts here: entry() goes on to build() only when the new
    // entry's own keys have set their bits again, so a stale text does not reach a piece.
    void clear()
    {
        present = 0;
        for (auto &title : titles)
            title.reset();
        still.reset();
        loop.reset();
        thumb.reset();
        moments.clear();
        states.clear();
        loopStates.clear();
        seasons.clear();
        seasonFrames.clear();
        ambiance.reset();
    }
};

using Kind = JsonCursor::Kind;

// Reads the file strictly and builds the pieces in the same pass: every key
// of every entry is checked, kept or not, and the first fault ends the pass.
class Parser
{
public:
    Parser(const QByteArray &bytes, const QString &base, const QString &cacheFolder, const QString &language)
        : m_bytes(bytes)
        , m_json(bytes)
        , m_language(language)
        , m_folder(cacheFolder, MediaFolder::Kind::Catalogue)
    {
        const QUrl url(base);
        // A base that is relative or has no host leaves m_base empty. The catalogue is still
        // parsed and its pieces built, but local() then writes nothing to the manifest.
        if (url.isValid() && !url.isRelative() && !url.host().isEmpty())
            m_base = url.adjusted(QUrl::StripTrailingSlash);
    }

    // Stays empty after a JSON fault until run() fills it in. `parsed` may already hold entries
    // built before a fault, so it is to be used only once run() has returned true.
    QString error;
    Parsed parsed;

    // False with `error` set when the file is not JSON or not a catalogue.
    bool run()
    {
        if (m_json.peek() == Kind::Object && root() && m_json.atEnd())
            return true;
        // A fault of the JSON anywhere in the file outweighs one of its content.
        JsonCursor whole(m_bytes);
        // Starts again at the first byte, since the first pass stops at a content fault without
        // seeing what lies beyond it. With a wrong value in the first entry and a brace missing at
        // the end, the brace is what gets reported.
        const bool json = whole.skip() && whole.atEnd();
        if (!json)
            error = Texts::tr("fichier du catalogue illisible (JSON invalide à l'octet %1).").arg(*whole.fault());
        else if (error.isEmpty())
            error = Texts::tr("fichier du catalogue illisible (objet attendu).");
        return false;
    }

private:
    bool missing(const Where &where)
    {
        error = Texts::tr("fichier du catalogue illisible (« %1 » manque).").arg(where.text());
        return false;
    }

    bool wrongShape(const Where &where)
    {
        error = Texts::tr("fichier du catalogue illisible (« %1 » n'a pas la forme attendue).").arg(where.text());
        return false;
    }

    // A value that is null, which stands for an absent one; read past it.
    bool isNull()
    {
        return m_json.peek() == Kind::Null && m_json.readNull();
    }

    bool text(const Where &where, JsonText &out)
    {
        return m_json.peek() == Kind::String ? m_json.read(out) : wrongShape(where);
    }

    bool integer(const Where &where, qint64 &out)
    {
        JsonCursor::Number number;
        if (m_json.peek() != Kind::Number)
            return wrongShape(where);
        if (!m_json.read(number))
            return false;
        // The exact integer comes first: a double holds consecutive whole numbers only up to 2^53,
        // so going through `value` could alter a large count.
        if (number.integer) {
            out = *number.integer;
            return true;
        }
        // a whole number written as a fraction or with an exponent
        constexpr double kLimit = 9223372036854775808.0; // 2^63
        // The range is tested before the cast, as converting a double outside qint64 is undefined
        // in C++. 2^63 itself is refused while -2^63 fits. 1.2e3 passes as 1200; 1.5 is cast to 1,
        // differs from 1.5 and is refused.
        if (number.value < -kLimit || number.value >= kLimit || double(qint64(number.value)) != number.value)
            return wrongShape(where);
        out = qint64(number.value);
        return true;
    }

    bool number(const Where &where, double &out)
    {
        JsonCursor::Number number;
        if (m_json.peek() != Kind::Number)
            return wrongShape(where);
        if (!m_json.read(number))
            return false;
        out = number.value;
        return true;
    }

    bool boolean(const Where &where, bool &out)
    {
        return m_json.peek() == Kind::Boolean ? m_json.read(out) : wrongShape(where);
    }

    // Any text: one that is no digest matches no file.
    bool digest(const Where &where, Sha256Digest &out)
    {
        JsonText text;
        if (!this->text(where, text))
            return false;
        out = text.isVerbatim() ? Sha256Digest::fromHex(QByteArrayView(text.data, text.size))
                                : Sha256Digest::fromHex(text.toString());
        return true;
    }

    // Reads the value of a key that the format requires, noting in `present`
    // whether it is there: null stands for an absent value.
    template<typename Read>
    bool member(unsigned &present, unsigned bit, Read read)
    {
        if (isNull()) {
            // Clears the bit rather than leaving it, because a key may be met twice and the later
            // value counts: a `path` given as text and then as null ends up missing.
            present &= ~bit;
            return true;
        }
        present |= bit;
        return read();
    }

    // Checks that every required key was met, in the order of the format.
    bool required(unsigned present, std::initializer_list<std::pair<unsigned, const char *>> keys, const Where &where)
    {
        for (const auto &[bit, name] : keys) {
            if (!(present & bit))
                return missing(where.key(name));
        }
        return true;
    }

    bool file(const Where &where, File &out)
    {
        if (m_json.peek() != Kind::Object)
            return wrongShape(where);
        enum : unsigned { Path = 1, Bytes = 2, Sha256 = 4 };
        unsigned present = 0;
        // Keys may come in any order, so completeness is judged after the object closes. A key
        // unknown here is skipped, which still checks its JSON and lets a catalogue carry extra
        // keys.
        const bool read = m_json.object([&](const JsonText &key) {
            if (key.is(QLatin1StringView("path")))
                return member(present, Path, [&] { return text(where.key("path"), out.path); });
            if (key.is(QLatin1StringView("bytes")))
                return member(present, Bytes, [&] { return integer(where.key("bytes"), out.bytes); });
            if (key.is(QLatin1StringView("sha256")))
                return member(present, Sha256, [&] { return digest(where.key("sha256"), out.sha256); });
            return m_json.skip();
        });
        return read && required(present, {{Path, "path"}, {Bytes, "bytes"}, {Sha256, "sha256"}}, where);
    }

    bool moment(const Where &where, Moment &out)
    {
        if (m_json.peek() != Kind::Object)
            return wrongShape(where);
        enum : unsigned { Name = 1, DayFraction = 2, Dark = 4, FileKey = 8 };
        unsigned present = 0;
        const bool read = m_json.object([&](const JsonText &key) {
            if (key.is(QLatin1StringView("name")))
                return member(present, Name, [&] { return text(where.key("name"), out.name); });
            if (key.is(QLatin1StringView("dayFraction")))
                return member(present, DayFraction, [&] { return number(where.key("dayFraction"), out.dayFraction); });
            if (key.is(QLatin1StringView("dark")))
                return member(present, Dark, [&] { return boolean(where.key("dark"), out.dark); });
            if (key.is(QLatin1StringView("file")))
                return member(present, FileKey, [&] { return file(where.key("file"), out.file); });
            return m_json.skip();
        });
        return read && required(present, {{Name, "name"}, {DayFraction, "dayFraction"}, {Dark, "dark"}, {FileKey, "file"}}, where);
    }

    // Appends the frames of a list to `out`.
    bool moments(const Where &where, std::vector<Moment> &out)
    {
        if (m_json.peek() != Kind::Array)
            return wrongShape(where);
        // The reference from emplace_back() stays valid while moment() fills it, since nothing
        // else appends to `out` meanwhile. `out` is not emptied here: entry() clears it
        // beforehand, and seasons() relies on the appending to put several lists in one pool.
        return m_json.array([&](qsizetype i) { return moment(where.at(i), out.emplace_back()); });
    }

    bool files(const Where &where, std::vector<std::pair<JsonText, File>> &out)
    {
        if (m_json.peek() != Kind::Object)
            return wrongShape(where);
        return m_json.object([&](const JsonText &key) {
            auto &item = out.emplace_back(key, File());
            return file(where.key(key), item.second);
        });
    }

    bool roles(const Where &where, Entry &entry)
    {
        if (m_json.peek() != Kind::Object)
            return wrongShape(where);
        // `files` may be met twice in an entry; without these resets a role named only in the
        // earlier value would survive beside the later ones.
        entry.still.reset();
        entry.loop.reset();
        entry.thumb.reset();
        return m_json.object([&](const JsonText &key) {
            // A role unknown here lands in m_otherRole, so its file object is checked as strictly
            // as the others. emplace() starts from a blank File, so a role met twice keeps nothing
            // of its first value.
            auto &slot = key.is(QLatin1StringView("still")) ? entry.still
                         : key.is(QLatin1StringView("loop")) ? entry.loop
                         : key.is(QLatin1StringView("thumb")) ? entry.thumb
                                                               : m_otherRole;
            return file(where.key(key), slot.emplace());
        });
    }

    bool titles(const Where &where, Entry &entry)
    {
        if (m_json.peek() != Kind::Object)
            return wrongShape(where);
        for (auto &title : entry.titles)
            title.reset();
        return m_json.object([&](const JsonText &key) {
            JsonText title;
            if (!text(where.key(key), title))
                return false;
            // Separate tests, not a chain: with `fr` as the interface language, one title fills
            // slots 0 and 2. Titles in other languages are checked to be text, then dropped.
            if (key.is(QStringView(m_language)))
                entry.titles[0] = title;
            if (key.is(QLatin1StringView("en")))
                entry.titles[1] = title;
            if (key.is(QLatin1StringView("fr")))
                entry.titles[2] = title;
            return true;
        });
    }

    bool seasons(const Where &where, Entry &entry)
    {
        if (m_json.peek() != Kind::Object)
            return wrongShape(where);
        return m_json.object([&](const JsonText &key) {
            // Positions are stored rather than pointers, because the pool may move as it grows. A
            // first season of 3 frames gets first 0 and count 3; a second one of 2 frames gets
            // first 3 and count 2.
            const auto first = qsizetype(entry.seasonFrames.size());
            if (!moments(where.key(key), entry.seasonFrames))
                return false;
            entry.seasons.push_back({key, first, qsizetype(entry.seasonFrames.size()) - first});
            return true;
        });
    }

    bool ambiance(const Where &where, Entry &entry)
    {
        QJsonValue value;
        if (!m_json.read(value))
            return false;
        auto decoded = AmbianceSpec::fromJson(value);
        if (!decoded) {
            error = Texts::tr("fichier du catalogue illisible (%1, dans « %2 »).").arg(decoded.error(), where.text());
            return false;
        }
        entry.ambiance = std::move(decoded).value();
        return true;
    }

    // Reads one entry, then makes its piece unless its category is unknown
    // or its still refused.
    bool entry(const Where &where)
    {
        if (m_json.peek() != Kind::Object)
            return wrongShape(where);
        Entry &entry = m_entry;
        entry.clear();
        const bool read = m_json.object([&](const JsonText &key) {
            auto &present = entry.present;
            if (key.is(QLatin1StringView("id")))
                return member(present, Entry::HasId, [&] { return text(where.key("id"), entry.id); });
            if (key.is(QLatin1StringView("category")))
                return member(present, Entry::HasCategory, [&] { return text(where.key("category"), entry.category); });
            if (key.is(QLatin1StringView("key")))
                return member(present, Entry::HasKey, [&] { return text(where.key("key"), entry.key); });
            if (key.is(QLatin1StringView("title")))
                return member(present, Entry::HasTitle, [&] { return titles(where.key("title"), entry); });
            if (key.is(QLatin1StringView("kind"))) {
                JsonText kind; // read and otherwise not used
                return member(present, Entry::HasKind, [&] { return text(where.key("kind"), kind); });
            }
            if (key.is(QLatin1StringView("files")))
                return member(present, Entry::HasFiles, [&] { return roles(where.key("files"), entry); });
            if (key.is(QLatin1StringView("moments"))) {
                // Emptied before the null test, so that a later null cancels an earlier list. The
                // optional keys below follow the same order; they have no bit in `present`, and
                // leaving one out is no fault.
                entry.moments.clear();
                return isNull() || moments(where.key("moments"), entry.moments);
            }
            if (key.is(QLatin1StringView("states"))) {
                entry.states.clear();
                return isNull() || files(where.key("states"), entry.states);
            }
            if (key.is(QLatin1StringView("loopStates"))) {
                entry.loopStates.clear();
                return isNull() || files(where.key("loopStates"), entry.loopStates);
            }
            if (key.is(QLatin1StringView("ambiance"))) {
                entry.ambiance.reset();
                return isNull() || ambiance(where.key("ambiance"), entry);
            }
            if (key.is(QLatin1StringView("seasonMoments"))) {
                entry.seasons.clear();
                entry.seasonFrames.clear();
                return isNull() || seasons(where.key("seasonMoments"), entry);
            }
            return m_json.skip();
        });
        if (!read
            || !required(entry.present,
                         {{Entry::HasId, "id"}, {Entry::HasCategory, "category"}, {Entry::HasKey, "key"},
                          {Entry::HasTitle, "title"}, {Entry::HasKind, "kind"}, {Entry::HasFiles, "files"}},
                         where))
            return false;
        // Reached only when the entry is complete, so build() can use id, category and key without
        // testing for them. An entry that build() turns down is left out without a fault, hence
        // the unconditional true.
        build(entry);
        return true;
    }

    bool root()
    {
        const Where top;
        enum : unsigned { Version = 1, Pieces = 2 };
        unsigned present = 0;
        const bool read = m_json.object([&](const JsonText &key) {
            if (key.is(QLatin1StringView("version"))) {
                qint64 version = 0; // read and otherwise not used
                return member(present, Version, [&] { return integer(top.key("version"), version); });
            }
            if (key.is(QLatin1StringView("pieces"))) {
                parsed.pieces.clear(); // a key met twice stands for its later value
                parsed.manifest.clear();
                return member(present, Pieces, [&] {
                    const auto where = top.key("pieces");
                    if (m_json.peek() != Kind::Array)
                        return wrongShape(where);
                    // Room for every file the catalogue lists, counted in one quick
                    // pass; a file object takes more than 32 bytes.
                    parsed.manifest.reserve(std::min(m_bytes.count("\"path\""), m_bytes.size() / 32));
                    return m_json.array([&](qsizetype i) { return entry(where.at(i)); });
                });
            }
            if (key.is(QLatin1StringView("minAppVersion"))) {
                parsed.minAppVersion.reset();
                JsonText version;
                if (isNull())
                    return true;
                if (!text(top.key("minAppVersion"), version))
                    return false;
                parsed.minAppVersion = version.toString();
                return true;
            }
            return m_json.skip();
        });
        return read && required(present, {{Version, "version"}, {Pieces, "pieces"}}, top);
    }

    // An unknown id gives nothing and build() then leaves the entry out, so a catalogue may list
    // categories this program lacks without being refused.
    std::optional<Category> category(const JsonText &id) const
    {
        for (const auto &category : Category::all()) {
            if (id.is(QStringView(category.id)))
                return category;
        }
        return std::nullopt;
    }

    // The order of the tests matters: local() writes to the manifest as soon as it accepts a path,
    // so the category and the still are settled before the other files are looked at. An entry
    // turned down thus adds nothing to the manifest.
    void build(Entry &entry)
    {
        auto category = this->category(entry.category);
        if (!category || !entry.still)
            return;
        auto still = local(*entry.still);
        if (!still)
            return;
        Piece piece;
        piece.id = entry.id.toString();
        piece.category = std::move(*category);
        piece.key = entry.key == entry.id ? piece.id : entry.key.toString();
        piece.still = std::move(*still);
        piece.moments = localMoments(entry.moments.data(), qsizetype(entry.moments.size()));
        piece.states = localFiles(entry.states);
        // The key is the fallback title. The loop then takes the first slot filled, in the order
        // interface language, English, French: with `de` as the language and titles in `en` and
        // `fr`, the English one is used.
        piece.title = piece.key;
        for (const auto &title : entry.titles) {
            if (title) {
                piece.title = title->toString();
                break;
            }
        }
        if (entry.loop)
            piece.loop = local(*entry.loop);
        if (entry.thumb)
            piece.thumb = local(*entry.thumb);
        piece.loopStates = localFiles(entry.loopStates);
        if (!entry.seasons.empty()) {
            for (const auto &[word, season] : keyed(entry.seasons, &Season::word)) {
                // Season words arrive from keyed() in ascending order, which makes cend() the
                // right hint for insert(). A season whose frames were all refused gets no entry,
                // rather than an empty list.
                auto local = localMoments(entry.seasonFrames.data() + season->first, season->count);
                if (!local.isEmpty())
                    piece.seasonMoments.insert(piece.seasonMoments.cend(), word, std::move(local));
            }
        }
        piece.ambiance = std::move(entry.ambiance);
        parsed.pieces.append(std::move(piece));
    }

    // The members of a dictionary by key, as a JSON object holds them: in
    // key order, a key met twice standing for its later value.
    template<typename T>
    static QList<std::pair<QString, const T *>> keyed(const std::vector<T> &items, JsonText T::*key)
    {
        // The pointers in the result lead into `items`, which must stay unchanged while the list
        // is in use; the callers walk it at once.
        QList<std::pair<QString, const T *>> out;
        out.reserve(qsizetype(items.size()));
        bool ordered = true;
        for (const auto &item : items) {
            out.append({(item.*key).toString(), &item});
            // Strictly less, so two equal neighbours also clear `ordered` and duplicates go
            // through the branch below. Keys already ascending and distinct skip the sort.
            ordered = ordered && (out.size() == 1 || out[out.size() - 2].first < out.last().first);
        }
        if (!ordered) {
            // Stability keeps equal keys in file order, on which the next step depends: unique()
            // run backwards keeps the last of each run and packs the survivors at the end. Items
            // a1, b1, a2 sort to a1, a2, b1; backwards, b1 and a2 stay and a1 goes. last.base()
            // then points at the first survivor, and erase() removes the one slot before it.
            std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
            const auto last = std::unique(out.rbegin(), out.rend(), [](const auto &a, const auto &b) { return a.first == b.first; });
            out.erase(out.begin(), last.base());
        }
        return out;
    }

    // The local cache file of `file`, or nothing when the cache folder
    // refuses its path. An accepted file's remote twin goes into the
    // manifest.
    std::optional<QUrl> local(const File &file)
    {
        QString relative = file.path.toString();
        // A path the folder refuses reaches neither the piece nor the manifest. The caller decides
        // what is lost with it: the whole piece for a still, just that file or frame otherwise.
        auto path = m_folder.file(relative);
        if (!path)
            return std::nullopt;
        QUrl url = QUrl::fromLocalFile(*path);
        // The remote address keeps the path as written; it is made when the file is fetched.
        if (m_base)
            parsed.manifest.insert(url, ManifestEntry{*m_base, std::move(relative), file.bytes, file.sha256});
        return url;
    }

    QList<Piece::Moment> localMoments(const Moment *frames, qsizetype count)
    {
        QList<Piece::Moment> out;
        out.reserve(count);
        // Refused frames are skipped, so the list can be shorter than `count`. The others keep
        // their catalogue order, the order in which Piece::current() scans them. With a count of
        // 0, `frames` is not read.
        for (const auto *moment = frames; moment < frames + count; ++moment) {
            if (auto url = local(moment->file))
                out.append(Piece::Moment{std::move(*url), moment->name.toString(), moment->dayFraction, moment->dark});
        }
        return out;
    }

    QMap<QString, QUrl> localFiles(const std::vector<std::pair<JsonText, File>> &files)
    {
        QMap<QString, QUrl> out;
        // Duplicates are settled before local() is called, so the earlier value of a repeated key
        // adds nothing to the manifest.
        for (const auto &[key, item] : keyed(files, &std::pair<JsonText, File>::first)) {
            if (auto url = local(item->second))
                out.insert(out.cend(), key, std::move(*url));
        }
        return out;
    }

    // A reference, so the QByteArray must outlive the parser: root() counts in it and run() reads
    // it again after a failure.
    const QByteArray &m_bytes;
    JsonCursor m_json;
    QString m_language;
    MediaFolder m_folder;
    std::optional<QUrl> m_base;
    Entry m_entry;
    std::optional<File> m_otherRole; // a role that no piece has, read and dropped
};

} // namespace

QString fileName()
{
    return QStringLiteral("catalog.json");
}

Decoded<Parsed> parse(const QByteArray &bytes, const QString &base, const QString &cacheFolder, const QString &language)
{
    Parser parser(bytes, base, cacheFolder, language);
    if (!parser.run())
        return Decoded<Parsed>::failure(parser.error);
    // The explicit move is needed because a member of a local object is not moved by a plain
    // return; the pieces and the manifest would be copied.
    return std::move(parser.parsed);
}

} // namespace RemoteCatalog
