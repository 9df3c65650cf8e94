#pragma once

#include "MixerFixtures.h"
#include "Services/System/NotificationService.h"
#include "DesignFixture.h"
#include "Platform/Testing/TestNotifications.h"
#include "Services/Catalog/Catalog.h"
#include "TestDesktopTryOn.h"
#include "TestEngineFacilities.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <iostream>

// The audio surfaces on the test display: a playing mixer over a small
// sound catalogue, a wallpaper engine on the platform doubles with a scene
// posted, and a picture standing for the gallery's scene.
class AudioScreensFixture : public DesignFixture, public TestEngineFacilities
{
protected:
    AudioScreensFixture()
    {
        displays.setDisplays({display(QStringLiteral("DP-1"), 1, QStringLiteral("11111111-1111-5111-8111-111111111111"), 0)});
        // the interface reads the time of the mixer, so that countdowns and
        // progress follow what the test plays
        interfaceClock = std::make_unique<InterfaceClock>(h.clock);
        InterfaceClock::provide(interfaceClock.get());
    }

    // A dusk-like gradient, so that the glass and the text shadows show.
    static QString writeBackdrop(const QString &path)
    {
        QImage image(1280, 800, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient sky(0, 0, 0, 800);
        sky.setColorAt(0, QColor(0x2B, 0x3A, 0x67));
        sky.setColorAt(0.55, QColor(0xE0, 0x8E, 0x6D));
        sky.setColorAt(1, QColor(0x3A, 0x2E, 0x39));
        painter.fillRect(image.rect(), sky);
        painter.setBrush(QColor(0x1F, 0x24, 0x30));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(300, 900), 700, 400);
        painter.drawEllipse(QPointF(1100, 950), 600, 420);
        painter.end();
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // A scene whose still and thumbnail are the backdrop.
    Piece postedScene(const QString &picture)
    {
        Piece p;
        p.id = QStringLiteral("lac-du-soir");
        p.category = {QStringLiteral("lacs"), QStringLiteral("Lacs")};
        p.key = p.id;
        p.title = QStringLiteral("Lac du soir");
        p.still = QUrl::fromLocalFile(picture);
        p.thumb = QUrl::fromLocalFile(picture);
        return p;
    }

    // The sound catalogue: two sounds and one long jazz track on disk.
    void loadSounds()
    {
        h.sound(QStringLiteral("musique/j1.wav"), QStringLiteral("0.05*sin(2*PI*220*t)"), 30.0);
        h.sound(QStringLiteral("pluie.wav"), QStringLiteral("0.05*sin(2*PI*440*t)"), 2.0);
        h.sound(QStringLiteral("vent.wav"), QStringLiteral("0.05*sin(2*PI*330*t)"), 2.0);
        h.load({MixerFixtures::sound(QStringLiteral("pluie")), MixerFixtures::sound(QStringLiteral("vent"))},
               {MixerFixtures::track(QStringLiteral("j1"), QStringLiteral("jazz"), 184)});
        h.mixer->setSceneAmbiance(Ambiance::make(QStringLiteral("Lac du soir"), MusicStyle::jazz,
                                                 {{QStringLiteral("pluie"), 0.4}, {QStringLiteral("vent"), 0.25}},
                                                 MixerFixtures::start()));
    }

    static void save(const QImage &image, const QString &name)
    {
        const auto folder = qEnvironmentVariable("MORIVANE_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/test-output/ambiance");
        ASSERT_TRUE(QDir().mkpath(folder));
        const auto file = folder + QLatin1Char('/') + name;
        ASSERT_TRUE(image.save(file)) << file.toStdString();
        std::cout << name.toStdString() << ": " << file.toStdString() << std::endl;
    }
    // Two pictures side by side.
    static QImage pair(const QImage &left, const QImage &right)
    {
        QImage both(left.width() + right.width(), std::max(left.height(), right.height()), QImage::Format_RGB32);
        QPainter painter(&both);
        painter.drawImage(0, 0, left);
        painter.drawImage(left.width(), 0, right);
        return both;
    }
    static void setObject(QObject *item, const char *name, QObject *value)
    {
        item->setProperty(name, QVariant::fromValue(value));
    }

    MixerFixtures::Harness h;
    Platform::Testing::TestNotifications notificationCenter;
    Defaults engineDefaults{TestEnvironment::path(QStringLiteral("Morivane.json"))};
    NotificationService notifications{notificationCenter, engineDefaults};
    Catalog catalog{engineDefaults};
    TestDesktopTryOn tryOn;
    WallpaperService engine{facilities(), engineDefaults, h.clock, catalog, &notifications, &tryOn, nullptr};
};
