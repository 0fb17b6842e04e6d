#pragma once
// What the Logic driver reaches outside Logic: settings, the main thread, time, the workspace,
// the folders, the prompter and synthesised input. The program's shared instances unless a test passes its own.

#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/InputSynth.h"
#include "platform/MainQueue.h"
#include "platform/Prompter.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

namespace orvane::logic {

struct LogicServices {
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    platform::MainQueue& mainQueue = platform::MainQueue::shared();
    platform::Clock& clock = platform::Clock::shared();
    const platform::Workspace& workspace = platform::Workspace::shared();
    const platform::AppPaths& paths = platform::AppPaths::shared();
    platform::Prompter& prompter = platform::Prompter::shared();
    platform::InputSynth& input = platform::InputSynth::shared();
};

} // namespace orvane::logic
