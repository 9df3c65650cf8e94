/*
 * Creates folders on disk and reads their permission bits back, for the container's own path and
 * for a nested one. The folder call returns nullopt on success and otherwise a message, so each
 * test asserts on it before looking at the result.
 */
#include "Shared/SharedPaths.h"

#include "QtPrinters.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(SharedPaths, ContainerIsAPrivateFolderInTheDataHome)
{
    const auto path = SharedPaths::container();
    EXPECT_EQ(path, TestEnvironment::path("home/.local/share/K4XRQ7MZT9.com.corvalisstudio.morivane"));
    ASSERT_EQ(SharedPaths::ensurePrivateFolder(path), std::nullopt);
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // a folder left open to others is closed again
    ::chmod(QFile::encodeName(path).constData(), 0755);
    // The folder already exists with 0755, so the call has to correct the mode as well as create
    // what is missing.
    ASSERT_EQ(SharedPaths::ensurePrivateFolder(path), std::nullopt);
    ::stat(QFile::encodeName(path).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(SharedPaths, MissingParentsAreMadePrivateToo)
{
    const auto path = TestEnvironment::path("a/b/c");
    ASSERT_EQ(SharedPaths::ensurePrivateFolder(path), std::nullopt);
    // Each level is looked at, since a plain mkdir under a umask of 022 would leave the parents at
    // 0755.
    for (const auto &folder : {TestEnvironment::path("a"), TestEnvironment::path("a/b"), path}) {
        struct stat st = {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder.toStdString();
    }
}

TEST(SharedPaths, ALinkInPlaceOfTheContainerIsRefused)
{
    const auto elsewhere = TestEnvironment::path("elsewhere");
    QDir().mkpath(elsewhere);
    // Makes the parent alone, leaving the container's name free for the link.
    QDir().mkpath(QFileInfo(SharedPaths::container()).absolutePath());
    ASSERT_TRUE(QFile::link(elsewhere, SharedPaths::container()));
    const auto error = SharedPaths::ensurePrivateFolder(SharedPaths::container());
    ASSERT_TRUE(error);
    // The message has to name the refused path, so whoever reads it knows which entry to look at.
    EXPECT_TRUE(error->contains(SharedPaths::container())) << error->toStdString();
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}
