#include "Shared/SharedPaths.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(SharedPaths, ContainerIsAPrivateFolderInTheDataHome)
{
    const auto path = SharedPaths::container();
    EXPECT_EQ(path, TestEnvironment::path("home/.local/share/K4XRQ7MZT9.com.corvalisstudio.morivane"));
    ASSERT_TRUE(SharedPaths::ensureContainer());
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // a folder left open to others is closed again
    ::chmod(QFile::encodeName(path).constData(), 0755);
    ASSERT_TRUE(SharedPaths::ensureContainer());
    ::stat(QFile::encodeName(path).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(SharedPaths, ALinkInPlaceOfTheContainerIsRefused)
{
    const auto elsewhere = TestEnvironment::path("elsewhere");
    QDir().mkpath(elsewhere);
    QDir().mkpath(QFileInfo(SharedPaths::container()).absolutePath());
    ASSERT_TRUE(QFile::link(elsewhere, SharedPaths::container()));
    EXPECT_FALSE(SharedPaths::ensureContainer());
}
