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
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <csignal>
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

inline void click(QPoint at)
{
    using namespace std::chrono_literals;
    movePointer(at);
    spin(80ms);
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
    spin(40ms);
    xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
}

// Presses and releases the key that types `keysym` in the server's keymap.
inline bool pressKey(xcb_keysym_t keysym)
{
    using namespace std::chrono_literals;
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    const xcb_setup_t *setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto *map = xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr);
    xcb_keycode_t code = 0;
    if (map) {
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
        for (int i = 0; i < count * map->keysyms_per_keycode && !code; ++i) {
            if (syms[i] == keysym)
                code = xcb_keycode_t(setup->min_keycode + i / map->keysyms_per_keycode);
        }
        std::free(map);
    }
    if (code) {
        xcb_test_fake_input(c, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c);
        spin(40ms);
        xcb_test_fake_input(c, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    xcb_disconnect(c);
    return code != 0;
}

// A started program that is ended at the end of the test.
struct Running
{
    QProcess process;
    Running(const QString &path, const QStringList &arguments, bool asTestRunner = true)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (!asTestRunner)
            environment.remove(QStringLiteral("MORIVANE_TEST_MODE"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(path, arguments);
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
