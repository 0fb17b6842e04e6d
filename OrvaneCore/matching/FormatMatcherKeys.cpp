/*
 * Turns plug-in names, manufacturers and bundle paths into normalized keys, so that plug-ins of
 * different formats can be compared by plain string equality. The bulk functions compute these
 * keys once per plug-in, in lists parallel to their input: entry i of the keys describes entry i
 * of the plug-ins. Audio Units are then grouped under their comparison key, while external
 * plug-ins get a processing order by format and path. Both steps can run on slices of a list; the
 * partial groups and orders are joined afterwards, and the slices must be joined in list order for
 * the result to equal that of a single pass.
 */
#include "OrvaneCore/matching/FormatMatcher.h"

#include "OrvaneCore/model/PluginVariant.h"
#include "OrvaneCore/model/TextNormalization.h"
#include "platform/text/StandardStringOrder.h"

#include <QStringBuilder>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace orvane {

namespace {

const QSet<QString>& companyWords() {
    // Looked up by exact comparison, so an entry matches only if it is spelled the way
    // alphanumericWords returns its words.
    static const QSet<QString> words{"inc", "llc",  "ltd", "gmbh", "co", "corp", "corporation", "sa",
                                     "sas", "sarl", "bv",  "ag",   "ab", "oy",   "limited"};
    return words;
}

// By format (au, vst3, vst2), then by path key.
bool processedBefore(const AudioPlugin& a, const QList<uint>& aPath, const AudioPlugin& b, const QList<uint>& bPath) {
    // The path keys decide only between equal formats. QList compares them element by element, and
    // a list that is a prefix of the other sorts first.
    const int aFormat = a.format.order();
    const int bFormat = b.format.order();
    return aFormat != bFormat ? aFormat < bFormat : aPath < bPath;
}

} // namespace

QString FormatMatcher::nameKey(QStringView name) {
    return alphanumericKey(name);
}

QString FormatMatcher::keepAlphanumerics(QStringView text) {
    return keptAlphanumerics(text);
}

QString FormatMatcher::manufacturerKey(QStringView manufacturer) {
    // Legal forms are stripped from the end only, one at a time: the words "acme", "co", "ltd"
    // lose "ltd", then "co", and give "acme". The last remaining word is kept even if it is a
    // legal form, so a maker called just "limited" does not end up with an empty key.
    QStringList words = alphanumericWords(manufacturer);
    while (words.size() > 1 && companyWords().contains(words.last()))
        words.removeLast();
    return words.join(QString());
}

std::optional<FormatMatcher::NameVariant> FormatMatcher::variantFromName(const AudioPlugin& plugin) {
    return variantFromName(plugin.name, PluginVariant::parse(plugin.name));
}

// A parsed code wins; the spelled-out suffixes are tried only for a name without one. Both ways
// yield the same codes, so callers need not know how the variant was written.
std::optional<FormatMatcher::NameVariant> FormatMatcher::variantFromName(const QString& name,
                                                                         PluginVariant::Parsed parsed) {
    if (parsed.code)
        return NameVariant{std::move(parsed.baseName), *parsed.code};
    // The leading space is part of each suffix: "Comp Mono/Stereo" ends in "/Stereo", not in "
    // Stereo", so it matches the first entry alone. The comparison is case-sensitive.
    static const std::pair<QString, QString> suffixes[] = {
        {QStringLiteral(" Mono/Stereo"), QStringLiteral("m->s")},
        {QStringLiteral(" Stereo"), QStringLiteral("s")},
        {QStringLiteral(" Mono"), QStringLiteral("m")},
    };
    for (const auto& [suffix, code] : suffixes) {
        // The name must be strictly longer than the suffix, so the base name is never empty here.
        if (name.size() > suffix.size() && name.endsWith(suffix))
            return NameVariant{name.chopped(suffix.size()), code};
    }
    return std::nullopt;
}

std::optional<QString> FormatMatcher::monoBaseName(const AudioPlugin& plugin) {
    return monoBaseName(PluginVariant::parse(plugin.name));
}

std::optional<QString> FormatMatcher::monoBaseName(const PluginVariant::Parsed& parsed) {
    // An empty optional is unequal to any value, so a name without a code gives nothing. A
    // spelled-out " Mono" suffix does not count here, unlike in variantFromName.
    if (parsed.code == QStringLiteral("m"))
        return parsed.baseName;
    return std::nullopt;
}

