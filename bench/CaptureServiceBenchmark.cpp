// The capture service's two reads of a whole library: the batch plan of the capture sheet over
// 5,000 plug-ins (families of one to three variants, 30 % of them pictured, 10 % VST3, some marks
// and favourites; target under 20 ms), again with a changed list each time, and the clearing selection behind the
// Visuel menu's titles (5,000 visible, 1,000 hidden, 5,000 pictures).

#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/fakes/ScriptedPrompter.h"
#include "tests/support/core/LibraryStores.h"

#include <benchmark/benchmark.h>

#include <QSet>

using namespace orvane;

namespace {

// Writes the value in base 26 with "a" as zero and the last letter as the lowest digit: 28 is 1 *
// 26 + 2, so "aabc". Values repeat from 26^4 = 456,976 on; the largest used here stay near
// 301,500.
QString fourChars(int value) {
    QString code;
    for (int i = 0; i < 4; ++i, value /= 26)
        code.prepend(QChar(u'a' + value % 26));
    return code;
}

// `count` records in families of one to three channel variants; every tenth record is a VST3.
QList<AudioPlugin> library(int count, int firstProduct = 0) {
    static const char* const channels[] = {"m", "s", "m->s"};
    QList<AudioPlugin> plugins;
    // Stops at exactly `count` records, so the last family can be cut short: with 5,000, product
    // 2500 gets one of its two variants.
    for (int product = firstProduct; plugins.size() < count; ++product) {
        // Three products in a row give 1 + 2 + 3 = 6 records.
        const int variants = 1 + product % 3;
        const QString base = QStringLiteral("Plug %1").arg(product);
        const QString maker = QStringLiteral("Maker %1").arg(product % 200);
        for (int v = 0; v < variants && plugins.size() < count; ++v) {
            // A lone variant has no suffix: product 0 is "Plug 0", while product 1 gives "Plug 1
            // (m)" and "Plug 1 (s)".
            const QString name =
                variants == 1 ? base : base + QStringLiteral(" (%1)").arg(QString::fromLatin1(channels[v]));
            AudioPlugin plugin{.id = name, .name = name, .manufacturer = maker};
            // Counts records and not products, so a family can mix formats: the tenth record is
            // "Plug 5 (m)", a VST3, and its two other variants are not.
            if (plugins.size() % 10 == 9) {
                plugin.format = PluginFormat::vst3;
                plugin.keyOverride = QStringLiteral("vst3-%1-%2").arg(maker, name);
            } else {
                plugin.typeCode = QStringLiteral("aufx");
                // Three numbers are set aside for each product, one per possible variant, so no
                // two records share a subtype: product 1, variant 1 gives 4, "aaae".
                plugin.subtypeCode = fourChars(product * 3 + v);
                plugin.manufacturerCode = fourChars(product % 200);
            }
            plugins.append(plugin);
        }
    }
    return plugins;
}

struct Fixture : orvane::testing::LibraryStores {
    Fixture() : visible(library(5000)) {
        QSet<QString> pictured;
        QStringList failed;
        QStringList crashed;
        QStringList favorites;
        // The remainders spread the marks by position: 1,500 records add a picture key, 250 are
        // failed, 52 crashed and 333 favourites. The groups can overlap: record 21 is both
        // pictured and a favourite.
        for (qsizetype i = 0; i < visible.size(); ++i) {
            const AudioPlugin& plugin = visible[i];
            if (i % 10 < 3)
                pictured.insert(plugin.visualKey());
            if (i % 20 == 4)
                failed.append(plugin.componentKey());
            if (i % 97 == 5)
                crashed.append(plugin.componentKey());
            if (i % 15 == 6)
                favorites.append(plugin.componentKey());
        }
        // Stored under the service's own keys, and before started() creates the service, so it
        // finds the marks already in place.
        defaults.set(VisualCaptureService::failedKeysKey, failed);
        defaults.set(VisualCaptureService::crashedKeysKey, crashed);
        // The local list hides the inherited store of the same name, hence the explicit this.
        for (const QString& key : favorites)
            this->favorites.setFavorite(true, key);
        // Tells the store which pictures exist, so the fixture needs no image files.
        thumbnails.setExisting(pictured);
    }

