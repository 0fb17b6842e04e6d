// The classification the UAD window runs when it reads a profile: 1,000 Universal Audio plug-ins
// against 400 licences, names made of the matcher's own words, model numbers and edition markers,
// a tenth of them mono "(m)" cards. Then a profile at the largest size the window reads, 20,000
// licence lines, half of them like "Plug-in Product 7 Mk3", parsed from its bytes and classified
// against the 40 Universal Audio plug-ins of a library, with the heap its matcher index holds.

#include "OrvaneCore/uad/UADAuthorizationModel.h"
#include "OrvaneCore/uad/UADAuthorizationStore.h"
#include "OrvaneCore/uad/UADProfile.h"
#include "bench/support/PeakMemory.h"
#include "tests/support/core/LibraryServices.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

using namespace orvane;

namespace {

const QStringList brands = {"Neve",      "Pultec",   "Fairchild", "Teletronix", "Ampex",  "Lexicon",  "Manley",
                            "API",       "SSL",      "Helios",    "Studer",     "Ocean",  "Putnam",   "Hitsville",
                            "Dangerous", "Friedman", "Marshall",  "Ampeg",      "Oxford", "Precision"};

// A small linear congruential sequence, so every run classifies the same names.
struct Sequence {
    // Each sequence starts from this fixed state, and every draw advances it. Adding, removing or
    // reordering a draw therefore changes all the names that follow.
    quint32 state = 12345;
    int next(int bound) {
        state = state * 1664525u + 1013904223u;
        // The low eight bits are dropped because they repeat after short periods; the lowest one
        // merely alternates. The first state after 12345 is 87628868, shifted to 342300, so
        // next(20) gives 0 and picks "Neve". The bound must be above zero.
        return int((state >> 8) % quint32(bound));
    }
};

QString name(Sequence& random, bool licence) {
    // Sorted once, so that a drawn index picks the same word in every run, whatever order values()
    // gives.
    static const QStringList generics = [] {
        QStringList words = UADLicenseMatcher::genericWords().values();
        words.sort();
        return words;
    }();
    QString text = brands[random.next(brands.size())];
    // next(2900) gives 0 to 2899, so the model numbers run from 100 to 2999. About a third of them
    // get a letter from A to D.
    text += QStringLiteral(" %1").arg(100 + random.next(2900));
    if (random.next(3) == 0)
        text += QChar(u'A' + random.next(4));
    text += u' ' + generics[random.next(generics.size())];
    if (random.next(2) == 0)
        text += u' ' + generics[random.next(generics.size())];
    if (random.next(10) == 0)
        text += QStringLiteral(" Legacy");
    // The test of `licence` comes first, so a plug-in's name makes no draw here, and the sequence
    // moves on by one draw less than for a licence.
    if (licence && random.next(3) == 0)
        text += QStringLiteral(" Collection");
    return text;
}

void classifyProfile(benchmark::State& state) {
    Sequence random;
    QList<UADLicense> licenses;
    const char* statuses[] = {"Authorized", "Not Authorized", "Demo Running", "Demo expired 12/2024"};
    // Braces evaluate their values from left to right, so the name is drawn before the status. The
    // bound of 4 is the length of `statuses` and must change with it.
    for (int i = 0; i < 400; ++i)
        licenses << UADLicense{name(random, true), QString::fromLatin1(statuses[random.next(4)])};
    QList<AudioPlugin> plugins;
    for (int i = 0; i < 1000; ++i) {
        // The plug-ins go on with the sequence where the licences left it, so their names are new
        // combinations from the same words, not a copy of the licence list.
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

constexpr int largeProfileLicenses = 20000;
const char* const largeProfileStatuses[] = {"Authorized", "Not Authorized", "Demo Running", "Demo expired 12/2024"};

QByteArray largeProfile() {
    Sequence random;
    QString text = QStringLiteral("UAD System Profile\nUAD Version: 11.0\n\nUAD-2 Plug-in Authorizations\n");
    for (int i = 0; i < largeProfileLicenses; ++i) {
        if (i % 2 == 0)
            text += QStringLiteral("Plug-in Product %1 Mk%2: Authorized\n").arg(i).arg(1 + i % 4);
        else
            text += name(random, true) + QStringLiteral(": ") +
                    QString::fromLatin1(largeProfileStatuses[random.next(4)]) + u'\n';
    }
    return text.toUtf8();
}

// 40 Universal Audio plug-ins among 400 of other makers.
QList<AudioPlugin> largeProfileLibrary() {
    Sequence random;
    // Another start than the profile's, or the library would draw its names from the same run of
    // numbers as the licences.
    random.state = 777;
    QList<AudioPlugin> plugins;
    for (int i = 0; i < 440; ++i) {
        // The multiples of 11 from 0 to 429 make exactly 40, the number the benchmark below checks
        // for.
        const bool uad = i % 11 == 0;
        plugins << AudioPlugin{.id = QStringLiteral("p-%1").arg(i),
                               .name = uad ? QStringLiteral("UAD ") + name(random, false) : name(random, false),
                               .manufacturer = uad ? QStringLiteral("Universal Audio") : QStringLiteral("Acme"),
                               .keyOverride = QStringLiteral("p-%1").arg(i)};
    }
    return plugins;
}

void readAndClassifyLargeProfile(benchmark::State& state) {
    const QByteArray bytes = largeProfile();
    const QList<AudioPlugin> library = largeProfileLibrary();
    orvane::testing::LibraryServices services;
    // Read once the bytes, the library and the services exist, so that the growth reported at the
    // end leaves out what they had already taken.
    const double peakBefore = orvane::bench::PeakMemory::residentMiB();
    qsizetype classified = 0;
    for (auto _ : state) {
        // Decoding, parsing and picking out the Universal Audio plug-ins are all timed along with
        // the classification, since the loop starts again from the raw bytes each time.
        const UADProfile profile = UADProfile::parse(UADAuthorizationModel::decoded(bytes));
        const QList<UADAuthorizationStore::Entry> entries =
            services.uad.entries(UADAuthorizationStore::uadPlugins(library), profile.licenses);
        classified = entries.size();
        benchmark::DoNotOptimize(entries.data());
    }
    // A count other than 40 means the classification had another workload than intended, so the
    // run is reported as an error instead of a time.
    if (classified != 40)
        state.SkipWithError("the library holds another number of Universal Audio plug-ins than 40");
    state.counters["profileMiB"] = double(bytes.size()) / (1024.0 * 1024.0);
    state.counters["peakRSS_MiB"] = orvane::bench::PeakMemory::residentMiB();
    state.counters["peakRSSGrowth_MiB"] = orvane::bench::PeakMemory::residentMiB() - peakBefore;
}
BENCHMARK(readAndClassifyLargeProfile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The heap the index of the 20,000 licences holds, counted by the allocator.
void indexLargeProfile(benchmark::State& state) {
    // Parsed before the loop, so only the making of the index is timed.
    const UADProfile profile = UADProfile::parse(UADAuthorizationModel::decoded(largeProfile()));
    double bytesPerLicence = 0;
    for (auto _ : state) {
        // The difference between two readings of the allocator's bytes in use is the size of the
        // index, provided it is still alive at the second reading. It is freed at the end of each
        // pass, so the next one starts without it. The counter shows the last pass.
        const size_t before = mallinfo2().uordblks;
        const UADLicenseMatcher::Index index = UADLicenseMatcher::index(profile.licenses);
        bytesPerLicence = double(mallinfo2().uordblks - before) / double(profile.licenses.size());
        benchmark::DoNotOptimize(&index);
    }
    state.counters["indexBytesPerLicence"] = bytesPerLicence;
}
BENCHMARK(indexLargeProfile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The licences of the profile that once took 869 MB: 200,000 lines "Plug-in Product N MkK", now
// refused by the parser, indexed directly to compare the index's size.
void indexTwoHundredThousandLicences(benchmark::State& state) {
    QList<UADLicense> licenses;
    // Every name is different, since it holds i, while the edition goes round from 1 to 4: i = 7
    // gives "Plug-in Product 7 Mk4".
    for (int i = 0; i < 200000; ++i)
        licenses << UADLicense{QStringLiteral("Plug-in Product %1 Mk%2").arg(i).arg(1 + i % 4), "Authorized"};
    double bytesPerLicence = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        const UADLicenseMatcher::Index index = UADLicenseMatcher::index(licenses);
        bytesPerLicence = double(mallinfo2().uordblks - before) / double(licenses.size());
        benchmark::DoNotOptimize(&index);
    }
    state.counters["indexBytesPerLicence"] = bytesPerLicence;
    // Multiplying by the count gives back the total: 100 bytes per licence would be about 19.1 MiB
    // for 200,000.
    state.counters["indexMiB"] = bytesPerLicence * double(licenses.size()) / (1024.0 * 1024.0);
}
// One pass is fixed here, as the library would otherwise choose the number of passes itself.
BENCHMARK(indexTwoHundredThousandLicences)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The worst the limits let through: 16 MiB of lines of 4,096 characters, each of distinct words.
void indexLongestLines(benchmark::State& state) {
    QString text = QStringLiteral("UAD-2 Plug-in Authorizations\n");
    // Counts on across the lines, so no word occurs twice in the whole text and the index can
    // share none between licences.
    int word = 0;
    // The margin of 4200 is more than one line can add, so the text stays below the limit after
    // the last one.
    while (text.size() < int(UADAuthorizationModel::maxFileBytes) - 4200) {
        QString line;
        // The loop may overshoot 4072 by part of a word. With words of up to 9 characters, space
        // included, a line ends at 4080 at most, and the 13 of ": Authorized" and its line break
        // bring it to 4093, within 4096.
        while (line.size() < 4096 - 24)
            line += QStringLiteral("w%1 ").arg(word++);
        text += line + QStringLiteral(": Authorized\n");
    }
    const UADProfile profile = UADProfile::parse(text);
    double bytesPerLicence = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        const UADLicenseMatcher::Index index = UADLicenseMatcher::index(profile.licenses);
        bytesPerLicence = double(mallinfo2().uordblks - before) / double(profile.licenses.size());
        benchmark::DoNotOptimize(&index);
    }
    // The number of licences follows from the lengths of the lines and from what the parser keeps,
    // so it is reported next to the sizes.
    state.counters["licences"] = double(profile.licenses.size());
    state.counters["indexBytesPerLicence"] = bytesPerLicence;
    state.counters["indexMiB"] = bytesPerLicence * double(profile.licenses.size()) / (1024.0 * 1024.0);
}
BENCHMARK(indexLongestLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
