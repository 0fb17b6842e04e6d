// What the library sidebar computes when it is drawn, over 10,000 plug-ins of 500 makers with
// 5,000 pictures, 200 plug-ins marked for capture through the DAW and 50 favourite groups: the
// per-maker picture statistics, the manufacturer entries, the type entries and every group's
// count, together (target: under 16 ms in Release).

#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/cards/SidebarModel.h"
#include "OrvaneCore/favorites/PluginChainStore.h"
#include "OrvaneCore/insertion/AccessibilityPermission.h"
#include "OrvaneCore/insertion/DAWWarningCenter.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/matching/FormatLinkStore.h"
#include "OrvaneCore/model/DAWVisualCapture.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/shell/NoDAWDriver.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "bench/support/SyntheticLibrary.h"
#include "family/CaptureActivity.h"
#include "platform/ax/Accessibility.h"
#include "platform/fakes/FakeDistributedNotifications.h"
#include "platform/fakes/FakeScreenCapture.h"
#include "platform/fakes/FakeSystemInfo.h"
#include "platform/fakes/FakeWorkspace.h"
#include "tests/support/core/LibraryStores.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace orvane;
using orvane::bench::SyntheticLibrary;

namespace {

// Takes every plug-in that is not an Audio Unit, as an edition's capture through the DAW would.
class VSTCapture : public DAWVisualCapture {
public:
    bool canCapture(PluginType) const override { return true; }
    QList<AudioPlugin> capturablePlugins(const QList<AudioPlugin>& natives, const QList<AudioPlugin>& others,
                                         bool) const override {
        QList<AudioPlugin> kept = natives;
        for (const AudioPlugin& plugin : others) {
            if (plugin.format != PluginFormat::au)
                kept.append(plugin);
        }
        return kept;
    }
    void logBatchRequest(const QList<AudioPlugin>&, const QList<AudioPlugin>&, bool,
                         const std::optional<QString>&) override {}
    void startBatch(const AudioPlugin&) override {}
    void capture(const AudioPlugin&) override {}
    QSet<QString> unavailableNativeKeys() const override { return {}; }
    void clearUnavailableMarks() override {}
    std::optional<QString> dawVersion() const override { return std::nullopt; }
    QString helpText() const override { return {}; }
    QString symbolName() const override { return {}; }
};

class CapturingDriver : public NoDAWDriver {
public:
    std::shared_ptr<DAWVisualCapture> visualCapture() const override { return capture_; }

private:
    std::shared_ptr<DAWVisualCapture> capture_ = std::make_shared<VSTCapture>();
};

struct Fixture : orvane::testing::LibraryStores {
    Fixture() {
        SyntheticLibrary::Result made = SyntheticLibrary::make(10'000);
        for (int index = 0; index < made.plugins.size(); ++index)
            made.plugins[index].manufacturer = QStringLiteral("Maker %1").arg(index % 500);
        library.setScannedPlugins(made.plugins);
        for (int index = 0; index < made.plugins.size(); index += 2)
            thumbnails.markChanged(made.plugins[index].componentKey(), true);
        for (int index = 1; index < 400; index += 2)
            capture.markForDAWCapture(made.plugins[index]);
        QList<FavoriteGroup> groups;
        for (int index = 0; index < 50; ++index) {
            FavoriteGroup group{.id = QUuid::createUuid(), .name = QStringLiteral("Groupe %1").arg(index)};
            if (index % 5 != 0)
                group.parentID = groups[index - index % 5].id;
            for (int member = index * 20; member < index * 20 + 20; ++member)
                group.keys.append(made.plugins[member].componentKey());
            groups.append(group);
        }
        this->groups.setGroups(groups);
        // Every line of the tree is built, with its count.
        for (const FavoriteGroup& group : groups)
            this->groups.setExpanded(true, group.id);
    }

    Orvane::ConfigurationScope configuration{QStringLiteral("LogicOrvane"), std::make_shared<CapturingDriver>()};
    QTemporaryDir dir;
    platform::AppPaths paths{dir.filePath("support"), dir.filePath("Desktop"), "/", dir.path()};
    platform::FakeDistributedNotifications notifications;
    family::CaptureActivity activity{notifications, clock, paths};
    platform::FakeScreenCapture screen;
    platform::MainBundle bundle;
    platform::ax::Accessibility accessibility;
    platform::FakeWorkspace workspace;
    platform::FakeSystemInfo system;
    AccessibilityPermission permission{accessibility, workspace, prompter, system, queue};
    DAWWarningCenter warnings{queue, prompter, {}};
    InsertionCenter journal{queue, clock, variants, types, permission, warnings};
    ThumbnailStore thumbnails{storeDefaults, queue};
    VisualCaptureService capture{{.defaults = &storeDefaults,
                                  .journal = &journal,
                                  .thumbnails = &thumbnails,
                                  .favorites = &favorites,
                                  .variants = &variants,
                                  .activity = &activity,
                                  .prompter = &prompter,
                                  .permission = ScreenCapturePermission(screen, workspace),
                                  .bundle = &bundle,
                                  .paths = &paths}};
    FormatLinkStore links{storeDefaults};
    PluginChainStore chains{dir.filePath("chains"), clock, {}, prompter, queue};
    PluginLibrary library{collaborators()};
    SidebarModel model{library,
                       {.groups = &groups,
                        .favorites = &favorites,
                        .chains = &chains,
                        .capture = &capture,
                        .thumbnails = &thumbnails,
                        .formatLinks = &links,
                        .journal = &journal,
                        .queue = &queue}};
};

void BM_SidebarBuild(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        const SidebarModel::PluginLists lists = fixture.model.pluginLists();
        benchmark::DoNotOptimize(fixture.model.visualStatsByManufacturer(lists.visible, lists.hidden));
        benchmark::DoNotOptimize(fixture.library.manufacturerEntries());
        benchmark::DoNotOptimize(fixture.library.typeEntries());
        benchmark::DoNotOptimize(fixture.model.groupLines());
    }
}
BENCHMARK(BM_SidebarBuild)->Unit(benchmark::kMillisecond);

// The statistics alone, which the manufacturer menu computes when it opens.
void BM_SidebarStatistics(benchmark::State& state) {
    Fixture fixture;
    const SidebarModel::PluginLists lists = fixture.model.pluginLists();
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.model.visualStatsByManufacturer(lists.visible, lists.hidden));
}
BENCHMARK(BM_SidebarStatistics)->Unit(benchmark::kMillisecond);

// The parts of a build, one at a time.
void BM_SidebarPart(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0:
            benchmark::DoNotOptimize(fixture.model.pluginLists());
            break;
        case 1:
            benchmark::DoNotOptimize(fixture.library.manufacturerEntries());
            break;
        case 2:
            benchmark::DoNotOptimize(fixture.library.typeEntries());
            break;
        default:
            benchmark::DoNotOptimize(fixture.model.groupLines());
        }
    }
}
BENCHMARK(BM_SidebarPart)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
