// Live's stored plug-in list read back: "live-plugins.json" of 10,000 entries (VST3, VST2 and
// Audio Units with browser paths of three to five folders) decoded from its bytes, and read from
// the file as every library rebuild reads it; Qt's JSON parse of the same bytes alone beside them.

#include "AbletonOrvane/driver/LivePluginSource.h"
#include "platform/AtomicFile.h"
#include "platform/fakes/FakeUserDefaults.h"

#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace orvane;
using namespace orvane::live;

namespace {

struct StoredList {
    StoredList() {
        LivePluginSource::Cache cache{QDateTime::currentDateTimeUtc(), QStringLiteral("12.1.5"), {}};
        const char* formats[] = {"VST3", "VST", "AU"};
        for (int i = 0; i < 10000; ++i) {
            const QString format = QString::fromLatin1(formats[i % 3]);
            const QString maker = QStringLiteral("Maker %1").arg(i % 250);
            const QString name = QStringLiteral("Plug-in number %1 (Stereo)").arg(i);
            QStringList path{format == QLatin1String("AU") ? QStringLiteral("AUv2") : format, maker};
            for (int depth = 0; depth < i % 3; ++depth)
                path << QStringLiteral("Sub folder %1").arg(depth);
            path << name;
            cache.entries << LivePluginSource::Entry{format, path, name};
        }
        bytes = cache.encoded();
        environment.folder = dir.path();
        platform::AtomicFile::write(QDir(dir.path()).filePath(LivePluginSource::fileName()), bytes);
    }

    QTemporaryDir dir;
    QByteArray bytes;
    LivePluginSource::Environment environment;
    platform::FakeUserDefaults defaults;
};

StoredList& stored() {
    static StoredList list;
    return list;
}

void decoded(benchmark::State& state) {
    const QByteArray& bytes = stored().bytes;
    for (auto _ : state) {
        auto cache = LivePluginSource::Cache::decoded(bytes);
        if (!cache || cache->entries.size() != 10000)
            state.SkipWithError("the list did not decode");
        benchmark::DoNotOptimize(cache);
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(decoded)->Unit(benchmark::kMillisecond);

// Qt's JSON parse alone, for comparison.
void parseOnly(benchmark::State& state) {
    const QByteArray& bytes = stored().bytes;
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes));
}
BENCHMARK(parseOnly)->Unit(benchmark::kMillisecond);

void readFromTheFile(benchmark::State& state) {
    const LivePluginSource source(stored().defaults, platform::AppPaths::shared(), stored().environment);
    for (auto _ : state) {
        auto cache = source.cachedList();
        if (!cache || cache->entries.size() != 10000)
            state.SkipWithError("the list did not read");
        benchmark::DoNotOptimize(cache);
    }
}
BENCHMARK(readFromTheFile)->Unit(benchmark::kMillisecond);

} // namespace
