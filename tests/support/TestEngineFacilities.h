#pragma once

#include "Linux/LibheifWriter.h"
#include "Platform/Facility.h"
#include "Platform/Testing/TestDesktopPictures.h"
#include "Platform/Testing/TestDesktopWindows.h"
#include "Platform/Testing/TestDisplaySleep.h"
#include "Platform/Testing/TestDisplays.h"
#include "Platform/Testing/TestMotionPreference.h"
#include "Platform/Testing/TestPowerSource.h"
#include "Platform/Testing/TestSleepMonitor.h"
#include "Platform/Testing/TestVideoLooper.h"
#include "Services/Wallpaper/WallpaperService.h"

// The platform facilities a wallpaper engine is built on, as test doubles,
// with the power source, the displays and the desktop pictures installed for
// the functions that read the installed ones. No location: the sky follows
// no place.
struct TestEngineFacilities
{
    // A connected display of 1920 × 1080 at `x`.
    static Platform::DisplayInfo display(const QString &name, quint32 number, const QString &uuid, int x)
    {
        Platform::DisplayInfo d;
        d.name = name;
        d.number = number;
        d.uuid = uuid;
        d.geometry = QRect(x, 0, 1920, 1080);
        return d;
    }

    WallpaperService::Facilities facilities()
    {
        return {displays, pictures, windows, loopers, motion, power, displaySleep, sleep, nullptr, heic};
    }

    Platform::Testing::TestPowerSource power;
    Platform::ScopedFacility<Platform::PowerSource> powerInstalled{&power};
    Platform::Testing::TestDisplays displays;
    Platform::ScopedFacility<Platform::Displays> displaysInstalled{&displays};
    Platform::Testing::TestDesktopPictures pictures;
    Platform::ScopedFacility<Platform::DesktopPictures> picturesInstalled{&pictures};
    Platform::Testing::TestDesktopWindows windows;
    Platform::Testing::TestVideoLoopers loopers;
    Platform::Testing::TestMotionPreference motion;
    Platform::Testing::TestDisplaySleep displaySleep;
    Platform::Testing::TestSleepMonitor sleep;
    Platform::LibheifWriter heic;
};
