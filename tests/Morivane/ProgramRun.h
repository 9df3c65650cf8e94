#pragma once

// What the tests that start the real programs share: their paths, the
// sample content served on loopback, settings files, and synthetic input on
// the test display.

#include "Await.h"
#include "LoopbackHttpServer.h"
#include "SampleContent.h"
#include "TestEnvironment.h"
#include "XClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>

inline QString program(const QString &relative)
{
    return qEnvironmentVariable("MORIVANE_BUILD_DIR") + QLatin1Char('/') + relative;
}

inline void writeJson(const QString &path, const QJsonObject &object)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(object).toJson());
}

inline QString settingsPath()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Morivane/Morivane.json");
}

// The ambiances the user saved, as the program keeps them.
inline QJsonArray savedAmbiances()
{
    QFile file(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Morivane/ambiances.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto document = QJsonDocument::fromJson(file.readAll());
    return document.isArray() ? document.array() : document.object().value(QStringLiteral("ambiances")).toArray();
}

// The sample content written into a folder of the test and served on loopback.
struct SampleSite
{
    QString folder;
    LoopbackHttpServer server;

    explicit SampleSite(const QString &name)
        : folder(TestEnvironment::path(name))
    {
    }
    // Writes and serves it; false (with the reason added to the test) when that fails.
    bool start()
    {
        const auto failure = writeSampleContent(folder);
        if (failure) {
            ADD_FAILURE() << failure->toStdString();
            return false;
        }
        server.serveFolder(folder);
        return server.start();
    }
    QString catalogBaseUrl() const { return server.baseUrl().toString() + QStringLiteral("/v2"); }
};

// Synthetic input on the test display, as a hand gives it.
inline void movePointer(QPoint to)
{
    XClient().moveTo(to);
}

// A click of the pointer's `button` (1: left, 3: right) at `at`.
inline void click(QPoint at, uint8_t button = 1)
{
    XClient().click(at, button);
}

inline void drag(QPoint from, QPoint to)
{
    XClient().drag(from, to);
}

// The key that types `keysym`, with the keys of `held` held down in their
// order (0xffe3: Ctrl, 0xffe9: Alt); false when one of them has no key.
inline bool pressKey(xcb_keysym_t keysym, std::initializer_list<xcb_keysym_t> held)
{
    return XClient().typeKey(keysym, held);
}

// The same with at most one key held (0 for none).
inline bool pressKey(xcb_keysym_t keysym, xcb_keysym_t modifier = 0)
{
    return modifier ? pressKey(keysym, {modifier}) : pressKey(keysym, std::initializer_list<xcb_keysym_t>{});
}

// Types `text` key by key; only characters typed without a modifier in the
// server's keymap (lower-case letters, digits, "/", ".", "-"). False when one
// has no key.
inline bool typeText(const QString &text)
{
    using namespace std::chrono_literals;
    for (const QChar ch : text) {
        if (ch.unicode() > 0x7e || ch.isUpper() || !pressKey(xcb_keysym_t(ch.unicode())))
            return false;
        spin(20ms);
    }
    return true;
}

// One of the interface's named colours ("accent", "dangerInk", …) in the light or the dark look.
inline QColor themeColor(const QString &name, bool light)
{
    QFile file(qEnvironmentVariable("MORIVANE_SOURCE_DIR") + QStringLiteral("/Morivane/UI/Design/colors.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto colors = QJsonDocument::fromJson(file.readAll()).object();
    return QColor(colors.value(name).toObject().value(light ? QStringLiteral("light") : QStringLiteral("dark")).toString());
}

inline QColor accentColor(bool light)
{
    return themeColor(QStringLiteral("accent"), light);
}

inline bool nearColor(QColor c, QColor wanted, int tolerance = 14)
{
    return std::abs(c.red() - wanted.red()) < tolerance && std::abs(c.green() - wanted.green()) < tolerance
           && std::abs(c.blue() - wanted.blue()) < tolerance;
}

// The runs of `colour` at least 12 px long along the row `y`, each as its middle x.
inline QList<int> colourRuns(const QImage &image, int y, QColor colour)
{
    QList<int> runs;
    int start = -1;
    for (int x = 0; x <= image.width(); ++x) {
        const bool near = x < image.width() && nearColor(image.pixelColor(x, y), colour);
        if (near && start < 0)
            start = x;
        if (!near && start >= 0) {
            if (x - start >= 12)
                runs.append((start + x) / 2);
            start = -1;
        }
    }
    return runs;
}

// How many pixels of `area` are near `colour`.
inline int colourCount(const QImage &image, const QRect &area, QColor colour)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += nearColor(image.pixelColor(x, y), colour) ? 1 : 0;
    }
    return count;
}

// How far apart two pictures of one size are: the mean difference of their
// pixels' channels, summed.
inline double pictureDistance(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
        }
    }
    return sum / std::max(1, a.width() * a.height());
}

// A picture as the program draws it in `size`: filling it, cropped, never stretched.
inline QImage filledPicture(const QImage &picture, QSize size)
{
    const QImage scaled = picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2, size.width(),
                       size.height());
}

// A small grid of a picture's colours, for comparing pictures of any size.
inline QImage coarsePicture(const QImage &image)
{
    return image.scaled(24, 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A started program that is ended at the end of the test. With `keepOutput`
// what it writes is kept in `output` (and still shown).
struct Running
{
    QProcess process;
    QByteArray output;
    Running(const QString &path, const QStringList &arguments, bool asTestRunner = true, bool keepOutput = false)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // programs speak French, as the tests do, unless a test chose a language
        if (environment.value(QStringLiteral("LANGUAGE")).isEmpty())
            environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("fr"));
        if (!asTestRunner)
            environment.remove(QStringLiteral("MORIVANE_TEST_MODE"));
        process.setProcessEnvironment(environment);
        if (keepOutput) {
            process.setProcessChannelMode(QProcess::MergedChannels);
            QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, [this] {
                const QByteArray read = process.readAllStandardOutput();
                output += read;
                std::fwrite(read.constData(), 1, size_t(read.size()), stderr);
            });
        } else {
            process.setProcessChannelMode(QProcess::ForwardedChannels);
        }
        process.start(path, arguments);
    }
    // Whether it has written `text` (with `keepOutput`).
    bool said(const QByteArray &text) const { return output.contains(text); }
    // Waits for the end while the test's own event loop runs (the content
    // server of the test answers from it); false when it is still running.
    bool finish(std::chrono::milliseconds timeout = std::chrono::seconds(60))
    {
        return waitUntil([&] { return process.state() == QProcess::NotRunning; }, timeout);
    }
    ~Running()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(process.processId()), SIGTERM);
        if (!process.waitForFinished(15000))
            process.kill();
    }
};

// Poses a scene through the running program's "next scene" intent, asking
// again while its catalogue is still loading.
inline bool poseNextScene(std::chrono::milliseconds timeout = std::chrono::seconds(90))
{
    return waitUntil(
        [] {
            Running next(program(QStringLiteral("Morivane/morivane")),
                         {QStringLiteral("--intent"), QStringLiteral("next-wallpaper")});
            return next.finish(std::chrono::seconds(30)) && next.process.exitCode() == 0;
        },
        timeout);
}
