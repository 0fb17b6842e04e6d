// The Audio Unit scan of a large installation: 2,000 bundles, a fifth of them legacy bundles
// looked up in a registry of 5,000 components; the same folder with the registry this platform
// reads from the bundles themselves (sharing the scan's parse of each Info.plist), each beside a
// plain read of the same Info.plist files in the same run, through QFile ("vs_read" is the
// ratio) and by plain C on one thread, listing included ("vs_c_read", the floor); and the reading
// of one Info.plist holding a long list, which must grow linearly.

#include "OrvaneCore/library/PluginScanner.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/SyntheticPluginFolder.h"
#include "platform/Bundle.h"
#include "platform/ComponentBundles.h"
#include "platform/LinuxComponentRegistry.h"
#include "platform/fakes/BundleFixture.h"
#include "platform/fakes/FakeComponentRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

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

// Runs `round` as many times as make 50 ms (three at least); the milliseconds of one.
template <typename Round> double roundMilliseconds(Round round) {
    int rounds = 0;
    const Clock::time_point start = Clock::now();
    while (rounds < 3 || Clock::now() - start < std::chrono::milliseconds(50)) {
        round();
        ++rounds;
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / rounds;
}

// A reference: reading every bundle's Info.plist whole through QFile.
double plainReadMilliseconds(const QStringList& bundlePaths) {
    qint64 bytes = 0;
    const double milliseconds = roundMilliseconds([&] {
        for (const QString& bundle : bundlePaths) {
            QFile file(bundle + QStringLiteral("/Contents/Info.plist"));
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll().size();
        }
    });
    benchmark::DoNotOptimize(bytes);
    return milliseconds;
}

// The floor: the folder listed and every Info.plist read whole by plain C on one thread.
double plainCReadMilliseconds(const QString& folder) {
    const QByteArray folderPath = QFile::encodeName(folder);
    std::vector<char> buffer(1 << 20);
    qint64 bytes = 0;
    const double milliseconds = roundMilliseconds([&] {
        DIR* stream = ::opendir(folderPath.constData());
        if (!stream)
            return;
        while (const dirent* entry = ::readdir(stream)) {
            if (entry->d_name[0] == '.')
                continue;
            const std::string path = folderPath.toStdString() + '/' + entry->d_name + "/Contents/Info.plist";
            const int fd = ::open(path.c_str(), O_RDONLY);
            if (fd < 0)
                continue;
            for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;)
                bytes += got;
            ::close(fd);
        }
        ::closedir(stream);
    });
    benchmark::DoNotOptimize(bytes);
    return milliseconds;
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
    const double cRead = plainCReadMilliseconds(platform::ComponentBundles::systemFolder(installation.paths));
    state.counters["read_ms"] = read;
    state.counters["vs_read"] = scanned / read;
    state.counters["c_read_ms"] = cRead;
    state.counters["vs_c_read"] = scanned / cRead;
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
