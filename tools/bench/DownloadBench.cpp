// morivane-bench-downloads [--work DIR] [--rounds N] [--hash-mib N] [--download-mib N]
//
// Times, in one run and on the same files:
//  - the SHA-256 of a 1 GiB file by Downloader::sha256 against
//    `openssl dgst -sha256` (target: at least 0.9 times its speed);
//  - the download of a 512 MiB file from morivane-sample-server (a separate
//    process on loopback), verified and moved into the cache by
//    Downloader::ensure, against `curl -o` followed by `openssl dgst -sha256`
//    (target: at most 1.2 times its time), with the growth of this process's
//    peak memory while it runs (target: under 64 MiB).
// Prints the figures and exits with 1 when a target is missed.

#include "Services/Catalog/Downloader.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// A file of `mib` MiB of pseudo-random bytes (nothing a disk or a hash could shortcut).
bool makeFile(const QString &path, qint64 mib)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::vector<quint64> block(kMiB / sizeof(quint64));
    quint64 state = 0x9e3779b97f4a7c15ULL;
    for (qint64 i = 0; i < mib; ++i) {
        for (auto &word : block) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            word = state;
        }
        if (file.write(reinterpret_cast<const char *>(block.data()), kMiB) != kMiB)
            return false;
    }
    return file.flush();
}

// Runs a program to its end; its wall time in seconds, or nothing when it failed.
std::optional<double> timeProgram(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (output)
        *output = process.readAllStandardOutput();
    return seconds;
}

QString opensslDigest(const QByteArray &output)
{
    // "SHA2-256(path)= <hex>" or "SHA256(path)= <hex>"
    return QString::fromLatin1(output.trimmed().split(' ').last());
}

qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const auto &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5"); // resets VmHWM to the present VmRSS
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void dropFromPageCache(const QString &path)
{
    // Our own copies are written anew each round; the source files stay cached
    // so that every run reads them from memory alike.
    QFile::remove(path);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption workOption(QStringLiteral("work"), QStringLiteral("Scratch folder (needs about 3 GiB)."), QStringLiteral("dir"));
    const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("Rounds per measure (default 5)."), QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption hashOption(QStringLiteral("hash-mib"), QStringLiteral("Size of the hashed file (default 1024)."), QStringLiteral("n"), QStringLiteral("1024"));
    const QCommandLineOption downloadOption(QStringLiteral("download-mib"), QStringLiteral("Size of the downloaded file (default 512)."), QStringLiteral("n"), QStringLiteral("512"));
    parser.addOptions({workOption, roundsOption, hashOption, downloadOption});
    parser.process(app);
    const int rounds = std::max(1, parser.value(roundsOption).toInt());
    const qint64 hashMiB = std::max<qint64>(1, parser.value(hashOption).toLongLong());
    const qint64 downloadMiB = std::max<qint64>(1, parser.value(downloadOption).toLongLong());

    QTemporaryDir scratch(parser.isSet(workOption) ? parser.value(workOption) + QStringLiteral("/bench-XXXXXX")
                                                   : QStringLiteral("/var/tmp/morivane-bench-XXXXXX"));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no scratch folder\n");
        return 2;
    }
    const auto work = scratch.path();
    // the cache goes to the scratch folder, never to the user's
    qputenv("XDG_DATA_HOME", QFile::encodeName(work + QStringLiteral("/data")));
    bool met = true;

    // Verification
    const auto hashed = work + QStringLiteral("/hash.bin");
    std::printf("preparing %lld MiB and %lld MiB files in %s\n", hashMiB, downloadMiB, qPrintable(work));
    if (!makeFile(hashed, hashMiB)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(hashed));
        return 2;
    }
    Downloader::sha256(hashed); // both start from a warm page cache
    std::vector<double> ours, theirs;
    for (int i = 0; i < rounds; ++i) {
        QByteArray output;
        const auto openssl = timeProgram(QStringLiteral("openssl"), {QStringLiteral("dgst"), QStringLiteral("-sha256"), hashed}, &output);
        QElapsedTimer timer;
        timer.start();
        const auto digest = Downloader::sha256(hashed);
        ours.push_back(double(timer.nsecsElapsed()) / 1e9);
        if (!openssl || opensslDigest(output) != digest) {
            std::fprintf(stderr, "openssl failed or disagrees\n");
            return 2;
        }
        theirs.push_back(*openssl);
    }
    const double mb = double(hashMiB * kMiB) / 1e6;
    const double speedRatio = median(theirs) / median(ours);
    std::printf("\nSHA-256 of %lld MiB, median of %d:\n", hashMiB, rounds);
    std::printf("  Downloader::sha256       %6.3f s  %7.0f MB/s\n", median(ours), mb / median(ours));
    std::printf("  openssl dgst -sha256     %6.3f s  %7.0f MB/s\n", median(theirs), mb / median(theirs));
    std::printf("  speed ratio %.2f (target >= 0.90): %s\n", speedRatio, speedRatio >= 0.9 ? "met" : "MISSED");
    met = met && speedRatio >= 0.9;
    QFile::remove(hashed);

    // Download
    const auto served = work + QStringLiteral("/served");
    const auto source = served + QStringLiteral("/v2/files/big.bin");
    if (!makeFile(source, downloadMiB)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(source));
        return 2;
    }
    const auto digest = Downloader::sha256(source);
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QStringLiteral(MORIVANE_SAMPLE_SERVER), {served});
    if (!server.waitForStarted() || !server.waitForReadyRead(10000)) {
        std::fprintf(stderr, "the sample server did not start\n");
        return 2;
    }
    const QString base = QString::fromLatin1(server.readLine().trimmed());
    const QUrl remote(base + QStringLiteral("/files/big.bin"));

    const auto cache = Downloader::cacheDirectory();
    if (!cache) {
        std::fprintf(stderr, "no cache folder\n");
        return 2;
    }
    const auto destination = *cache + QStringLiteral("/files/big.bin");
    const auto curlCopy = work + QStringLiteral("/curl.bin");
    std::vector<double> downloads, baselines;
    qint64 worstGrowth = 0;
    for (int i = 0; i < rounds; ++i) {
        // baseline: curl saves it, openssl hashes it
        const auto curl = timeProgram(QStringLiteral("curl"), {QStringLiteral("-sSf"), QStringLiteral("-o"), curlCopy, remote.toString()});
        QByteArray output;
        const auto openssl = timeProgram(QStringLiteral("openssl"), {QStringLiteral("dgst"), QStringLiteral("-sha256"), curlCopy}, &output);
        if (!curl || !openssl || opensslDigest(output) != digest) {
            std::fprintf(stderr, "curl or openssl failed\n");
            return 2;
        }
        baselines.push_back(*curl + *openssl);
        dropFromPageCache(curlCopy);

        // ours: fetched, hashed on the way, verified and moved into place
        Downloader downloader;
        const auto file = QUrl::fromLocalFile(destination);
        downloader.registerEntries({{file, {remote, downloadMiB * kMiB, digest}}});
        const qint64 before = statusKiB("VmRSS:");
        resetPeak();
        QElapsedTimer timer;
        timer.start();
        const auto failure = QCoro::waitFor(downloader.ensure({file}));
        downloads.push_back(double(timer.nsecsElapsed()) / 1e9);
        const qint64 peak = statusKiB("VmHWM:");
        if (failure) {
            std::fprintf(stderr, "download failed: %s\n", qPrintable(failure->message()));
            return 2;
        }
        worstGrowth = std::max(worstGrowth, peak - before);
        dropFromPageCache(destination);
    }
    server.terminate();
    server.waitForFinished();

    const double timeRatio = median(downloads) / median(baselines);
    const double growthMiB = double(worstGrowth) / 1024;
    std::printf("\nDownload of %lld MiB from loopback, verified, median of %d:\n", downloadMiB, rounds);
    std::printf("  Downloader::ensure        %6.3f s  %7.0f MB/s\n", median(downloads), double(downloadMiB * kMiB) / 1e6 / median(downloads));
    std::printf("  curl -o + openssl dgst    %6.3f s  %7.0f MB/s\n", median(baselines), double(downloadMiB * kMiB) / 1e6 / median(baselines));
    std::printf("  time ratio %.2f (target <= 1.20): %s\n", timeRatio, timeRatio <= 1.2 ? "met" : "MISSED");
    std::printf("  peak memory growth %.1f MiB (target < 64): %s\n", growthMiB, growthMiB < 64 ? "met" : "MISSED");
    met = met && timeRatio <= 1.2 && growthMiB < 64;
    return met ? 0 : 1;
}
