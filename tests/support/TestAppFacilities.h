#pragma once

#include "App/AppState.h"
#include "Linux/FfmpegVideoFrames.h"
#include "Linux/LibheifWriter.h"
#include "Platform/Facility.h"
#include "Platform/Testing/TestAudioOutput.h"
#include "Platform/Testing/TestDesktopPictures.h"
#include "Platform/Testing/TestDesktopWindows.h"
#include "Platform/Testing/TestDisplaySleep.h"
#include "Platform/Testing/TestDisplays.h"
#include "Platform/Testing/TestFileManager.h"
#include "Platform/Testing/TestHotKeys.h"
#include "Platform/Testing/TestLoginItem.h"
#include "Platform/Testing/TestMicrophoneMonitor.h"
#include "Platform/Testing/TestMotionPreference.h"
#include "Platform/Testing/TestNetworkStatus.h"
#include "Platform/Testing/TestNotifications.h"
#include "Platform/Testing/TestNowPlaying.h"
#include "Platform/Testing/TestPowerSource.h"
#include "Platform/Testing/TestSleepMonitor.h"
#include "Platform/Testing/TestVideoLooper.h"
#include "Platform/Testing/TestWidgetCenter.h"

#include "TestEnvironment.h"

// The platform an application state is built on, as test doubles, with the
// power source installed for the functions that read the installed one. A
// test may put real displays, desktop pictures or an audio output in their
// place.
struct TestAppFacilities
{
    AppState::Facilities facilities(Platform::Displays &shownOn, Platform::DesktopPictures &setOn,
                                    Platform::AudioOutput *heardOn)
    {
        return {shownOn, setOn,         windows,  loopers,  motion,      power,   displaySleep,  sleep,
                nullptr, heic,          frames,   notifications, loginItem, hotKeys, fileManager, network,
                microphones, nowPlaying, widgetCenter, heardOn};
    }
    AppState::Facilities facilities() { return facilities(displays, pictures, &output); }

    // The folders of the test's own.
    static AppState::Folders folders()
    {
        return {TestEnvironment::path(QStringLiteral("scratch")), {},
                SaverHandOff::Folders{TestEnvironment::path(QStringLiteral("saver")),
                                      TestEnvironment::path(QStringLiteral("programs")),
                                      TestEnvironment::path(QStringLiteral("home")),
                                      TestEnvironment::path(QStringLiteral("home/.local/share"))}};
    }

    Platform::Testing::TestPowerSource power;
    Platform::ScopedFacility<Platform::PowerSource> powerInstalled{&power};
    Platform::Testing::TestDisplays displays;
    Platform::Testing::TestDesktopPictures pictures;
    Platform::Testing::TestAudioOutput output;
    Platform::Testing::TestDesktopWindows windows;
    Platform::Testing::TestVideoLoopers loopers;
    Platform::Testing::TestMotionPreference motion;
    Platform::Testing::TestDisplaySleep displaySleep;
    Platform::Testing::TestSleepMonitor sleep;
    Platform::LibheifWriter heic;
    Platform::FfmpegVideoFrames frames;
    Platform::Testing::TestNotifications notifications;
    Platform::Testing::TestLoginItem loginItem;
    Platform::Testing::TestHotKeys hotKeys;
    Platform::Testing::TestFileManager fileManager;
    Platform::Testing::TestNetworkStatus network;
    Platform::Testing::TestMicrophoneMonitor microphones;
    Platform::Testing::TestNowPlaying nowPlaying;
    Platform::Testing::TestWidgetCenter widgetCenter;
};