// Without a variant code this is the plain name key. With a known code it is the base name's key
// plus the variant's word: base "Comp" with code "m->s" ends in "monostereo". An empty result
// means the Audio Unit cannot be compared by name, and groupByComparisonKey then leaves it out.
std::optional<QString> FormatMatcher::auComparisonKey(const AudioPlugin& audioUnit) {
    const std::optional<QString> code = audioUnit.variantCode();
    if (!code)
        return nameKey(audioUnit.name);
    const auto word = variantWords().constFind(*code);
    if (word == variantWords().cend())
        return std::nullopt;
    // "0->2" shares the word "stereo" with "s", an equivalence accepted for instruments only.
    // Without this test an effect coded "0->2" would get the same key as its "s" variant.
    if (*code == QStringLiteral("0->2") && audioUnit.effectiveType() != PluginType::instrument)
        return std::nullopt;
    return nameKey(audioUnit.baseName()) + *word;
}

QStringList FormatMatcher::nameKeys(const AudioPlugin& external) {
    return nameKeys(external.name, PluginVariant::parse(external.name));
}

QStringList FormatMatcher::nameKeys(const QString& name, const PluginVariant::Parsed& parsed) {
    // The key of the full name comes first in the list; externalKeys and automaticMatch rely on
    // this when they call first(). The key with the variant's word is added only for a code found
    // in variantWords.
    QStringList keys{nameKey(name)};
    if (parsed.code) {
        const auto word = variantWords().constFind(*parsed.code);
        if (word != variantWords().cend())
            keys << nameKey(parsed.baseName) + *word;
    }
    return keys;
}

std::optional<QString> FormatMatcher::bundleNameHint(const AudioPlugin& plugin) {
    return bundleNameHint(plugin, nameKey(plugin.name));
}

// The bundle's file name is a hint only where it says something else than the plug-in's name, so a
// stem with the same key gives nothing. Bundles other than .vst and .vst3 give nothing either.
std::optional<QString> FormatMatcher::bundleNameHint(const AudioPlugin& plugin, const QString& nameKey) {
    const BundleFile file = bundleFile(plugin.bundleURL.path());
    const QString extension = file.extension.toLower();
    if (extension != QStringLiteral("vst") && extension != QStringLiteral("vst3"))
        return std::nullopt;
    // The parameter nameKey hides the function of that name, hence the qualified call.
    if (file.stem.isEmpty() || FormatMatcher::nameKey(file.stem) == nameKey)
        return std::nullopt;
    return file.stem;
}

const QHash<QString, QString>& FormatMatcher::variantWords() {
    // Each word is appended as is to a name key, so it has to look like a piece of one: no spaces
    // or punctuation. "s" and "0->2" deliberately share "stereo", which lets the two spellings
    // meet under one key.
    static const QHash<QString, QString> words{
        {"m", "mono"}, {"s", "stereo"}, {"m->s", "monostereo"}, {"0->2", "stereo"}, {"5->6", "5051"}, {"6->6", "51"},
    };
    return words;
}

// Each code here also has an entry in variantWords; the text explains that entry to the reader, so
// the two tables have to change together.
const QHash<QString, QString>& FormatMatcher::variantEquivalences() {
    static const QHash<QString, QString> texts{
        {"0->2", QStringLiteral("« (0->2) » = « Stereo » (instrument)")},
        {"5->6", QStringLiteral("« (5->6) » = « 5.0/5.1 »")},
        {"6->6", QStringLiteral("« (6->6) » = « 5.1 »")},
    };
    return texts;
}

QList<FormatMatcher::AudioUnitKeys> FormatMatcher::audioUnitKeys(std::span<const AudioPlugin> audioUnits) {
    // Remembers the key of each spelling, since a maker's plug-ins usually share one and the key
    // needs computing only once.
    QHash<QString, QString> makerKeys;
    QList<AudioUnitKeys> list;
    list.reserve(qsizetype(audioUnits.size()));
    for (const AudioPlugin& audioUnit : audioUnits) {
        auto makerKey = makerKeys.constFind(audioUnit.manufacturer);
        if (makerKey == makerKeys.cend())
            makerKey = makerKeys.insert(audioUnit.manufacturer, manufacturerKey(audioUnit.manufacturer));
        const bool hasVariantCode = audioUnit.variantCode().has_value();
        QString key = nameKey(audioUnit.name);
        // Must be computed before key is moved into the entry below. Without a variant code
        // auComparisonKey would return this same name key, so the copy saves a second
        // normalization.
        std::optional<QString> comparisonKey = hasVariantCode ? auComparisonKey(audioUnit) : key;
        list << AudioUnitKeys{.componentKey = audioUnit.componentKey(),
                              .nameKey = std::move(key),
                              .comparisonKey = std::move(comparisonKey),
                              .makerKey = *makerKey,
                              .hasVariantCode = hasVariantCode};
    }
    return list;
}

