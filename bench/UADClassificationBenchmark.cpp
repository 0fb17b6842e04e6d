// The classification the UAD window runs on the main thread when it reads a profile: 1,000
// Universal Audio plug-ins against 400 licences, names made of the matcher's own words, model
// numbers and edition markers, a tenth of them mono "(m)" cards.

#include "OrvaneCore/uad/UADAuthorizationStore.h"
#include "tests/support/core/LibraryServices.h"

#include <benchmark/benchmark.h>

using namespace orvane;

namespace {

const QStringList brands = {"Neve",      "Pultec",   "Fairchild", "Teletronix", "Ampex",  "Lexicon",  "Manley",
                            "API",       "SSL",      "Helios",    "Studer",     "Ocean",  "Putnam",   "Hitsville",
                            "Dangerous", "Friedman", "Marshall",  "Ampeg",      "Oxford", "Precision"};

// A small linear congruential sequence, so every run classifies the same names.
struct Sequence {
    quint32 state = 12345;
    int next(int bound) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % quint32(bound));
    }
};

QString name(Sequence& random, bool licence) {
    static const QStringList generics = [] {
        QStringList words = UADLicenseMatcher::genericWords().values();
        words.sort();
        return words;
    }();
    QString text = brands[random.next(brands.size())];
    text += QStringLiteral(" %1").arg(100 + random.next(2900));
    if (random.next(3) == 0)
        text += QChar(u'A' + random.next(4));
    text += u' ' + generics[random.next(generics.size())];
    if (random.next(2) == 0)
        text += u' ' + generics[random.next(generics.size())];
    if (random.next(10) == 0)
        text += QStringLiteral(" Legacy");
    if (licence && random.next(3) == 0)
        text += QStringLiteral(" Collection");
    return text;
}

void classifyProfile(benchmark::State& state) {
    Sequence random;
    QList<UADLicense> licenses;
    const char* statuses[] = {"Authorized", "Not Authorized", "Demo Running", "Demo expired 12/2024"};
    for (int i = 0; i < 400; ++i)
        licenses << UADLicense{name(random, true), QString::fromLatin1(statuses[random.next(4)])};
    QList<AudioPlugin> plugins;
    for (int i = 0; i < 1000; ++i) {
        QString pluginName = QStringLiteral("UAD ") + name(random, false);
        if (i % 10 == 0)
            pluginName += QStringLiteral(" (m)");
        plugins << AudioPlugin{.id = QStringLiteral("uad-%1").arg(i),
                               .name = pluginName,
                               .manufacturer = QStringLiteral("Universal Audio"),
                               .keyOverride = QStringLiteral("uad-%1").arg(i)};
    }
    orvane::testing::LibraryServices services;
    for (auto _ : state)
        benchmark::DoNotOptimize(services.uad.entries(plugins, licenses));
}
BENCHMARK(classifyProfile)->Unit(benchmark::kMillisecond);

} // namespace
