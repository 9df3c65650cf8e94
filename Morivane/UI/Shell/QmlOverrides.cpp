/*
 * Redirects single QML files of the interface module to a folder on disk. install reads the
 * environment and registers the interceptor; the engine then passes the URLs it resolves through
 * intercept, which answers with a local file or the URL unchanged.
 */
#include "UI/Shell/QmlOverrides.h"

#include "Foundation/TestMode.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>
#include <QUrl>

namespace {
const QString kModulePath = QStringLiteral("/qt/qml/Morivane/UI/");
}

QmlOverrides::QmlOverrides(QString folder)
    : m_folder(std::move(folder))
{
}

QUrl QmlOverrides::intercept(const QUrl &url, DataType type)
{
    if (type != QmlFile || url.scheme() != QLatin1String("qrc") || !url.path().startsWith(kModulePath))
        return url;
    // The path /qt/qml/Morivane/UI/Browse/BrowseCell.qml gives Browse/BrowseCell.qml, looked up
    // under the folder.
    const QString relative = url.path().mid(kModulePath.size());
    // a path of the module only, never one that climbs out of the folder
    if (relative.isEmpty() || QDir::cleanPath(relative) != relative || relative.startsWith(QLatin1String("..")))
        return url;
    const QFileInfo file(QDir(m_folder).filePath(relative));
    // A file the folder lacks falls back to the module's own, so the folder may hold just the
    // swapped ones.
    return file.isFile() ? QUrl::fromLocalFile(file.absoluteFilePath()) : url;
}

std::unique_ptr<QmlOverrides> QmlOverrides::install(QQmlEngine &engine)
{
    const QString folder = qEnvironmentVariable("MORIVANE_QML_OVERRIDES");
    if (folder.isEmpty() || !TestMode::isOn() || !QFileInfo(folder).isDir())
        return nullptr;
    auto overrides = std::make_unique<QmlOverrides>(folder);
    engine.addUrlInterceptor(overrides.get());
    return overrides;
}
