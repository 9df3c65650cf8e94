/*
 * Keeps one temporary folder for the process and, nested in it, one for the running test, and
 * points HOME and the XDG variables at the current one. prepareProcess must come first, since the
 * rest dereferences the process folder. The hooks run while the test's folder exists.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace TestEnvironment {

namespace {
std::unique_ptr<QTemporaryDir> g_processRoot;
std::unique_ptr<QTemporaryDir> g_testRoot;
std::function<void()> g_afterStart;
std::function<void()> g_beforeEnd;

void pointAt(const QString &root)
{
    // Makes the folder with its parents before exporting it, so the variable names one that is
    // there.
    const auto make = [&](const char *name, const QString &sub) {
        const auto dir = root + QLatin1Char('/') + sub;
        QDir().mkpath(dir);
        qputenv(name, QFile::encodeName(dir));
        return dir;
    };
    make("HOME", QStringLiteral("home"));
    make("XDG_DATA_HOME", QStringLiteral("home/.local/share"));
    make("XDG_CONFIG_HOME", QStringLiteral("home/.config"));
    make("XDG_CACHE_HOME", QStringLiteral("home/.cache"));
    make("XDG_STATE_HOME", QStringLiteral("home/.local/state"));
    const auto runtime = make("XDG_RUNTIME_DIR", QStringLiteral("runtime"));
    // The XDG rules want the runtime folder open to its owner alone, whatever the umask gave it.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
} // namespace

void setHooks(std::function<void()> afterStart, std::function<void()> beforeEnd)
{
    g_afterStart = std::move(afterStart);
    g_beforeEnd = std::move(beforeEnd);
}

void prepareProcess()
{
    g_processRoot = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/morivane-tests-XXXXXX"));
    g_processRoot->setAutoRemove(true);
    pointAt(g_processRoot->path());
    // Nothing a test starts may find the user's sound server or settings.
    qputenv("PULSE_RUNTIME_PATH", QFile::encodeName(g_processRoot->path() + QStringLiteral("/runtime/pulse")));
    qputenv("GSETTINGS_BACKEND", "memory");
    // The platform plugin is chosen when the Qt application is built, so this must be set earlier.
    // A non-empty MORIVANE_TEST_DISPLAY keeps the inherited platform.
    if (qEnvironmentVariableIsEmpty("MORIVANE_TEST_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

QString folder()
{
    // Between tests there is no test folder and the process folder stands in.
    return g_testRoot ? g_testRoot->path() : g_processRoot->path();
}

QString path(const QString &relative)
{
    return folder() + QLatin1Char('/') + relative;
}

void Listener::OnTestStart(const ::testing::TestInfo &)
{
    g_testRoot = std::make_unique<QTemporaryDir>(g_processRoot->path() + QStringLiteral("/test-XXXXXX"));
    pointAt(g_testRoot->path());
    // Tests speak French unless they ask otherwise.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    if (g_afterStart)
        g_afterStart();
}

void Listener::OnTestEnd(const ::testing::TestInfo &)
{
    if (g_beforeEnd)
        g_beforeEnd();
    // The hook above may still use the test's files, so they go only now; the variables then move
    // back, off the removed folder.
    g_testRoot.reset();
    pointAt(g_processRoot->path());
}

} // namespace TestEnvironment
