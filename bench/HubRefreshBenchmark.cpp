// The Hub's refresh (the family scan, the capture records and the login item) with 300 application
// bundles in the two Applications folders, a third of them one level down in sub-folders.

#include "OrvaneHub/HubModel.h"
#include "platform/fakes/BundleFixture.h"
#include "platform/fakes/FakeDistributedNotifications.h"
#include "platform/fakes/FakeLoginItemService.h"
#include "platform/fakes/FakeLoginRecords.h"
#include "platform/fakes/FakeSystemInfo.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/FakeWorkspace.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/ScriptedPrompter.h"
#include "platform/fakes/VirtualClock.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace orvane;

namespace {

// Writes the bundles to a temporary folder, builds a model over fake services, then times the
// refresh together with the reading of its statuses. The system root and the home both lie in that
// folder, and the bundles are written once, before the loop, so their cost is not measured. The
// same model serves every iteration.
void hubRefresh(benchmark::State& state) {
    QTemporaryDir dir;
    platform::AppPaths paths{dir.filePath("support"), dir.filePath("home/Desktop"), dir.filePath("root"),
                             dir.filePath("home")};
    const QString folders[] = {paths.systemRoot + "/Applications", paths.home + "/Applications"};
    const QString identifiers[] = {"com.apple.logic10", "org.orvane.LogicOrvane", "com.ableton.live",
                                   "org.orvane.AbletonOrvane"};
    for (int i = 0; i < 300; ++i) {
        // The parity of i picks the folder and every third bundle goes one level down: App 6 lands
        // in "Suite 6" of the system folder, App 7 directly in the home's.
        const QString folder = folders[i % 2] + (i % 3 == 0 ? QStringLiteral("/Suite %1").arg(i % 10) : QString());
        // The first eight bundles carry each of the four listed identifiers twice,
        // "com.apple.logic10" at i = 0 and 4 for example. The others get an identifier of their
        // own.
        const QString identifier = i < 8 ? identifiers[i % 4] : QStringLiteral("com.example.app%1").arg(i);
        platform::BundleFixture::write(QStringLiteral("%1/App %2.app").arg(folder).arg(i),
                                       platform::BundleFixture::info(identifier, "1.0"));
    }
    // The services are declared before the model, so they are destroyed after it.
    platform::FakeUserDefaults defaults;
    platform::FakeWorkspace workspace;
    platform::FakeDistributedNotifications notifications;
    platform::VirtualClock clock;
    platform::ManualMainQueue queue(clock);
    platform::ScriptedPrompter prompter;
    platform::FakeLoginItemService loginItems;
    platform::FakeLoginRecords loginRecords;
    platform::FakeSystemInfo system;
    platform::MainBundle mainBundle;
    hub::HubModel model({defaults, workspace, notifications, clock, queue, prompter, loginItems, loginRecords, paths,
                         system, mainBundle});
    for (auto _ : state) {
        model.refresh();
        benchmark::DoNotOptimize(model.statuses());
    }
}
BENCHMARK(hubRefresh)->Unit(benchmark::kMillisecond);

} // namespace
