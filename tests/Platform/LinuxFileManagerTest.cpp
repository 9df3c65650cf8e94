#include "Platform/Linux/LinuxFileManager.h"

#include "Await.h"
#include "PrivateBus.h"
#include "TestEnvironment.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Stands for the desktop's file manager on the bus.
class FileManagerOnTheBus : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // Both lists only grow, so comparing with a list of one also proves that there was just one
    // call.
    QStringList shown;
    QStringList folders;

public Q_SLOTS:
    // The second argument is the startup id of the interface, which plays no part here.
    void ShowItems(const QStringList &uris, const QString &) { shown << uris; }
    void ShowFolders(const QStringList &uris, const QString &) { folders << uris; }
};

// A fake xdg-open alone on the PATH, writing its arguments to a file.
class FakeOpener
{
public:
    // The old PATH is saved before it is replaced. Afterwards only the script's folder is on it,
    // so no real xdg-open can be found, and the script has to call mv by its full path.
    FakeOpener()
        : m_path(qgetenv("PATH"))
    {
        const auto bin = TestEnvironment::path(QStringLiteral("bin"));
        QDir().mkpath(bin);
        QFile script(bin + QStringLiteral("/xdg-open"));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // One argument goes on each line. The text is written under another name and then moved,
        // so once the record exists it is complete.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part'\n/bin/mv '%1.part' '%1'\n").arg(record()).toUtf8());
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(bin));
    }
    ~FakeOpener() { qputenv("PATH", m_path); }

    static QString record() { return TestEnvironment::path(QStringLiteral("opened")); }
    static QByteArray opened()
    {
        QFile file(record());
        // A record that cannot be opened reads as empty, the same as one with nothing in it.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QByteArray m_path;
};

// A folder whose name a shell would read as commands.
QString awkwardFolder()
{
    // The spaces, the semicolon, the ampersand and the $( ) test the quoting; the é tests the
    // encoding.
    const auto folder = TestEnvironment::path(QStringLiteral("data/Morivane ; $(touch x) & é"));
    QDir().mkpath(folder);
    return folder;
}

} // namespace

TEST(LinuxFileManager, AsksTheFileManagerOnTheBus)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    auto server = bus.connect(QStringLiteral("file-manager"));
    FileManagerOnTheBus fileManager;
    ASSERT_TRUE(server.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    // Not meant to run here: its record would show that the fallback was used although the bus
    // answered.
    FakeOpener opener;

    const auto folder = awkwardFolder();
    Platform::LinuxFileManager files(bus.connect(QStringLiteral("client")));
    EXPECT_TRUE(await(files.reveal(folder)));
    // The bus gets a percent-encoded file URI, while xdg-open in the next test gets the plain
    // path.
    EXPECT_EQ(fileManager.shown, QStringList{QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded)});
    EXPECT_FALSE(QFile::exists(FakeOpener::record())) << "no fallback when the file manager answered";

    EXPECT_TRUE(await(files.openFolder(folder)));
    EXPECT_EQ(fileManager.folders, QStringList{QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded)});
    EXPECT_FALSE(QFile::exists(FakeOpener::record()));
}

TEST(LinuxFileManager, FallsBackToXdgOpenWithThePathAsItsOnlyArgument)
{
    PrivateBus bus; // nobody owns the file manager's name there
    ASSERT_TRUE(bus.isRunning());
    FakeOpener opener;
    const auto folder = awkwardFolder();
    Platform::LinuxFileManager files(bus.connect(QStringLiteral("client")));
    EXPECT_TRUE(await(files.reveal(folder)));
    ASSERT_TRUE(waitUntil([] { return QFile::exists(FakeOpener::record()); }));
    // One line means one argument; a path split at its spaces would have given several.
    EXPECT_EQ(FakeOpener::opened(), QFile::encodeName(folder) + '\n');
    EXPECT_FALSE(QFile::exists(TestEnvironment::path(QStringLiteral("x"))));

    // A missing folder is reported as false and not handed to the opener as a success.
    EXPECT_FALSE(await(files.reveal(TestEnvironment::path(QStringLiteral("absent")))));

    // Without this the next wait would be satisfied at once by the record that reveal left.
    QFile::remove(FakeOpener::record());
    EXPECT_TRUE(await(files.openFolder(folder)));
    ASSERT_TRUE(waitUntil([] { return QFile::exists(FakeOpener::record()); }));
    EXPECT_EQ(FakeOpener::opened(), QFile::encodeName(folder) + '\n');
    EXPECT_FALSE(await(files.openFolder(TestEnvironment::path(QStringLiteral("absent")))));
}

#include "LinuxFileManagerTest.moc"
