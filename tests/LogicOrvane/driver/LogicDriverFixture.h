#pragma once
// The Logic driver's surroundings for in-process tests: the simulated Logic registered with an
// accessibility service of the test's own, a workspace listing a Logic bundle with the five
// localisations, a home for Logic's preference file, settings, a virtual clock and a manual main
// queue, a scripted prompter.

#include "LogicOrvane/driver/LogicServices.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/SharedInstance.h"
#include "platform/ax/Accessibility.h"
#include "platform/fakes/BundleFixture.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/FakeWorkspace.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/ScriptedPrompter.h"
#include "platform/fakes/VirtualClock.h"
#include "sim/logic/SimulatedLogic.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace orvane::logic::testing {

class LogicDriverFixture {
public:
    static constexpr qint32 pid = 4321;

    LogicDriverFixture() : queue(clock), scope(accessibility) {
        paths.home = dir.filePath("home");
        paths.systemRoot = dir.filePath("root");
        const QString bundle = paths.system("/Applications/Logic Pro.app");
        platform::BundleFixture::write(bundle, platform::BundleFixture::info("com.apple.logic10", "11.1", "6140"));
        for (const char* language : {"en", "fr", "de", "es", "it"})
            QDir().mkpath(bundle + "/Contents/Resources/" + language + ".lproj");
        workspace.registered["com.apple.logic10"] = {bundle};
    }

    // Starts the simulated Logic in that language, its preference asking for `preference`.
    void start(sim::logic::LogicTexts::Language language, const QString& preference) {
        prefer(preference);
        logic = std::make_unique<sim::logic::SimulatedLogic>(sim::logic::LogicProject::demo(language), pid, clock);
        accessibility.addApplication(logic->application());
    }
    void prefer(const QString& language) {
        const QString file = paths.inHome("Library/Preferences/com.apple.logic10.plist");
        QDir().mkpath(QFileInfo(file).path());
        platform::AtomicFile::write(file,
                                    platform::BundleFixture::propertyList({{"AppleLanguages", QVariantList{language}}},
                                                                          platform::BundleFixture::Format::binary));
    }
    LogicServices services() { return {defaults, queue, clock, workspace, paths, prompter}; }

    QTemporaryDir dir;
    platform::AppPaths paths;
    platform::FakeWorkspace workspace;
    platform::FakeUserDefaults defaults;
    platform::VirtualClock clock;
    platform::ManualMainQueue queue;
    platform::ScriptedPrompter prompter;
    platform::ax::Accessibility accessibility;
    platform::SharedInstance<platform::ax::Accessibility>::Scope scope;
    std::unique_ptr<sim::logic::SimulatedLogic> logic;
};

} // namespace orvane::logic::testing
