/*
 * Assembles what an application state starts from: its facilities, joining the inherited engine
 * doubles with the members here, and its folders, all inside the current test's folder. The video
 * frames and the picture check are the Linux implementations, not doubles. Base members are built
 * before these and destroyed after them.
 */
#pragma once

#include "App/AppState.h"
#include "Linux/FfmpegVideoFrames.h"
#include "Linux/LinuxPictureCheck.h"
#include "Platform/Testing/TestAudioOutput.h"
#include "Platform/Testing/TestFileManager.h"
#include "Platform/Testing/TestHotKeys.h"
#include "Platform/Testing/TestLoginItem.h"
#include "Platform/Testing/TestMicrophoneMonitor.h"
#include "Platform/Testing/TestNetworkStatus.h"
#include "Platform/Testing/TestNotifications.h"
#include "Platform/Testing/TestNowPlaying.h"
#include "Platform/Testing/TestWidgetCenter.h"

#include "TestEngineFacilities.h"
#include "TestEnvironment.h"

// The platform an application state is built on, as test doubles: the
// engine's, and the rest. A test may put real displays, desktop pictures or
// an audio output in their place (installing its displays after this).
struct TestAppFacilities : TestEngineFacilities
{
    // The arguments only go into the result. The inherited installed displays and pictures stay
    // the doubles, so code that reads the installed ones does not see these until the test
    // installs them too.
    AppState::Facilities facilities(Platform::Displays &shownOn, Platform::DesktopPictures &setOn,
                                    Platform::AudioOutput *heardOn)
    {
        // Filled by position, so the order must follow the fields of AppState::Facilities. The
        // nullptr in ninth place is the absent location, as in the engine's own list.
        return {shownOn,     setOn,     windows, loopers,     motion,     power,      displaySleep,
                sleep,       nullptr,   heic,    frames,      pictureCheck, notifications, loginItem, hotKeys,
                fileManager, network,   microphones, nowPlaying, widgetCenter, heardOn};
    }
    AppState::Facilities facilities() { return facilities(displays, pictures, &output); }

    // The folders of the test's own.
    static AppState::Folders folders()
    {
        // Paths are worked out at the call, so call this during a test. The two home paths match
        // the HOME and XDG_DATA_HOME set for that test.
        return {TestEnvironment::path(QStringLiteral("scratch")), {},
                SaverHandOff::Folders{TestEnvironment::path(QStringLiteral("saver")),
                                      TestEnvironment::path(QStringLiteral("programs")),
                                      TestEnvironment::path(QStringLiteral("home")),
                                      TestEnvironment::path(QStringLiteral("home/.local/share"))}};
    }

    Platform::Testing::TestAudioOutput output;
    Platform::FfmpegVideoFrames frames;
    Platform::LinuxPictureCheck pictureCheck;
    Platform::Testing::TestNotifications notifications;
    Platform::Testing::TestLoginItem loginItem;
    Platform::Testing::TestHotKeys hotKeys;
    Platform::Testing::TestFileManager fileManager;
    Platform::Testing::TestNetworkStatus network;
    Platform::Testing::TestMicrophoneMonitor microphones;
    Platform::Testing::TestNowPlaying nowPlaying;
    Platform::Testing::TestWidgetCenter widgetCenter;
};
