#include "Linux/DesktopPictureSupport.h"

#include "TestEnvironment.h"
#include "TestPictures.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Platform;

// The file the desktop shows is handed to it again under a new name, since
// the desktop ignores an update that names the file it already shows.
TEST(DesktopPictureSupport, TheFileShownAlreadyGetsANewNameThatShowsThePicture)
{
    QDir().mkpath(TestEnvironment::path(QStringLiteral("Images")));
    const auto real = TestPictures::save(TestPictures::solid(Qt::red), TestEnvironment::path(QStringLiteral("Images/aube.png")));
    const auto folder = TestEnvironment::path(QStringLiteral("desktop"));
    QDir().mkpath(folder);
    // the user's picture may be a link, relative to where it sits
    const auto link = TestEnvironment::path(QStringLiteral("fond.png"));
    ASSERT_TRUE(QFile::link(QStringLiteral("Images/aube.png"), link));

    for (const auto &source : {real, link}) {
        QString error;
        const auto path = DesktopPictureSupport::fileForDesktop(source, source, folder, &error);
        ASSERT_TRUE(path) << qPrintable(error);
        EXPECT_NE(*path, source);
        EXPECT_EQ(QFileInfo(*path).absolutePath(), folder);
        const QImage shown(*path);
        ASSERT_FALSE(shown.isNull()) << qPrintable(source) << " gave a file that is no picture";
        EXPECT_TRUE(TestPictures::near(shown.pixelColor(4, 4), Qt::red));
    }
    EXPECT_TRUE(TestPictures::near(QImage(real).pixelColor(4, 4), Qt::red)) << "the source changed";
}

TEST(DesktopPictureSupport, AFolderThatCannotTakeTheCopyIsAReasonWithoutThePath)
{
    const auto picture = TestPictures::save(TestPictures::solid(Qt::red), TestEnvironment::path(QStringLiteral("aube.png")));
    // a file where the folder should be
    const auto notAFolder = TestEnvironment::path(QStringLiteral("dossier"));
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QString error;
    EXPECT_EQ(DesktopPictureSupport::fileForDesktop(picture, picture, notAFolder, &error), std::nullopt);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(error.contains(TestEnvironment::folder())) << qPrintable(error);
}