    // Has to run before the hidden list is used, as that list is empty until then.
    void pictureEverything() {
        // Starts at product 100,000, far beyond the 2,500 the visible list reaches, so the names
        // and subtypes of the two lists do not meet.
        hidden = library(1000, 100000);
        QSet<QString> all;
        for (const AudioPlugin& plugin : visible)
            all.insert(plugin.visualKey());
        // The remainder changes nothing while the list holds 1,000 records; it keeps the index in
        // range for a shorter one.
        for (int i = 0; i < 1000; ++i)
            all.insert(hidden[i % hidden.size()].visualKey());
        thumbnails.setExisting(all);
    }

    QList<AudioPlugin> visible;
    QList<AudioPlugin> hidden;
    platform::FakeUserDefaults defaults;
    platform::ScriptedPrompter alerts;
    // Built from the defaults above, so it must stay declared after them.
    ThumbnailStore thumbnails{defaults, queue};
    platform::MainBundle bundle;
    // Declared last, so it is destroyed before the stores it holds pointers to.
    std::unique_ptr<VisualCaptureService> service;

    // Creates a new service on each call, which destroys the previous one and leaves earlier
    // references dangling. It gets the collaborators for planning and selecting; hosting, screen
    // and host windows are not set.
    VisualCaptureService& started() {
        service = std::make_unique<VisualCaptureService>(VisualCaptureService::Collaborators{.defaults = &defaults,
                                                                                             .thumbnails = &thumbnails,
                                                                                             .favorites = &favorites,
                                                                                             .variants = &variants,
                                                                                             .prompter = &alerts,
                                                                                             .bundle = &bundle,
                                                                                             .queue = &queue});
        return *service;
    }
};

void BM_CapturePlan(benchmark::State& state) {
    Fixture fixture;
    VisualCaptureService& service = fixture.started();
    for (auto _ : state) {
        // The list is the same unchanged object each time, so this is the cost of asking again for
        // a library that has not moved.
        VisualCaptureService::Plan plan = service.capturePlan(fixture.visible);
        benchmark::DoNotOptimize(plan);
    }
    state.counters["plugins"] = double(fixture.visible.size());
    // One more plan, made after the loop and so not timed, to show how many plug-ins it holds.
    state.counters["planned"] = double(service.capturePlan(fixture.visible).first.size());
}
BENCHMARK(BM_CapturePlan)->Unit(benchmark::kMillisecond);

// The same after each change of the library: the families are grouped again every time.
void BM_CapturePlanOfANewList(benchmark::State& state) {
    Fixture fixture;
    VisualCaptureService& service = fixture.started();
    QList<AudioPlugin> renamed = fixture.visible;
    // Changing the last record detaches this copy from the fixture's list. The two then differ by
    // a single name, with the same size and the same identifiers.
    renamed.last().name += QStringLiteral(" 2");
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        // Alternates between the two lists, starting with the renamed one, so no call gets the
        // list of the call before it.
        VisualCaptureService::Plan plan = service.capturePlan(flip ? renamed : fixture.visible);
        benchmark::DoNotOptimize(plan);
    }
    state.counters["plugins"] = double(fixture.visible.size());
}
BENCHMARK(BM_CapturePlanOfANewList)->Unit(benchmark::kMillisecond);

void BM_ClearSelection(benchmark::State& state) {
    Fixture fixture;
    // Fills the hidden list and adds the picture keys before the service is created.
    fixture.pictureEverything();
    VisualCaptureService& service = fixture.started();
    for (auto _ : state) {
        VisualCaptureService::ClearSelection selection = service.clearSelection(false, fixture.visible, fixture.hidden);
        benchmark::DoNotOptimize(selection);
    }
    state.counters["visible"] = double(fixture.visible.size());
    state.counters["hidden"] = double(fixture.hidden.size());
    // Selected again outside the timed loop, to report how many keys it would clear.
    state.counters["cleared"] = double(service.clearSelection(false, fixture.visible, fixture.hidden).keys.size());
}
BENCHMARK(BM_ClearSelection)->Unit(benchmark::kMillisecond);

} // namespace
