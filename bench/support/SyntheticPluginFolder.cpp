/*
 * Derives made-up products from running numbers, writes them as .component bundles and collects
 * registry entries along the way. `write` takes each product from `plugin`, decides whether it is
 * legacy or modern, builds its Info.plist map and hands that to BundleFixture. One counter,
 * `components`, numbers the subtypes of both kinds, so the bundles' entries do not share a subtype
 * until the four digits run out. Filler comes last and only tops the registry up. Nothing here
 * uses chance or the clock, but changing the tables changes the products.
 */
#include "bench/support/SyntheticPluginFolder.h"

#include "platform/fakes/BundleFixture.h"
#include "platform/text/MacRomanEncoding.h"

#include <QDir>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <optional>

namespace orvane::bench {

namespace {

using platform::BundleFixture;
using platform::ComponentRegistry;

// `code` goes into both the Info.plist and the registry description, so the two agree for a
// bundle.
struct Maker {
    const char* name;
    const char* code;
};

constexpr std::array<Maker, 24> makers = {{
    {"Aurora Audio", "Auro"}, {"Bluebird DSP", "Blbd"}, {"Cobalt Labs", "Cblt"}, {"Delta Sound", "Dlta"},
    {"Ember Works", "Embr"},  {"Fjord Audio", "Fjrd"},  {"Granite FX", "Grnt"},  {"Harbor Tone", "Hrbr"},
    {"Indigo Music", "Indg"}, {"Juniper", "Junp"},      {"Kestrel", "Kstr"},     {"Lumen Audio", "Lumn"},
    {"Meridian", "Mrdn"},     {"Nimbus Sound", "Nmbs"}, {"Onyx Studio", "Onyx"}, {"Pioneer Lab", "Pnlb"},
    {"Quartz", "Qrtz"},       {"Rivet Audio", "Rivt"},  {"Saffron", "Sfrn"},     {"Tundra", "Tndr"},
    {"Umbra", "Umbr"},        {"Vireo", "Viro"},        {"Willow Tone", "Wilw"}, {"Zenith", "Znth"},
}};

constexpr std::array<const char*, 16> adjectives = {"Velvet", "Crystal", "Analog", "Vintage", "Deep",   "Bright",
                                                    "Warm",   "Cosmic",  "Iron",   "Silver",  "Golden", "Tiny",
                                                    "Grand",  "Liquid",  "Solar",  "Urban"};
constexpr std::array<const char*, 8> instruments = {"Synth", "Piano",   "Organ", "Sampler",
                                                    "Drums", "Strings", "Bass",  "Pad"};
constexpr std::array<const char*, 12> effects = {"Reverb", "Delay",     "Compressor", "EQ",     "Limiter", "Chorus",
                                                 "Phaser", "Saturator", "Gate",       "Filter", "Flanger", "Imager"};
constexpr std::array<const char*, 2> musicEffects = {"Vocoder", "Harmonizer"};

// A text without a four-character code gives 0 instead of an error.
quint32 code(const QString& text) {
    return platform::MacRomanEncoding::fourCharCode(text).value_or(0);
}

// Four base-36 digits, so up to 1.6 million distinct subtypes.
QString subtypeCode(int number) {
    // Remainders fill the text from its last place, leaving zeros in front: 37 gives "0011". From
    // 36^4 = 1,679,616 on, the higher digits are dropped and the codes repeat.
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QString text(4, u'0');
    for (int i = 3; i >= 0; --i, number /= 36)
        text[i] = QChar::fromLatin1(digits[number % 36]);
    return text;
}

// Keeps only letters and digits, in lower case, for the bundle identifier: "Aurora Audio" becomes
// "auroraaudio".
QString slug(const QString& text) {
    QString out;
    for (const QChar c : text.toLower()) {
        if (c.isLetterOrNumber())
            out.append(c);
    }
    return out;
}

// Undoes the packing in `plugin`: the major number lies above two bytes for minor and bugfix, so
// 131846 reads "2.3.6".
QString versionString(qint64 packed) {
    return QStringLiteral("%1.%2.%3").arg(packed >> 16).arg((packed >> 8) & 0xFF).arg(packed & 0xFF);
}

ComponentRegistry::Component entry(const QString& type, const QString& subtype, const QString& manufacturer,
                                   const QString& name) {
    return {ComponentRegistry::Description{code(type), code(subtype), code(manufacturer)}, name};
}

// Other makers' components that no bundle of the folder stands for.
ComponentRegistry::Component filler(int number) {
    // Subtypes count from 0 again here; the manufacturer "Fill" keeps these entries apart from the
    // bundles' own.
    static const std::array<const char*, 4> types = {"aufx", "aumu", "aumx", "auou"};
    const QString name = QStringLiteral("Filler Maker %1: Filler Unit %2").arg(number % 30).arg(number);
    ComponentRegistry::Component component =
        entry(QString::fromLatin1(types[number % types.size()]), subtypeCode(number), QStringLiteral("Fill"), name);
    // Of every 50 numbers, one loses its description, one its name, and two (2 and 27, for
    // instance) get the type aucv. That last branch may use the description because only the first
    // one clears it.
    if (number % 50 == 0)
        component.description = std::nullopt;
    else if (number % 50 == 1)
        component.name = std::nullopt;
    else if (number % 25 == 2)
        component.description->type = code(QStringLiteral("aucv")); // no Audio Unit type
    return component;
}

} // namespace

// `index` must be 0 or more, since its remainders pick table rows. Number 13 has kind 3, so it
// takes effects[1] and adjectives[4]: "Deep Delay 14", an aufx by Tundra (13 * 7 % 24 = 19),
// version 2.3.6. The number in the name keeps names, and so bundle paths, distinct.
SyntheticPluginFolder::Plugin SyntheticPluginFolder::plugin(int index, int makerCount) {
    const int kind = index % 10;
    const char* noun = kind < 3   ? instruments[(index / 10) % instruments.size()]
                       : kind < 9 ? effects[(index / 10) % effects.size()]
                                  : musicEffects[(index / 10) % musicEffects.size()];
    // Zero, a negative count or one beyond the table means all makers, so the divisor below is
    // never zero.
    const int count = makerCount > 0 && makerCount < int(makers.size()) ? makerCount : int(makers.size());
    // With all 24 makers, steps of 7 reach each of them once in 24 products, as 7 and 24 share no
    // factor.
    const Maker& maker = makers[(index * 7) % count];
    return Plugin{
        .name = QStringLiteral("%1 %2 %3")
                    .arg(QLatin1String(adjectives[(index / 3) % adjectives.size()]), QLatin1String(noun),
                         QString::number(index + 1)),
        .manufacturer = QString::fromLatin1(maker.name),
        .manufacturerCode = QString::fromLatin1(maker.code),
        .typeCode = QString::fromLatin1(kind < 3   ? "aumu"
                                        : kind < 9 ? "aufx"
                                                   : "aumf"),
        .tags = {QString::fromLatin1(kind < 3 ? "Synth" : noun)},
        .version = (qint64(1 + index % 3) << 16) | ((index % 10) << 8) | (index % 7),
    };
}

// With the default options, 1,000 bundles are 200 legacy and 800 modern ones, 160 of these pairs,
// so `plugins` is 200 + 640 + 320 = 1,160.
SyntheticPluginFolder::Result SyntheticPluginFolder::write(const QString& folder, const Options& options) {
    QDir().mkpath(folder);
    Result result;
    int modern = 0;
    int legacy = 0;
    int components = 0;
    for (int index = 0; index < options.bundles; ++index) {
        // Only the product follows firstIndex; the legacy share, the plist format and the subtypes
        // start from 0 in each call.
        const Plugin p = plugin(options.firstIndex + index, options.makers);
        const QString path = QDir(folder).filePath(p.name + QStringLiteral(".component"));
        QVariantMap info{
            {QStringLiteral("CFBundleName"), p.name},
            {QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.%1.%2").arg(slug(p.manufacturer), slug(p.name))},
            {QStringLiteral("CFBundleShortVersionString"), versionString(p.version)},
            {QStringLiteral("CFBundleVersion"), QString::number(p.version)},
        };
        // Spread evenly: bundle `index` is legacy when the running share passes a whole bundle.
        const bool isLegacy = (index + 1) * options.legacyPercent / 100 > index * options.legacyPercent / 100;
        const QString fullName = p.manufacturer + QStringLiteral(": ") + p.name;
        // At 20 percent, indexes 4, 9, 14 and so on are legacy: for 4, 5 * 20 / 100 = 1 passes 4 *
        // 20 / 100 = 0. Their plist gets no AudioComponents key, so their components appear in the
        // registry only.
        if (isLegacy) {
            // Taken before the switch, so even a bundle left out of the registry uses up a number.
            const QString subtype = subtypeCode(components++);
            switch (legacy++ % 10) {
            case 9: // unknown to the registry
                break;
            // Both names end in the same product, so the part after the colon does not tell which
            // entry belongs to the bundle.
            case 4: // two makers' components of one name
                result.registry.push_back(entry(p.typeCode, subtype, p.manufacturerCode, fullName));
                result.registry.push_back(
                    entry(p.typeCode, subtypeCode(components++), QStringLiteral("Othr"), "Other: " + p.name));
                break;
            default:
                result.registry.push_back(entry(p.typeCode, subtype, p.manufacturerCode, fullName));
            }
            // A legacy bundle counts as one record whether it has zero, one or two registry
            // entries.
            result.plugins += 1;
        } else {
            // The first modern bundle is a pair, then every fifth by default. Testing for 0 first
            // keeps the remainder from dividing by zero.
            const bool pair = options.variantPairEvery > 0 && modern++ % options.variantPairEvery == 0;
            const QStringList suffixes = pair ? QStringList{" (m)", " (s)"} : QStringList{QString()};
            QVariantList list;
            for (const QString& suffix : suffixes) {
                const QString subtype = subtypeCode(components++);
                list.append(QVariantMap{
                    {QStringLiteral("type"), p.typeCode},
                    {QStringLiteral("subtype"), subtype},
                    {QStringLiteral("manufacturer"), p.manufacturerCode},
                    {QStringLiteral("name"), fullName + suffix},
                    {QStringLiteral("version"), p.version},
                    {QStringLiteral("tags"), p.tags},
                });
                // Repeats the codes and name of the plist, so both describe the same component.
                result.registry.push_back(entry(p.typeCode, subtype, p.manufacturerCode, fullName + suffix));
            }
            if (pair)
                for (const QString& suffix : suffixes)
                    result.variantNames[p.name].append(p.name + suffix);
            info.insert(QStringLiteral("AudioComponents"), list);
            result.plugins += int(list.size());
        }
        // At 20 percent, legacy bundles fall on even and odd indexes in turn, so both kinds occur
        // in both formats.
        BundleFixture::write(path, info, index % 2 == 0 ? BundleFixture::Format::xml : BundleFixture::Format::binary);
        result.bundlePaths.append(path);
    }
    // Adds nothing when the bundles already give enough entries. The cast to int makes a negative
    // option compare as negative, not as a huge unsigned number.
    for (int number = 0; int(result.registry.size()) < options.registryEntries; ++number)
        result.registry.push_back(filler(number));
    return result;
}

} // namespace orvane::bench
