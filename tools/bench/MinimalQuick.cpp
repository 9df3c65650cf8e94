// morivane-bench-minimal-quick IMAGE
//
// The yardstick of the shell benchmark: the smallest Qt Quick program that
// opens one 1280×800 window with one picture. Prints "première image" when
// its first frame is on screen, then leaves.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QQmlApplicationEngine engine;
    const QString qml = QStringLiteral(
                            "import QtQuick\nWindow { width: 1280; height: 800; visible: true; title: \"bench\"\n"
                            "Image { anchors.fill: parent; fillMode: Image.PreserveAspectCrop; source: \"%1\" } }")
                            .arg(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])).toString());
    engine.loadData(qml.toUtf8());
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 2;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [] {
            std::printf("première image\n");
            std::fflush(stdout);
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    return app.exec();
}
