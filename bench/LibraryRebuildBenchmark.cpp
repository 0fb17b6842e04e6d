// The library's rebuild (computed on a worker, applied on the main thread) with 5,000 Audio Units and 5,000 VST3/VST2
// records from the DAW: matching, manufacturer groups and the sort by name; once as the matching now runs, once with
// aliases that rename the plug-ins of 50 makers.

#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/matching/FormatMatcher.h"
#include "tests/support/core/LibraryServices.h"

#include <benchmark/benchmark.h>

using namespace orvane;

namespace {

constexpr int makers = 100;

QString maker(int i) {
    return QStringLiteral("Maker %1").arg(i % makers);
}

QList<AudioPlugin> audioUnits(int count) {
    QList<AudioPlugin> plugins;
    for (int i = 0; i < count; ++i) {
        const QString suffix = i % 3 == 0 ? QStringLiteral(" (s)") : i % 3 == 1 ? QStringLiteral(" (m)") : QString();
        plugins << AudioPlugin{.id = QStringLiteral("au-%1").arg(i),
                               .name = QStringLiteral("Plug %1%2").arg(i / 3).arg(suffix),
                               .manufacturer = maker(i),
                               .detectedType = PluginType::effect,
                               .typeCode = QStringLiteral("aufx"),
                               .subtypeCode = QStringLiteral("p%1").arg(i % 1000, 3, 10, QChar('0')),
                               .manufacturerCode = QStringLiteral("M%1").arg(i % makers, 3, 10, QChar('0'))};
    }
    return plugins;
}

QList<AudioPlugin> externals(int count) {
    QList<AudioPlugin> plugins;
    for (int i = 0; i < count; ++i) {
        const PluginFormat format = i % 2 ? PluginFormat::vst2 : PluginFormat::vst3;
        plugins << AudioPlugin{
            .id = QStringLiteral("/Plug-ins/%1/Plug %2.%3").arg(maker(i)).arg(i).arg(format.rawValue()),
            .name = QStringLiteral("Plug %1").arg(i),
            .manufacturer = maker(i) + QStringLiteral(" Audio"),
            .format = format,
            .browserPath = QStringList{maker(i), QStringLiteral("Plug %1").arg(i)}};
    }
    return plugins;
}

// Half the makers' VST spellings filed under their Audio Unit spelling.
FormatMatcher::Output withAliases(const QList<AudioPlugin>& au, const QList<AudioPlugin>& external,
                                  const QHash<QString, QString>& links, const QSet<QString>& splits,
                                  const QHash<QString, QString>& aliases) {
    FormatMatcher::Output output = FormatMatcher::match(au, external, links, splits, aliases);
    for (int i = 0; i < makers / 2; ++i) {
        const QString from = maker(i) + QStringLiteral(" Audio");
        output.report.aliases << ManufacturerAlias{
            .from = from, .fromKey = FormatMatcher::manufacturerKey(from), .to = maker(i), .evidence = {"a", "b", "c"}};
    }
    return output;
}

struct Library : orvane::testing::LibraryServices {
    explicit Library(decltype(PluginLibrary::Collaborators::formatMatch) match = {}) {
        PluginLibrary::Collaborators with = collaborators();
        with.formatMatch = std::move(match);
        library = std::make_unique<PluginLibrary>(std::move(with));
        library->setAuPlugins(audioUnits(5000));
        library->setExternalPlugins(externals(5000));
    }

    std::unique_ptr<PluginLibrary> library;
};

void rebuild(benchmark::State& state, Library& fixture) {
    for (auto _ : state) {
        bool done = false;
        fixture.library->rebuild(true, [&] { done = true; });
        fixture.queue.runUntil([&] { return done; });
        benchmark::DoNotOptimize(fixture.library->scannedPlugins().constData());
    }
    if (fixture.library->scannedPlugins().size() != 10000)
        state.SkipWithError("the rebuild lost plug-ins");
    state.counters["plugins"] = double(fixture.library->scannedPlugins().size());
    state.counters["groups"] = double(fixture.library->manufacturerGroups().groups.size());
}

void BM_Rebuild5000AU5000VST(benchmark::State& state) {
    Library fixture;
    rebuild(state, fixture);
}
BENCHMARK(BM_Rebuild5000AU5000VST)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Rebuild5000AU5000VSTWithManufacturerGroups(benchmark::State& state) {
    Library fixture(withAliases);
    rebuild(state, fixture);
}
BENCHMARK(BM_Rebuild5000AU5000VSTWithManufacturerGroups)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
