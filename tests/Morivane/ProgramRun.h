#pragma once

// What the tests that start the real programs share: their paths, the
// sample content served on loopback, settings files, and synthetic input on
// the test display.

#include "Await.h"
#include "LoopbackHttpServer.h"
#include "SampleContent.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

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

inline void movePointer(QPoint to)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(to.x()), int16_t(to.y()), 0);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
}

// A click of the pointer's `button` (1: left, 3: right) at `at`.
inline void click(QPoint at, uint8_t button = 1)
{
    using namespace std::chrono_literals;
    movePointer(at);
    spin(80ms);
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
    spin(40ms);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
}

// Presses the pointer at `from`, moves it in small steps to `to` and lets go:
// slow enough for a drag and drop to find its target, as a hand would be.
inline void drag(QPoint from, QPoint to)
{
    using namespace std::chrono_literals;
    movePointer(from);
    spin(150ms);
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
    spin(100ms);
    for (int step = 1; step <= 30; ++step) {
        const QPoint at = from + (to - from) * step / 30;
        xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(at.x()), int16_t(at.y()), 0);
        xcb_flush(c);
        spin(30ms);
    }
    spin(300ms);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    spin(80ms);
}

// Presses and releases the key that types `keysym` in the server's keymap,
// with the keys of `held` held down in their order (0xffe3: Ctrl, 0xffe9: Alt).
inline bool pressKey(xcb_keysym_t keysym, std::initializer_list<xcb_keysym_t> held)
{
    using namespace std::chrono_literals;
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    const xcb_setup_t *setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto *map = xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr);
    const auto codeOf = [&](xcb_keysym_t wanted) {
        xcb_keycode_t code = 0;
        const xcb_keysym_t *syms = map ? xcb_get_keyboard_mapping_keysyms(map) : nullptr;
        for (int i = 0; syms && i < count * map->keysyms_per_keycode && !code; ++i) {
            if (syms[i] == wanted)
                code = xcb_keycode_t(setup->min_keycode + i / map->keysyms_per_keycode);
        }
        return code;
    };
    const xcb_keycode_t code = codeOf(keysym);
    QList<xcb_keycode_t> modifiers;
    for (const xcb_keysym_t modifier : held)
        modifiers.append(codeOf(modifier));
    std::free(map);
    const bool found = code && !modifiers.contains(xcb_keycode_t(0));
    if (found) {
        for (const xcb_keycode_t modifier : modifiers)
            xcb_test_fake_input(c, XCB_KEY_PRESS, modifier, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c);
        spin(40ms);
        xcb_test_fake_input(c, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        for (auto it = modifiers.crbegin(); it != modifiers.crend(); ++it)
            xcb_test_fake_input(c, XCB_KEY_RELEASE, *it, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    xcb_disconnect(c);
    return found;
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