QList<FormatMatcher::ExternalKeys> FormatMatcher::externalKeys(std::span<const AudioPlugin> externals) {
    QHash<QString, QString> makerKeys;
    QList<ExternalKeys> list;
    list.reserve(qsizetype(externals.size()));
    for (const AudioPlugin& external : externals) {
        auto makerKey = makerKeys.constFind(external.manufacturer);
        if (makerKey == makerKeys.cend())
            makerKey = makerKeys.insert(external.manufacturer, manufacturerKey(external.manufacturer));
        // The name is parsed once for the three uses below. variantFromName has to come last,
        // because it takes the parsed result by move and leaves nothing reliable for nameKeys or
        // monoBaseName to read.
        PluginVariant::Parsed parsed = PluginVariant::parse(external.name);
        ExternalKeys keys{.componentKey = external.componentKey(), .nameKeys = nameKeys(external.name, parsed)};
        keys.bundleNameHint = bundleNameHint(external, keys.nameKeys.first());
        keys.monoBase = monoBaseName(parsed);
        keys.variant = variantFromName(external.name, std::move(parsed));
        // variantBaseKey keeps its default value when there is no variant; stereoCandidates checks
        // the variant before reading it.
        if (keys.variant)
            keys.variantBaseKey = nameKey(keys.variant->baseName);
        keys.rawMakerKey = *makerKey;
        list << std::move(keys);
    }
    return list;
}

FormatMatcher::PluginsByKey FormatMatcher::groupByComparisonKey(const QList<AudioPlugin>& audioUnits,
                                                                const QList<AudioUnitKeys>& keys) {
    return groupByComparisonKey(std::span(audioUnits.constData(), std::size_t(audioUnits.size())),
                                std::span(keys.constData(), std::size_t(keys.size())));
}

// keys must hold at least one entry per Audio Unit. Within a group the Audio Units keep their
// order in the list.
FormatMatcher::PluginsByKey FormatMatcher::groupByComparisonKey(std::span<const AudioPlugin> audioUnits,
                                                                std::span<const AudioUnitKeys> keys) {
    PluginsByKey index;
    for (std::size_t i = 0; i < audioUnits.size(); ++i) {
        if (const std::optional<QString>& key = keys[i].comparisonKey)
            index[*key] << audioUnits[i];
    }
    return index;
}

// Lists under a key present on both sides are appended, so adding the slices' groups in slice
// order keeps each group in list order. The lists in more are moved from and should not be read
// afterwards.
void FormatMatcher::addGroups(PluginsByKey& groups, PluginsByKey&& more) {
    for (auto group = more.begin(); group != more.end(); ++group) {
        const auto found = groups.find(group.key());
        if (found == groups.end())
            groups.insert(group.key(), std::move(*group));
        else
            *found += std::move(*group);
    }
}

QList<AudioPlugin> FormatMatcher::withoutVariantCode(const QList<AudioPlugin>& plugins) {
    QList<AudioPlugin> kept;
    std::copy_if(plugins.cbegin(), plugins.cend(), std::back_inserter(kept),
                 [](const AudioPlugin& plugin) { return !plugin.variantCode(); });
    return kept;
}

QString FormatMatcher::resolvedManufacturerKey(QStringView manufacturer, const AliasMap& aliases) {
    const QString key = manufacturerKey(manufacturer);
    const auto alias = aliases.constFind(key);
    // An alias maps a key to a spelling, not to another key, so the spelling is normalized in
    // turn. Only one step is followed: an alias of the target is not looked up.
    return alias == aliases.cend() ? key : manufacturerKey(*alias);
}

