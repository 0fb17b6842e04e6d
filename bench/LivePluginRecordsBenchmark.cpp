// Live's plug-in list turned into records: 5,000 entries (2,500 VST3, 1,000 VST2, 1,500 Audio
// Units) over 2,000 VST3 and 500 VST2 bundles in a temporary tree, with the bundle files in the
// page cache (warm) and evicted from it before each conversion (cold); and Live's 5,000 devices
// turned into records.

#include "AbletonOrvane/driver/LiveNativeCatalog.h"
#include "AbletonOrvane/driver/LivePluginSource.h"
#include "platform/fakes/BundleFixture.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/FakeWorkspace.h"
#include "tests/support/live/PluginFolderTree.h"

#include <QDirIterator>
#include <QFile>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::live;
using orvane::live::testing::PluginFolderTree;

namespace {

// Times two conversions into plug-in records: Live's plug-in list matched with bundles on disk,
// and a prepared cache of Live's devices. The first writes its bundles once, on first use, and the
// warm and cold runs share them and the entries that name them. The cold run also evicts the files
// before each conversion, with the timer paused. Both conversions prepare their input ahead of the
// timed loop and report the record count of their last iteration.
struct Installation {
    Installation() {
        for (int i = 0; i < 2000; ++i) {
            const QString maker = QStringLiteral("Maker %1").arg(i % 200);
            const QString name = QStringLiteral("Plug %1").arg(i);
            tree.writeVST3(maker + "/" + name + ".vst3",
                           PluginFolderTree::moduleInfo(name, maker, {i % 4 ? "Fx" : "Instrument"}), i % 2 == 0);
            entries << LivePluginSource::Entry{"VST3", {"VST3", maker, name}, name};
        }
        // These 500 entries have no bundle: nothing is written under the maker "Missing", and the
        // " X" keeps each name apart from the real ones.
        for (int i = 0; i < 500; ++i) {
            const QString name = QStringLiteral("Plug %1").arg(i);
            entries << LivePluginSource::Entry{"VST3", {"VST3", "Missing", name + " X"}, name + " X"};
        }
        for (int i = 0; i < 500; ++i) {
            const QString name = QStringLiteral("Legacy %1").arg(i);
            // Every third bundle goes one folder deeper: Legacy 0 and Legacy 3 land in Sub, Legacy
            // 1 does not. The entry below names no folder either way.
            tree.writeVST2((i % 3 ? QString() : QStringLiteral("Sub/")) + name + ".vst",
                           {{"CFBundleIdentifier", QStringLiteral("com.maker%1.legacy%2").arg(i % 200).arg(i)},
                            {"CFBundleShortVersionString", "1.0"},
                            {"NSHumanReadableCopyright", QStringLiteral("© 2010–2024 Maker %1 Inc.").arg(i % 200)}});
            entries << LivePluginSource::Entry{"VST", {"VST", name}, name};
            // Each bundle written gives two entries, this one without a file behind it, so 500
            // bundles make 1,000 VST2 entries.
            entries << LivePluginSource::Entry{"VST", {"VST", "Local", name + " Gone"}, name + " Gone"};
        }
        for (int i = 0; i < 1500; ++i)
            entries << LivePluginSource::Entry{
                "AU",
                {"AUv2", QStringLiteral("Maker %1").arg(i % 200), QStringLiteral("AU %1").arg(i)},
                QStringLiteral("AU %1").arg(i)};
    }

    // Drops the tree's files from the page cache.
    void evict() const {
        // Cuts the last four path components, so that the walk starts at an ancestor of the VST3
        // folder: /t/a/b/c/d would give /t.
        QDirIterator it(tree.folder("VST3").section('/', 0, -5), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // The advice applies to an open descriptor, hence one open per file; a file that
            // cannot be opened is skipped.
            const int fd = ::open(QFile::encodeName(it.next()).constData(), O_RDONLY);
            if (fd >= 0) {
                ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
                ::close(fd);
            }
        }
    }

    PluginFolderTree tree;
    QList<LivePluginSource::Entry> entries;
};

Installation& installation() {
    // A function-local static, since the benchmark library may call a benchmark function several
    // times while it settles the iteration count; the tree is not written again each time.
    static Installation shared;
    return shared;
}

void makePlugins(benchmark::State& state, bool cold) {
    Installation& data = installation();
    platform::FakeUserDefaults defaults;
    const LivePluginSource source(defaults, data.tree.paths());
    qsizetype records = 0;
    for (auto _ : state) {
        if (cold) {
            // Walking the tree and opening its files must stay out of the measured time.
            state.PauseTiming();
            data.evict();
            state.ResumeTiming();
        }
        records = source.makePlugins(data.entries).size();
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = double(records);
}

void warmRecords(benchmark::State& state) {
    makePlugins(state, false);
}

void coldRecords(benchmark::State& state) {
    makePlugins(state, true);
}

void nativeRecords(benchmark::State& state) {
    LiveNativeCatalog::Cache cache{QDateTime::currentDateTimeUtc(), "12.1.5", std::nullopt, {}};
    const char* categories[] = {"instruments", "audio_effects", "midi_effects", "max_for_live"};
    const char* kinds[] = {"Max Instrument", "Max Audio Effect", "Max MIDI Effect"};
    // The three indexes turn at different rates: device 7 is max_for_live (7 % 4 = 3) under "Max
    // Audio Effect" (7 % 3 = 1), and device 5 an audio effect in "Folder 5". Halving i gives
    // neighbours such as 6 and 7 the same name, "Device numéro 3", while their queries stay
    // distinct.
    for (int i = 0; i < 5000; ++i) {
        const QString category = QString::fromLatin1(categories[i % 4]);
        const QStringList path = category == "max_for_live"
                                     ? QStringList{"Max for Live", kinds[i % 3]}
                                     : QStringList{category, QStringLiteral("Folder %1").arg(i % 9)};
        cache.devices << LiveNativeCatalog::Device{category, path, QStringLiteral("Device numéro %1").arg(i / 2),
                                                   QStringLiteral("query:%1").arg(i)};
    }
    platform::FakeWorkspace workspace;
    PluginFolderTree tree;
    BridgeClient::Environment environment;
    environment.journal = [](LogLevel, const QString&) {};
    environment.liveIsRunning = [] { return false; };
    const LiveNativeCatalog catalog(BridgeClient(environment), tree.paths().applicationSupport,
                                    LiveNativeCatalog::Memory::shared(), workspace, tree.paths());
    qsizetype records = 0;
    for (auto _ : state) {
        records = catalog.makePlugins(cache).plugins.size();
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = double(records);
}

} // namespace

BENCHMARK(warmRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(coldRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(nativeRecords)->Unit(benchmark::kMillisecond);
