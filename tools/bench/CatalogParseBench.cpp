// morivane-bench-catalog [--scenes N] [--rounds N]
//
// Times, in one run and on the same bytes, the parse of a generated
// catalogue of 5,000 scenes of every kind (stills, loops and loop variants,
// weather variants, time-of-day series and one per season, sound recipes) by
// RemoteCatalog::parse against QJsonDocument::fromJson alone (target: at
// most 3 times its time), each call on its own and with the dropping of what
// it returned. The two are measured in turns, round after round, and
// compared by their medians, so that a busy machine weighs on both alike.
// Prints the figures and exits with 1 when either ratio misses the target.

#include "Model/RemoteCatalog.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Indexed by scene number modulo 11. As 11 and the four kinds of scene share no factor, each
// category meets each kind within 44 scenes: scene 0 is a plain "japon", scene 11 a "japon" with a
// series.
const QStringList kCategories = {"japon", "montagnes", "villes", "cotes", "forets", "ciel",
                                 "espace", "deserts", "cosy", "abstrait", "anime"};
// The order counts: series() derives each moment's dayFraction from its position here, so the
// names must stay in the order of the day.
const QStringList kMoments = {"aube", "matin", "jour", "apresmidi", "soir", "nuit"};
const QStringList kWeathers = {"pluie", "brume", "neige", "orage"};
const QStringList kSeasons = {"printemps", "ete", "automne", "hiver"};

// The digest is n in hexadecimal, padded with zeros to the 64 digits of a SHA-256, not the hash of
// real content: n = 255 gives 62 zeros then "ff", and 100255 bytes. Two files with the same n
// share size and digest and differ only by path.
QJsonObject file(const QString &path, int n)
{
    return {{QStringLiteral("path"), path},
            {QStringLiteral("bytes"), 100000 + n},
            {QStringLiteral("sha256"), QString::number(n, 16).rightJustified(64, QLatin1Char('0'))}};
}

// The folder must end with a slash, since the moment's name is appended to it directly. The six
// fractions run from 0.2 for the first moment to 0.8 for the last (0.2 + 0.12 × 5), and only
// "nuit" is marked dark.
QJsonArray series(const QString &folder, int n)
{
    QJsonArray moments;
    for (qsizetype m = 0; m < kMoments.size(); ++m)
        moments.append(QJsonObject{{QStringLiteral("name"), kMoments[m]},
                                   {QStringLiteral("dayFraction"), 0.2 + 0.12 * double(m)},
                                   {QStringLiteral("dark"), kMoments[m] == QLatin1String("nuit")},
                                   {QStringLiteral("file"), file(folder + kMoments[m] + QStringLiteral(".jpg"), n + int(m))}});
    return moments;
}

// Everything derives from the scene's number, so the same count gives the same catalogue on each
// run. The four kinds describe 2, 4, 10 and 32 files, 12 on average: 5,000 scenes make 60,000 file
// descriptions, and a count that is a multiple of 4 keeps the kinds even.
QByteArray generate(int scenes)
{
    QJsonArray pieces;
    for (int i = 0; i < scenes; ++i) {
        const QString id = QStringLiteral("scene-%1").arg(i);
        const QString folder = QStringLiteral("scenes/") + id + QLatin1Char('/');
        QJsonObject files{{QStringLiteral("still"), file(folder + QStringLiteral("still.jpg"), i)},
                          {QStringLiteral("thumb"), file(folder + QStringLiteral("thumb.jpg"), i + 1)}};
        QJsonObject entry{{QStringLiteral("id"), id},
                          {QStringLiteral("category"), kCategories[i % kCategories.size()]},
                          {QStringLiteral("key"), id},
                          {QStringLiteral("title"), QJsonObject{{QStringLiteral("fr"), QStringLiteral("Scène %1").arg(i)},
                                                                {QStringLiteral("en"), QStringLiteral("Scene %1").arg(i)}}},
                          {QStringLiteral("kind"), QStringLiteral("still")},
                          {QStringLiteral("ambiance"),
                           QJsonObject{{QStringLiteral("style"), QStringLiteral("lofi")},
                                       {QStringLiteral("sounds"), QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("pluie")},
                                                                                         {QStringLiteral("volume"), 0.4}}}}}}};
        switch (i % 4) {
        case 1: // a loop and loop variants
            files.insert(QStringLiteral("loop"), file(folder + QStringLiteral("loop.mp4"), i + 2));
            entry.insert(QStringLiteral("loopStates"),
                         QJsonObject{{QStringLiteral("neige-nuit"), file(folder + QStringLiteral("neige.mp4"), i + 3)}});
            break;
        case 2: { // weather and moment variants
            QJsonObject states;
            // Four weathers by two moments make eight files, from "pluie-jour" to "orage-nuit",
            // all with the same size and digest since they share i.
            for (const auto &weather : kWeathers)
                for (const auto &moment : {QStringLiteral("jour"), QStringLiteral("nuit")})
                    states.insert(weather + QLatin1Char('-') + moment,
                                  file(folder + weather + QLatin1Char('-') + moment + QStringLiteral(".jpg"), i));
            entry.insert(QStringLiteral("states"), states);
            break;
        }
        case 3: { // a time-of-day series, and one per season
            entry.insert(QStringLiteral("moments"), series(folder, i));
            QJsonObject seasons;
            for (const auto &season : kSeasons)
                seasons.insert(season, series(folder + season + QLatin1Char('/'), i));
            entry.insert(QStringLiteral("seasonMoments"), seasons);
            break;
        }
        default:
            break;
        }
        // Inserted after the switch because a QJsonObject is stored by value: put in the entry
        // earlier, it would lack the loop that case 1 adds.
        entry.insert(QStringLiteral("files"), files);
        pieces.append(entry);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("version"), 2},
                                     {QStringLiteral("minAppVersion"), QStringLiteral("1.0")},
                                     {QStringLiteral("pieces"), pieces}})
        .toJson(QJsonDocument::Compact);
}