QList<qsizetype> FormatMatcher::externalOrder(const QList<AudioPlugin>& plugins) {
    QList<QList<uint>> pathKeys;
    pathKeys.reserve(plugins.size());
    for (const AudioPlugin& plugin : plugins)
        pathKeys << pathOrderKey(plugin);
    return externalOrder(plugins, pathKeys, 0);
}

QList<qsizetype> FormatMatcher::externalOrder(std::span<const AudioPlugin> plugins,
                                              std::span<const QList<uint>> pathKeys, qsizetype first) {
    // Both spans cover just the slice, but the result holds positions in the whole list. With
    // first = 100 and three plug-ins the order is a permutation of 100, 101, 102, and a - first
    // leads back to 0, 1 or 2.
    QList<qsizetype> order(qsizetype(plugins.size()));
    std::iota(order.begin(), order.end(), first);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return processedBefore(plugins[std::size_t(a - first)], pathKeys[std::size_t(a - first)],
                               plugins[std::size_t(b - first)], pathKeys[std::size_t(b - first)]);
    });
    return order;
}

// Each slice order must already be sorted by processedBefore and hold whole-list positions, as
// externalOrder returns them; plugins and pathKeys are the whole lists here.
QList<qsizetype> FormatMatcher::mergedExternalOrder(const QList<AudioPlugin>& plugins,
                                                    const QList<QList<uint>>& pathKeys,
                                                    QList<QList<qsizetype>> sliceOrders) {
    // Without slices the loop below would not run and first() would be called on an empty list.
    if (sliceOrders.isEmpty())
        return {};
    const auto before = [&](qsizetype a, qsizetype b) {
        return processedBefore(plugins[a], pathKeys[a], plugins[b], pathKeys[b]);
    };
    // Neighbours merged pairwise: on ties the earlier slice comes first, as in one stable sort.
    while (sliceOrders.size() > 1) {
        QList<QList<qsizetype>> next;
        for (qsizetype s = 0; s + 1 < sliceOrders.size(); s += 2) {
            QList<qsizetype> both;
            both.reserve(sliceOrders[s].size() + sliceOrders[s + 1].size());
            std::merge(sliceOrders[s].cbegin(), sliceOrders[s].cend(), sliceOrders[s + 1].cbegin(),
                       sliceOrders[s + 1].cend(), std::back_inserter(both), before);
            next << std::move(both);
        }
        // An odd slice out is carried over unmerged and stays last, so neighbours remain
        // neighbours: five orders become three, then two, then one.
        if (sliceOrders.size() % 2 == 1)
            next << std::move(sliceOrders.last());
        sliceOrders = std::move(next);
    }
    return std::move(sliceOrders.first());
}

QList<uint> FormatMatcher::pathOrderKey(const AudioPlugin& plugin) {
    // A plug-in without a browser path is sorted by its name alone.
    return platform::StandardStringOrder::sortKey(plugin.browserPath ? plugin.browserPath->join(u'/') : plugin.name);
}

QList<AudioPlugin> FormatMatcher::inExternalOrder(const QList<AudioPlugin>& plugins) {
    QList<AudioPlugin> sorted;
    sorted.reserve(plugins.size());
    for (const qsizetype position : externalOrder(plugins))
        sorted << plugins[position];
    return sorted;
}

FormatMatcher::BundleFile FormatMatcher::bundleFile(QString path) {
    // A bundle is a directory, so its path may end in a slash, which would leave an empty name.
    // "/Lib/Comp.vst3/" gives the name "Comp.vst3", the stem "Comp" and the extension "vst3".
    while (path.endsWith(u'/'))
        path.chop(1);
    // Without a slash lastIndexOf returns -1, and mid(0) keeps the whole path.
    QString name = path.mid(path.lastIndexOf(u'/') + 1);
    // Only the last dot separates the extension: "Comp 1.2.vst" has the stem "Comp 1.2". A name
    // such as ".vst" has an empty stem, which callers test for.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return {name, name, QString()};
    return {name, name.left(dot), name.mid(dot + 1)};
}

QString FormatMatcher::pluginLabel(const AudioPlugin& plugin) {
    return QStringLiteral("« ") % plugin.name % QStringLiteral(" » (") % plugin.manufacturer % QStringLiteral(", ") %
           plugin.format.label() % u')';
}

QString FormatMatcher::pathLabel(const AudioPlugin& plugin) {
    return plugin.browserPath ? plugin.browserPath->join(QStringLiteral(" › ")) : plugin.name;
}

} // namespace orvane
