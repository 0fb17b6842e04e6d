/*
 * Generates a plug-in library from a product counter: remainders of that one number choose the
 * maker, name, type, formats and channel variants. Records are produced until the count is
 * reached, cut to it and sorted by name. Hidden, favourite and group marks are then given by
 * position in the sorted list, so the sort has to come before them.
 */
#include "bench/support/SyntheticLibrary.h"

#include "platform/text/LocalizedCollator.h"

#include <QUuid>
#include <algorithm>
#include <array>

namespace orvane::bench {

namespace {

constexpr std::array<const char*, 20> makerWords = {
    "Aurora",  "Bluebird", "Cobalt", "Delta",  "Éclat", "Fjord",   "Granite", "Harbor", "Indigo",  "Juniper",
    "Kestrel", "Lumen",    "Mérid",  "Nimbus", "Onyx",  "Pioneer", "Quartz",  "Rivet",  "Saffron", "Zénith"};
constexpr std::array<const char*, 10> makerKinds = {"Audio", "DSP",  "Labs",  "Sound",  "Works",
                                                    "FX",    "Tone", "Music", "Studio", "Digital"};
constexpr std::array<const char*, 16> adjectives = {"Velvet", "Crystal", "Analog", "Vintage", "Deep",   "Bright",
                                                    "Warm",   "Cosmic",  "Iron",   "Silver",  "Golden", "Tiny",
                                                    "Grand",  "Liquid",  "Solar",  "Urban"};
constexpr std::array<const char*, 20> nouns = {
    "Reverb", "Delay", "Compressor", "EQ",      "Limiter", "Chorus",  "Phaser", "Saturator", "Gate",    "Filter",
    "Synth",  "Piano", "Organ",      "Sampler", "Drums",   "Strings", "Bass",   "Pad",       "Vocoder", "Écho"};
// The suffixes of a product with channel variants, in the proportions makers use.
constexpr std::array<std::array<const char*, 2>, 4> variantSets = {{
    {"m", "s"},
    {"m", "s"},
    {"m", "m->s"},
    {"s", "0->2"},
}};

// Writes the number in base 36, filling from the right: 37 gives "0011". Four digits hold
// 1,679,616 values; beyond that the codes repeat.
QString fourChars(int number) {
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QString text(4, u'0');
    for (int i = 3; i >= 0; --i, number /= 36)
        text[i] = QChar::fromLatin1(digits[number % 36]);
    return text;
}

QString makerName(int maker) {
    // Twenty words by ten kinds name exactly 200 makers, so the maker must stay below 200: 150
    // takes word 10 and kind 7, "Kestrel Music".
    return QString::fromUtf8(makerWords[maker % makerWords.size()]) + u' ' +
           QString::fromLatin1(makerKinds[maker / makerWords.size()]);
}

AudioPlugin record(const QString& name, int maker, int product, PluginFormat format, PluginType type) {
    AudioPlugin plugin{.id = QStringLiteral("/Plug-Ins/%1/%2").arg(format.rawValue(), name),
                       .name = name,
                       .manufacturer = makerName(maker),
                       .detectedType = type,
                       .format = format};
    if (format == PluginFormat::au) {
        plugin.typeCode = type == PluginType::instrument ? QStringLiteral("aumu") : QStringLiteral("aufx");
        plugin.subtypeCode = fourChars(product);
        plugin.manufacturerCode = fourChars(maker);
    } else {
        // The DAW's own lists key their records by format, maker and name.
        plugin.keyOverride =
            format.keyPrefix() + sanitizedKeyComponent(plugin.manufacturer) + u'-' + sanitizedKeyComponent(name);
    }
    return plugin;
}

} // namespace

SyntheticLibrary::Result SyntheticLibrary::make(int count) {
    Result result;
    // Three products in seventeen have two channel variants, so 30 % of the records carry a suffix.
    for (int product = 0; result.plugins.size() < count; ++product) {
        // 7 shares no factor with 200, so any 200 consecutive products visit each maker once.
        const int maker = (product * 7) % 200;
        // Adjectives turn fastest, then nouns, and the number rises after all 320 pairs: product
        // 16 is "Velvet Delay 1" and product 320 "Velvet Reverb 2". No two products share a name.
        const QString name = QStringLiteral("%1 %2 %3")
                                 .arg(QString::fromUtf8(adjectives[product % adjectives.size()]),
                                      QString::fromUtf8(nouns[(product / adjectives.size()) % nouns.size()]))
                                 .arg(product / 320 + 1);
        // Nouns from "Synth" on, index 10 and up, make instruments; product 160 is the first.
        const PluginType type =
            (product / adjectives.size()) % nouns.size() >= 10 ? PluginType::instrument : PluginType::effect;
        // Product 3 comes as an Audio Unit only, product 4 in all three formats.
        QList<PluginFormat> formats = {PluginFormat::au};
        if (product % 3 != 0)
            formats << PluginFormat::vst3;
        if (product % 4 == 0)
            formats << PluginFormat::vst2;
        // Of 17 products 3 count double, which makes 6 suffixed records in 20 per format.
        const bool variants = product % 17 < 3;
        for (const PluginFormat format : formats) {
            if (variants) {
                for (const char* code : variantSets[product % variantSets.size()])
                    result.plugins << record(name + QStringLiteral(" (%1)").arg(QString::fromLatin1(code)), maker,
                                             product, format, type);
            } else {
                result.plugins << record(name, maker, product, format, type);
            }
        }
    }
    // The last product can overshoot, as it adds up to six records at once (three formats, two
    // variants).
    result.plugins.resize(count);

    const platform::LocalizedCollator& collator = platform::LocalizedCollator::current();
    // Stable, so records of one name keep the order they were made in: Audio Unit, VST3, VST2.
    std::stable_sort(result.plugins.begin(), result.plugins.end(),
                     [&](const AudioPlugin& a, const AudioPlugin& b) { return collator.lessThan(a.name, b.name); });

    const QUuid groupID = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-00000000b001}"));
    FavoriteGroup group{.id = groupID, .name = QStringLiteral("Mix")};
    FavoriteGroup child{.id = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-00000000b002}")),
                        .name = QStringLiteral("Bus"),
                        .parentID = groupID};
    // Positions 3 and 43 of each hundred also leave 3 when divided by 20, so every group member is
    // a favourite too. Marks can overlap: position 203 is hidden, a favourite and in the parent
    // group.
    for (qsizetype i = 0; i < result.plugins.size(); ++i) {
        const QString key = result.plugins[i].componentKey();
        if (i % 33 == 5)
            result.hiddenKeys << key;
        if (i % 20 == 3)
            result.favoriteKeys << key;
        if (i % 100 == 3)
            group.keys << key;
        if (i % 100 == 43)
            child.keys << key;
    }
    // Maker 150 first appears at product 50 and maker 11 at product 173, so a small library may
    // hold neither.
    result.hiddenManufacturers = {makerName(11), makerName(150)};
    // The list takes copies, so both groups must have their keys by now.
    result.groups = {group, child};
    return result;
}

} // namespace orvane::bench
