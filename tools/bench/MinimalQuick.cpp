// morivane-bench-minimal-quick IMAGE [--cycle]
//
// The yardstick of the shell benchmark: the smallest Qt Quick program that
// opens one 1280×800 window with one picture. Prints "première image" when
// its first frame is on screen, then leaves.
//
// With --cycle it opens no window at first and says "prêt", then reads its
// input: "open" opens the window ("première image" once drawn), "close"
// destroys it and hands the memory it can back to the system ("fermée"):
// what a window leaves behind in any Qt Quick program, for the memory
// measures.

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QUrl>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

void say(const char *text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2)
        return 2;
    const bool cycle = arguments.contains(QStringLiteral("--cycle"));
    QQmlEngine engine;
    const QString qml = QStringLiteral(
                            "import QtQuick\nWindow { width: 1280; height: 800; visible: true; title: \"bench\"\n"
                            "Image { anchors.fill: parent; fillMode: Image.PreserveAspectCrop; source: \"%1\" } }")
                            .arg(QUrl::fromLocalFile(arguments.at(1)).toString());
    std::unique_ptr<QQuickWindow> window;
    const auto open = [&] {
        QQmlComponent component(&engine);
        component.setData(qml.toUtf8(), QUrl());
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!window)
            return false;
        QObject::connect(
            window.get(), &QQuickWindow::frameSwapped, &app,
            [cycle] {
                say("première image");
                if (!cycle)
                    QCoreApplication::quit();
            },
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
        return true;
    };
    if (!cycle)
        return open() ? app.exec() : 2;

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char line[64] = {};
        const ssize_t read = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (read <= 0) {
            QCoreApplication::quit();
            return;
        }
        const QByteArray command = QByteArray(line).trimmed();
        if (command == "open" && !window) {
            if (!open())
                QCoreApplication::exit(2);
        } else if (command == "close" && window) {
            window.reset();
            engine.collectGarbage();
            engine.trimComponentCache();
            ::malloc_trim(0);
            say("fermée");
        }
    });
    say("prêt");
    return app.exec();
}
