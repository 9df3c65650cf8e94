// morivane-bench-images [--rounds N] [--series-rounds N]
//
// Times, in one run and on the same files, (1) a 640 px thumbnail of a
// 5120 × 2880 JPEG by Thumbnails::write against `vipsthumbnail` (target: at
// most 1.5 times its time), and (2) a six-frame 5K series image by
// DynamicHEIC::build, awaited on the main thread, against `heif-enc` at the
// same quality (target: at most 1.2 times its time), while the main
// thread's longest pause is watched. The two sides are run in turns and
// compared by their medians. Ours run in this warm process; so that the
// thumbnail comparison is of the work alone, vipsthumbnail's start-up (its
// time on a 16 × 16 picture, timed in the same turns) is taken off its time.
// heif-enc's start-up stays in its time: it is a few milliseconds of seconds.
// Prints the figures and exits with 1 when a target is missed.

#include "MainThreadWatch.h"
#include "Platform/Linux/LibheifWriter.h"
#include "Services/Catalog/DynamicHEIC.h"
#include "Services/Catalog/Thumbnails.h"

#include <QCommandLineParser>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// A picture with gradients, shapes and fine noise, so that it costs what a
// photograph costs to decode and encode.
QImage scene(int seed)
{
    QImage image(5120, 2880, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 2880);
    sky.setColorAt(0, QColor::fromHsv((seed * 40) % 360, 160, 230));
    sky.setColorAt(1, QColor::fromHsv((seed * 40 + 120) % 360, 200, 60));
    painter.fillRect(image.rect(), sky);
    QRandomGenerator random(quint32(seed + 1));
    for (int i = 0; i < 400; ++i) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), 150, 200, 120));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(random.bounded(5120), random.bounded(2880)), random.bounded(20, 300),
                            random.bounded(20, 300));
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = int(random.bounded(16)) - 8;
            const QRgb p = line[x];
            line[x] = qRgb(std::clamp(qRed(p) + n, 0, 255), std::clamp(qGreen(p) + n, 0, 255),
                           std::clamp(qBlue(p) + n, 0, 255));
        }
    }
    return image;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double timeProcess(const QString &program, const QStringList &arguments)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
        std::exit(2);
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    QCommandLineOption roundsOption("rounds", "thumbnail rounds", "N", "15");
    QCommandLineOption seriesOption("series-rounds", "series rounds", "N", "1");
    parser.addOptions({roundsOption, seriesOption});
    parser.process(app);
    // a median of no rounds is no figure
    bool roundsRead = false, seriesRead = false;
    const int rounds = parser.value(roundsOption).toInt(&roundsRead);
    const int seriesRounds = parser.value(seriesOption).toInt(&seriesRead);
    if (!roundsRead || rounds < 1 || !seriesRead || seriesRounds < 1) {
        std::fprintf(stderr, "--rounds and --series-rounds take a whole number of at least 1\n");
        return 2;
    }

    QTemporaryDir dir;
    std::vector<QString> frames;
    for (int i = 0; i < 6; ++i) {
        frames.push_back(dir.filePath(QStringLiteral("frame%1.jpg").arg(i)));
        scene(i).save(frames.back(), "jpeg", 92);
    }

    // Thumbnails
    const QString tiny = dir.filePath(QStringLiteral("tiny.jpg"));
    scene(7).scaled(16, 16).save(tiny, "jpeg", 92);
    std::vector<double> ours, vips, vipsStart;
    for (int r = 0; r < rounds; ++r) {
        const QString mine = dir.filePath(QStringLiteral("ours%1.jpg").arg(r));
        QElapsedTimer timer;
        timer.start();
        if (!Thumbnails::write(frames[0], mine))
            return 2;
        ours.push_back(double(timer.nsecsElapsed()) / 1e6);
        vips.push_back(timeProcess(QStringLiteral("vipsthumbnail"),
                                   {frames[0], QStringLiteral("-s"), QStringLiteral("640"), QStringLiteral("-o"),
                                    dir.filePath(QStringLiteral("vips%1.jpg[Q=85]").arg(r))}));
        vipsStart.push_back(timeProcess(QStringLiteral("vipsthumbnail"),
                                        {tiny, QStringLiteral("-s"), QStringLiteral("8"), QStringLiteral("-o"),
                                         dir.filePath(QStringLiteral("tiny%1.jpg[Q=85]").arg(r))}));
    }
    const double vipsWork = std::max(median(vips) - median(vipsStart), 0.001);
    const double thumbRatio = median(ours) / vipsWork;
    std::printf("thumbnail 640 px of 5120x2880 JPEG: ours %.1f ms, vipsthumbnail %.1f ms without its start-up "
                "(%.1f ms in all, %.1f ms to start), ratio %.2f (target <= 1.5)\n",
                median(ours), vipsWork, median(vips), median(vipsStart), thumbRatio);

    // Series images
    const Platform::LibheifWriter writer;
    QList<Piece::Moment> moments;
    QStringList heifArguments = {QStringLiteral("-q"), QString::number(DynamicHEIC::quality)};
    for (int i = 0; i < 6; ++i) {
        moments << Piece::Moment{QUrl::fromLocalFile(frames[size_t(i)]), QStringLiteral("m%1").arg(i), 0.1 + 0.15 * i,
                                 i == 5};
        heifArguments << frames[size_t(i)];
    }
    std::vector<double> build, heifEnc;
    qint64 longestGap = 0;
    for (int r = 0; r < seriesRounds; ++r) {
        const QString folder = dir.filePath(QStringLiteral("dynamic%1").arg(r));
        QDir().mkpath(folder);
        MainThreadWatch watch;
        QElapsedTimer timer;
        timer.start();
        const auto result = QCoro::waitFor(DynamicHEIC::build(writer, QStringLiteral("bench"), moments, folder, {}));
        build.push_back(double(timer.nsecsElapsed()) / 1e6);
        longestGap = std::max<qint64>(longestGap, watch.longestGap().count());
        if (!std::holds_alternative<QUrl>(result)) {
            std::fprintf(stderr, "%s\n", qPrintable(std::get<DynamicHEIC::Failure>(result).message()));
            return 2;
        }
        heifEnc.push_back(timeProcess(QStringLiteral("heif-enc"),
                                      heifArguments + QStringList{QStringLiteral("-o"),
                                                                  dir.filePath(QStringLiteral("ref%1.heic").arg(r))}));
    }
    const double seriesRatio = median(build) / median(heifEnc);
    std::printf("six-frame 5K series at quality %d: ours %.0f ms, heif-enc %.0f ms, ratio %.2f (target <= 1.2); "
                "longest main-thread pause %lld ms\n",
                DynamicHEIC::quality, median(build), median(heifEnc), seriesRatio, static_cast<long long>(longestGap));
    return thumbRatio <= 1.5 && seriesRatio <= 1.2 ? 0 : 1;
}
