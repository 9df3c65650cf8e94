/*
 * Checks which module addresses the interceptor swaps for files of a local folder, first by
 * calling it directly and then through a real engine. The direct test feeds it pairs of address
 * and data type and compares the address that comes back. The engine test compiles a small
 * document that names a module type and looks at which file the resulting object was built from.
 */
#include "UI/Shell/QmlOverrides.h"

#include "TestFiles.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// A statically linked QML module has to be pulled in by name, or the import of Morivane.UI below
// would not find its types.
Q_IMPORT_QML_PLUGIN(Morivane_UIPlugin)

namespace {

const QUrl kCell(QStringLiteral("qrc:/qt/qml/Morivane/UI/Browse/BrowseCell.qml"));

} // namespace

TEST(QmlOverridesTest, OnlyAFileOfTheFolderAtTheModulesPathStandsInForAModuleFile)
{
    QTemporaryDir folder;
    writeFile(folder.filePath(QStringLiteral("Browse/BrowseCell.qml")), "import QtQuick\nItem {}\n");
    writeFile(folder.filePath(QStringLiteral("Outside.qml")), "import QtQuick\nItem {}\n");
    QmlOverrides overrides(folder.path());
    const QUrl replaced = QUrl::fromLocalFile(folder.filePath(QStringLiteral("Browse/BrowseCell.qml")));

    struct Case
    {
        const char *what;
        QUrl url;
        QQmlAbstractUrlInterceptor::DataType type;
        QUrl expected;
    };
    // In the first row, Browse/BrowseCell.qml follows the module's root, and that path under the
    // folder is the expected local file. The other rows expect their own address back unchanged.
    const Case cases[] = {
        {"a module file the folder holds", kCell, QQmlAbstractUrlInterceptor::QmlFile, replaced},
        {"a module file it does not hold", QUrl(QStringLiteral("qrc:/qt/qml/Morivane/UI/Browse/BrowseView.qml")),
         QQmlAbstractUrlInterceptor::QmlFile, QUrl(QStringLiteral("qrc:/qt/qml/Morivane/UI/Browse/BrowseView.qml"))},
        {"the same path as a picture or a link", kCell, QQmlAbstractUrlInterceptor::UrlString, kCell},
        {"another module's file", QUrl(QStringLiteral("qrc:/qt/qml/Other/Browse/BrowseCell.qml")),
         QQmlAbstractUrlInterceptor::QmlFile, QUrl(QStringLiteral("qrc:/qt/qml/Other/Browse/BrowseCell.qml"))},
        {"a path climbing out of the module", QUrl(QStringLiteral("qrc:/qt/qml/Morivane/UI/Browse/../../Outside.qml")),
         QQmlAbstractUrlInterceptor::QmlFile, QUrl(QStringLiteral("qrc:/qt/qml/Morivane/UI/Browse/../../Outside.qml"))},
    };
    for (const auto &c : cases)
        EXPECT_EQ(overrides.intercept(c.url, c.type), c.expected) << c.what;
}

TEST(QmlOverridesTest, TheEngineBuildsTheFolderFileWhereTheModuleNamesItsType)
{
    QTemporaryDir folder;
    writeFile(folder.filePath(QStringLiteral("Browse/BrowseCell.qml")), "import QtQuick\nItem { objectName: \"plain\" }\n");
    // Declared before the engine, so it is destroyed after it: the engine keeps a bare pointer and
    // does not own the interceptor.
    QmlOverrides overrides(folder.path());
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.addUrlInterceptor(&overrides);

    // the module's own cell has required properties: built bare, only the stand-in comes to be
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Morivane.UI\nItem { property Item cell: BrowseCell {} }\n", QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_NE(root, nullptr) << component.errorString().toStdString();
    const auto *cell = root->property("cell").value<QObject *>();
    ASSERT_NE(cell, nullptr);
    // Only the file written above sets this name, so it proves which one was built.
    EXPECT_EQ(cell->objectName(), QStringLiteral("plain"));
    engine.removeUrlInterceptor(&overrides);
}
