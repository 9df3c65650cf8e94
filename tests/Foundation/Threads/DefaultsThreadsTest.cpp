#include "Foundation/Defaults.h"

#include "Await.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

// Runs without the shared test main: this executable is also built with the
// thread sanitizer, and holds only the store and what it needs.

namespace {

QTemporaryDir *g_root = nullptr;

QString keyOf(int thread, int i)
{
    return QStringLiteral("t%1/k%2").arg(thread).arg(i);
}

QString progressOf(int thread)
{
    return QStringLiteral("t%1/done").arg(thread);
}

qint64 valueOf(int thread, int i)
{
    return qint64(thread) * 1000000 + i;
}

QJsonObject fileObject(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

} // namespace

TEST(DefaultsThreads, EightThreadsWriteWhileTheMainThreadReads)
{
    constexpr int kThreads = 8;
    constexpr int kKeys = 250;
    const QTemporaryDir folder(g_root->filePath(QStringLiteral("eight-XXXXXX"))); // fresh when repeated
    const auto path = folder.filePath(QStringLiteral("Morivane.json"));
    Defaults d(path);

    int changes = 0;
    int offThread = 0;
    // a direct connection: the slot runs on whichever thread emits
    QObject::connect(&d, &Defaults::changed, [&](const QString &) {
        ++changes;
        if (QThread::currentThread() != d.thread())
            ++offThread;
    });

    std::latch start(kThreads + 1);
    std::atomic<int> finished = 0;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int i = 0; i < kKeys; ++i) {
                d.set(keyOf(t, i), valueOf(t, i));
                d.set(progressOf(t), i); // after the key: whoever sees this sees the key
                if (i % 50 == 49)
                    d.sync();
            }
            d.sync();
            ++finished;
        });
    }

    // The main thread reads while they write: a thread's progress never goes
    // back, and every key it covers is there with its value.
    start.arrive_and_wait();
    std::vector<qint64> seen(kThreads, -1);
    int wrongReads = 0;
    while (finished < kThreads) {
        for (int t = 0; t < kThreads; ++t) {
            const auto done = d.integer(progressOf(t)).value_or(-1);
            if (done < seen[t])
                ++wrongReads;
            seen[t] = done;
            if (done >= 0 && d.integer(keyOf(t, int(done))) != valueOf(t, int(done)))
                ++wrongReads;
        }
        QCoreApplication::processEvents();
    }
    for (auto &writer : writers)
        writer.join();
    EXPECT_EQ(wrongReads, 0);

    // Each thread saved after its last write, and saves reach the file in the
    // order they read the store: the file already holds everything.
    const auto saved = fileObject(path);
    EXPECT_EQ(saved.size(), kThreads * (kKeys + 1));

    // one change signal per write, every one on the store's thread
    EXPECT_TRUE(waitUntil([&] { return changes == kThreads * kKeys * 2; })) << changes;
    EXPECT_EQ(offThread, 0);

    int missing = 0;
    const Defaults reread(path);
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kKeys; ++i) {
            missing += d.integer(keyOf(t, i)) != valueOf(t, i);
            missing += reread.integer(keyOf(t, i)) != valueOf(t, i);
        }
        missing += d.integer(progressOf(t)) != kKeys - 1;
        missing += reread.integer(progressOf(t)) != kKeys - 1;
    }
    EXPECT_EQ(missing, 0);
}

TEST(DefaultsThreads, TheStandardStoreIsMadeOnceAndSavesOnTheMainThread)
{
    // Eight worker threads ask at the same moment; none has an event loop
    // and all end before the main thread looks at the file.
    constexpr int kThreads = 8;
    std::latch start(kThreads);
    std::vector<Defaults *> stores(kThreads, nullptr);
    std::vector<std::thread> askers;
    for (int t = 0; t < kThreads; ++t) {
        askers.emplace_back([&, t] {
            start.arrive_and_wait();
            stores[t] = &Defaults::standard();
            stores[t]->set(QStringLiteral("asker%1").arg(t), t);
        });
    }
    for (auto &asker : askers)
        asker.join();

    for (auto *store : stores)
        EXPECT_EQ(store, stores.front());
    auto &standard = Defaults::standard();
    EXPECT_EQ(&standard, stores.front());
    EXPECT_EQ(standard.thread(), QCoreApplication::instance()->thread());
    EXPECT_EQ(standard.filePath(), Defaults::standardPath());
    EXPECT_TRUE(standard.filePath().startsWith(g_root->path()));

    // saved without being asked to, by the timer of the main thread
    EXPECT_TRUE(waitUntil([] { return fileObject(Defaults::standardPath()).size() == kThreads; }));
    const auto saved = fileObject(Defaults::standardPath());
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(saved.value(QStringLiteral("asker%1").arg(t)).toInt(-1), t);
}

int main(int argc, char **argv)
{
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/morivane-threads-XXXXXX"));
    g_root = &root;
    // the standard store must find its file here, never in the user's folder
    qputenv("HOME", QFile::encodeName(root.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("config"))));
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
