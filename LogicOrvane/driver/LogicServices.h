#pragma once
// What the Logic driver reaches outside Logic: settings, the main thread, time, the workspace,
// the folders, the prompter, synthesised input, the capture's guard and the library's plug-ins. The program's shared
// instances unless a test passes its own.

#include "LogicOrvane/driver/CaptureGuard.h"
#include "LogicOrvane/driver/OncePerProcess.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/InputSynth.h"
#include "platform/MainQueue.h"
#include "platform/Prompter.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

#include <QList>
#include <functional>

namespace orvane::logic {

struct LogicServices {
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    platform::MainQueue& mainQueue = platform::MainQueue::shared();
    platform::Clock& clock = platform::Clock::shared();
    const platform::Workspace& workspace = platform::Workspace::shared();
    const platform::AppPaths& paths = platform::AppPaths::shared();
    platform::Prompter& prompter = platform::Prompter::shared();
    platform::InputSynth& input = platform::InputSynth::shared();
    OncePerProcess& oncePerProcess = OncePerProcess::shared();
    // What the capture runs ask of the driver (their test track, the legacy menu's dump, the
    // variants the test track does not offer); none where nothing captures.
    CaptureGuard* captureGuard = nullptr;
    // The plug-ins the library offers, called on the main thread (the edition's binding reads the
    // application's library); none when not given.
    std::function<QList<AudioPlugin>()> libraryPlugins = {};
};

} // namespace orvane::logic