// Takes a copy, so sorting leaves the caller's list in its order. The list must not be empty, as
// an even count reads the two middle values: {4, 1, 3, 2} gives 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const auto n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption scenesOption(QStringLiteral("scenes"), QStringLiteral("Scenes in the catalogue (default 5000)."), QStringLiteral("n"), QStringLiteral("5000"));
    const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("Rounds per measure (default 15)."), QStringLiteral("n"), QStringLiteral("15"));
    parser.addOptions({scenesOption, roundsOption});
    parser.addHelpOption();
    parser.process(app);
    // toInt() gives 0 for text that is not a number, so "--scenes abc" runs with one scene, not
    // with the default. For the rounds, the floor of 1 also keeps the lists given to median() and
    // fastest from being empty.
    const int scenes = std::max(1, parser.value(scenesOption).toInt());
    const int rounds = std::max(1, parser.value(roundsOption).toInt());

    const QByteArray bytes = generate(scenes);
    const QString base = QStringLiteral("https://contenu.example/v2");
    const QString cache = QStringLiteral("/home/user/.local/share/Morivane/catalog");
    qsizetype pieces = 0, files = 0;
    // seconds of the call, and of the call and the dropping of its result
    std::vector<double> reader, readerDropped, parse, parseDropped;
    QElapsedTimer clock;
    for (int i = 0; i < rounds + 1; ++i) { // the first round warms up and is not counted
        clock.start();
        // Held by pointer so that reset() can destroy the result at a chosen moment, between two
        // readings of the clock. The small allocation is timed on both sides.
        auto document = std::make_unique<QJsonDocument>(QJsonDocument::fromJson(bytes));
        const double readerCall = double(clock.nsecsElapsed()) / 1e9;
        if (!document->isObject())
            return 2;
        document.reset();
        // The clock still runs from before the call, so this reading covers both the parse and the
        // destruction.
        const double readerAll = double(clock.nsecsElapsed()) / 1e9;

        clock.start();
        auto parsed = std::make_unique<Decoded<RemoteCatalog::Parsed>>(RemoteCatalog::parse(bytes, base, cache, QStringLiteral("fr")));
        const double parseCall = double(clock.nsecsElapsed()) / 1e9;
        // Exit code 2 means that nothing could be measured, as distinct from 1 for a missed
        // target.
        if (!*parsed) {
            std::fprintf(stderr, "the catalogue does not parse: %s\n", qPrintable(parsed->error()));
            return 2;
        }
        pieces = (*parsed)->pieces.size();
        files = (*parsed)->manifest.size();
        // Restarted so that the check and the two counts above stay out of the figure. The drop is
        // then added to the call: 60 ms and 8 ms make 68 ms.
        clock.start();
        parsed.reset();
        const double parseAll = parseCall + double(clock.nsecsElapsed()) / 1e9;
        if (i > 0) {
            reader.push_back(readerCall);
            readerDropped.push_back(readerAll);
            parse.push_back(parseCall);
            parseDropped.push_back(parseAll);
        }
    }

    const auto fastest = [](const std::vector<double> &values) { return *std::min_element(values.begin(), values.end()); };
    const double ratio = median(parse) / median(reader);
    const double ratioDropped = median(parseDropped) / median(readerDropped);
    std::printf("Catalogue of %d scenes, %.1f MB, %lld pieces and %lld media files, median of %d:\n", scenes,
                double(bytes.size()) / 1e6, qlonglong(pieces), qlonglong(files), rounds);
    std::printf("                            call         call and result dropped\n");
    std::printf("  QJsonDocument::fromJson   %7.1f ms   %7.1f ms  (fastest %.1f / %.1f ms)\n", median(reader) * 1e3,
                median(readerDropped) * 1e3, fastest(reader) * 1e3, fastest(readerDropped) * 1e3);
    std::printf("  RemoteCatalog::parse      %7.1f ms   %7.1f ms  (fastest %.1f / %.1f ms)\n", median(parse) * 1e3,
                median(parseDropped) * 1e3, fastest(parse) * 1e3, fastest(parseDropped) * 1e3);
    // Judges the unrounded ratio, with the same limit as the exit code: 3.004 prints as 3.00 and
    // is still "MISSED".
    const auto verdict = [](double r) { return r <= 3.0 ? "met" : "MISSED"; };
    std::printf("  time ratio of the calls %.2f (target <= 3.00): %s\n", ratio, verdict(ratio));
    std::printf("  time ratio with the results dropped %.2f (target <= 3.00): %s\n", ratioDropped, verdict(ratioDropped));
    return ratio <= 3.0 && ratioDropped <= 3.0 ? 0 : 1;
}
