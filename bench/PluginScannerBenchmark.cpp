// The Audio Unit scan of a large installation: 2,000 bundles, a fifth of them legacy bundles
// looked up in a registry of 5,000 components; the same folder with the registry this platform
// reads from the bundles themselves (sharing the scan's parse of each Info.plist), each beside a
// plain read of the same Info.plist files in the same run ("vs_read" is the ratio); and the
// reading of one Info.plist holding a long list, which must grow linearly.

#include "OrvaneCore/library/PluginScanner.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/SyntheticPluginFolder.h"
#include "platform/ComponentBundles.h"
#include "platform/LinuxComponentRegistry.h"
#include "platform/fakes/BundleFixture.h"
#include "platform/fakes/FakeComponentRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace orvane;
using orvane::bench::PeakMemory;
using orvane::bench::SyntheticPluginFolder;

namespace {

struct Installation {
    Installation() {
        paths.systemRoot = dir.filePath("root");
        paths.home = dir.filePath("home");
        folder = SyntheticPluginFolder::write(platform::ComponentBundles::systemFolder(paths),
                                              {.bundles = 2000, .legacyPercent = 20, .registryEntries = 5000});
        registry.entries = folder.registry;
    }

    QTemporaryDir dir;
    platform::AppPaths paths;
    SyntheticPluginFolder::Result folder;
    platform::FakeComponentRegistry registry;
};

using Clock = std::chrono::steady_clock;

// The reference: reading every bundle's Info.plist whole, as many rounds as make 50 ms.
double plainReadMilliseconds(const QStringList& bundlePaths) {
    int rounds = 0;
    qint64 bytes = 0;
    const Clock::time_point start = Clock::now();
    while (rounds < 3 || Clock::now() - start < std::chrono::milliseconds(50)) {
        for (const QString& bundle : bundlePaths) {
            QFile file(bundle + QStringLiteral("/Contents/Info.plist"));
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll().size();
        }
        ++rounds;
    }
    benchmark::DoNotOptimize(bytes);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / rounds;
}

void scanWith(benchmark::State& state, const platform::ComponentRegistry& registry, const Installation& installation) {
    const PluginScanner scanner(PluginScanner::defaultDirectories(installation.paths));
    const double peakBefore = PeakMemory::residentMiB();
    std::size_t found = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        const std::vector<AudioPlugin> plugins = scanner.scan(registry);
        found = plugins.size();
        benchmark::DoNotOptimize(plugins.data());
    }
    const double scanned =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count() / double(state.iterations());
    const double read = plainReadMilliseconds(installation.folder.bundlePaths);
    state.counters["read_ms"] = read;
    state.counters["vs_read"] = scanned / read;
    if (found != std::size_t(installation.folder.plugins))
        state.SkipWithError("the scan found another number of plug-ins than the folder holds");
    state.counters["bundles"] = double(installation.folder.bundlePaths.size());
    state.counters["plugins"] = double(found);
    state.counters["peakRSS_MiB"] = PeakMemory::residentMiB();
    state.counters["peakRSSGrowth_MiB"] = PeakMemory::residentMiB() - peakBefore;
}

void BM_ScanWithRegistryOf5000(benchmark::State& state) {
    const Installation installation;
    state.counters["registry"] = double(installation.registry.entries.size());
    scanWith(state, installation.registry, installation);
}
BENCHMARK(BM_ScanWithRegistryOf5000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScanWithLinuxRegistry(benchmark::State& state) {
    const Installation installation;
    const platform::LinuxComponentRegistry registry({platform::ComponentBundles::systemFolder(installation.paths)});
    scanWith(state, registry, installation);
}
BENCHMARK(BM_ScanWithLinuxRegistry)->Unit(benchmark::kMillisecond)->UseRealTime();

// A shell's Info.plist: one long AudioComponents list, in either format; range(1) is 1 for binary.
void BM_ReadLongComponentList(benchmark::State& state) {
    QVariantList components;
    for (qint64 i = 0; i < state.range(0); ++i)
        components.append(QVariantMap{{"type", "aufx"}, {"subtype", QString::number(i)}, {"version", i}});
    const auto format = state.range(1) ? platform::BundleFixture::Format::binary : platform::BundleFixture::Format::xml;
    const QByteArray bytes = platform::BundleFixture::propertyList({{"AudioComponents", components}}, format);
    for (auto _ : state) {
        const auto info = platform::Bundle::parsePropertyList(bytes, platform::ComponentBundles::maxInfoPlistBytes);
        if (!info || info->value("AudioComponents").toList().size() != components.size())
            state.SkipWithError("the list was not read whole");
    }
    state.counters["fileKiB"] = double(bytes.size()) / 1024;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadLongComponentList)
    ->ArgsProduct({{5000, 20000, 80000}, {1}})
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLongComponentList)
    ->ArgsProduct({{5000, 20000, 40000}, {0}})
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

} // namespace
