// The picture store as the library window uses it: the rescan that the shared folder's watcher
// runs (5,000 and 20,000 pictures, nothing changed, warm file-system cache), and the pictures of
// 2,000 cards of 1,200 × 800 at 256 px, decoded once (cold) and then served from the cache.

#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "bench/support/WindowPicture.h"
#include "platform/AppPaths.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/VirtualClock.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace orvane;

namespace {

QString keyOf(int i) {
    return QStringLiteral("aufx-Bn%1-Acme").arg(i, 5, 10, QLatin1Char('0'));
}

struct Fixture {
    // Files named after `count` keys in the shared folder, all with `content`.
    Fixture(int count, const QByteArray& content) {
        paths.applicationSupport = dir.filePath("data");
        const QString shared = paths.applicationSupport + "/OrvaneShared/Thumbnails/";
        QDir().mkpath(shared);
        for (int i = 0; i < count; ++i) {
            QFile file(shared + ThumbnailStore::escapedKey(keyOf(i)) + ".png");
            if (file.open(QIODevice::WriteOnly))
                file.write(content);
        }
        defaults.set("sharedVisualsMerged", true);
    }

    std::unique_ptr<ThumbnailStore> started() {
        auto store = std::make_unique<ThumbnailStore>(defaults, queue);
        store->start();
        return store;
    }

    // Asks for every picture and waits for the answers; gives how many came from the cache.
    int askAll(ThumbnailStore& store, int count) {
        int answered = 0;
        int atOnce = 0;
        // Outlives the loop: an answer from the worker arrives after its request's turn.
        std::vector<char> inPlace(count, 1);
        for (int i = 0; i < count; ++i) {
            store.imageForKey(keyOf(i), 256, [&, i](std::optional<QImage> image) {
                benchmark::DoNotOptimize(image);
                ++answered;
                atOnce += inPlace[i];
            });
            inPlace[i] = 0;
        }
        queue.runUntil([&] { return answered == count; }, std::chrono::minutes(5));
        return atOnce;
    }

    QTemporaryDir dir;
    platform::AppPaths paths;
    platform::SharedInstance<platform::AppPaths>::Scope pathsScope{paths};
    platform::FakeUserDefaults defaults;
    platform::VirtualClock clock;
    platform::ManualMainQueue queue{clock};
};

void BM_Reload(benchmark::State& state) {
    const int count = int(state.range(0));
    Fixture fixture(count, QByteArray("x"));
    const std::unique_ptr<ThumbnailStore> store = fixture.started();
    for (auto _ : state)
        store->reload();
    state.counters["pictures"] = double(store->existing().size());
}

void BM_ImageForKeyCold(benchmark::State& state) {
    Fixture fixture(2000, bench::windowPicture());
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<ThumbnailStore> store = fixture.started();
        state.ResumeTiming();
        benchmark::DoNotOptimize(fixture.askAll(*store, 2000));
    }
}

void BM_ImageForKeyCached(benchmark::State& state) {
    Fixture fixture(2000, bench::windowPicture());
    const std::unique_ptr<ThumbnailStore> store = fixture.started();
    fixture.askAll(*store, 2000);
    int cached = 0;
    for (auto _ : state)
        cached = fixture.askAll(*store, 2000);
    state.counters["fromCache"] = double(cached);
}

BENCHMARK(BM_Reload)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageForKeyCold)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageForKeyCached)->Unit(benchmark::kMillisecond);

} // namespace
