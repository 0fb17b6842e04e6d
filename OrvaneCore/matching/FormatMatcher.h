#pragma once
// Recognises one plug-in across the Audio Unit, VST3 and VST2 formats and across the spellings
// of its maker, and owns the comparison keys every caller must share: no other code normalises
// names for matching. No instances; everything is pure and may run on any thread.
//
// Keys and tables: FormatMatcherKeys.cpp; automatic rules: FormatMatcherRules.cpp; automatic
// manufacturer aliases: FormatMatcherAliases.cpp.

#include "OrvaneCore/matching/FormatMatchReport.h"
#include "OrvaneCore/matching/RuleMatch.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/PluginVariant.h"
#include "platform/Clock.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <span>
#include <utility>

namespace orvane {

class FormatMatcher {
public:
    FormatMatcher() = delete;

    struct Output {
        // The DAW's records, ready to join the Audio Units' cards; the Audio Units are not in it.
        QList<AudioPlugin> plugins{};
        FormatMatchReport report{};
        // Component key of an Audio Unit -> the variant code it must take.
        QHash<QString, QString> auVariantCodes{};

        bool operator==(const Output&) const = default;
    };

    // `au`: the Audio Units to match (no native device, insertable, type corrections applied);
    // `externalList`: the DAW's VST3 and VST2 records; then the user's corrections. The clock
    // only dates the report. Never fails: what it cannot decide safely stays apart and is
    // reported as doubtful. The passes: MatchRun.
    static Output match(const QList<AudioPlugin>& au, const QList<AudioPlugin>& externalList,
                        const QHash<QString, QString>& links, const QSet<QString>& splits,
                        const QHash<QString, QString>& manufacturerAliases,
                        const platform::Clock& clock = platform::Clock::shared());

    // Keys ------------------------------------------------------------------------------------

    // Folded, lower-cased, letters, marks and digits only: "Écho-Tape (s)" gives "echotapes".
    static QString nameKey(QStringView name);
    static QString keepAlphanumerics(QStringView text);
    // Folded and lower-cased, cut at every non-alphanumeric, trailing company words dropped while
    // more than one word remains, joined: "Acme Co. Ltd" gives "acme".
    static QString manufacturerKey(QStringView manufacturer);

    struct NameVariant {
        QString baseName;
        QString code;

        bool operator==(const NameVariant&) const = default;
    };
    // The parenthesised code, else a trailing " Mono/Stereo", " Stereo" or " Mono" (case-sensitive,
    // never the whole name).
    static std::optional<NameVariant> variantFromName(const AudioPlugin& plugin);
    // The base of a name ending in "(m)"; " Mono" does not count.
    static std::optional<QString> monoBaseName(const AudioPlugin& plugin);
    // The key an Audio Unit is indexed under: its name key, or its base's key followed by the word
    // of its channel code; none for a code without a word, or "0->2" on anything but an instrument.
    static std::optional<QString> auComparisonKey(const AudioPlugin& audioUnit);
    // The keys an external plug-in is looked up under: its name key, then base key + word when
    // its name carries a code with a word.
    static QStringList nameKeys(const AudioPlugin& external);
    // The file name of a ".vst" or ".vst3" bundle, as written, when its key is not the name's.
    static std::optional<QString> bundleNameHint(const AudioPlugin& plugin);

    // Channel code -> the name key of the word VST names write for it ("s" -> "stereo").
    static const QHash<QString, QString>& variantWords();
    // Channel code -> the evidence of a match that rests on this naming equivalence.
    static const QHash<QString, QString>& variantEquivalences();

    // The maker a DAW gives a VST2 whose maker it cannot tell.
    static inline const QString unknownVST2Manufacturer = QStringLiteral("VST2 (fabricant inconnu)");

    // Indexes, filters and orders -------------------------------------------------------------

    using PluginsByKey = QHash<QString, QList<AudioPlugin>>;
    // Manufacturer key -> target manufacturer name, as written.
    using AliasMap = QHash<QString, QString>;
    // Manufacturer key -> range-prefix words, as the Audio Unit names write them; never empty.
    using RangePrefixes = QHash<QString, QSet<QString>>;
    // Format raw value + "|" + base name key -> number of externals with a channel variant.
    using VariantCounts = QHash<QString, int>;

    // What the passes compare of one Audio Unit, computed once per run.
    struct AudioUnitKeys {
        QString componentKey{};
        QString nameKey{};
        std::optional<QString> comparisonKey{};
        // Of the maker as the Audio Unit spells it, before any alias.
        QString makerKey{};
        bool hasVariantCode = false;
    };
    // In list order.
    static QList<AudioUnitKeys> audioUnitKeys(std::span<const AudioPlugin> audioUnits);
    // What an external is looked up under, whatever its maker: computed once per run, from one
    // parse of its name.
    struct ExternalKeys {
        QString componentKey{};
        QStringList nameKeys{};
        std::optional<NameVariant> variant{};
        QString variantBaseKey{}; // name key of the variant's base; empty without a variant
        std::optional<QString> monoBase{};
        std::optional<QString> bundleNameHint{};
        // Of the maker as listed, before any alias.
        QString rawMakerKey{};
    };
    static QList<ExternalKeys> externalKeys(std::span<const AudioPlugin> externals);

    // Every Audio Unit with a comparison key, under it, in list order; `keys` in the same order.
    static PluginsByKey groupByComparisonKey(const QList<AudioPlugin>& audioUnits, const QList<AudioUnitKeys>& keys);
    static PluginsByKey groupByComparisonKey(std::span<const AudioPlugin> audioUnits,
                                             std::span<const AudioUnitKeys> keys);
    // Adds the groups of a slice that comes after those already in `groups`, moving its records.
    static void addGroups(PluginsByKey& groups, PluginsByKey&& more);
    // Those whose variant code is absent (an empty override counts as absent).
    static QList<AudioPlugin> withoutVariantCode(const QList<AudioPlugin>& plugins);
    // The key of the maker, or of the alias target when the aliases file it under another.
    static QString resolvedManufacturerKey(QStringView manufacturer, const AliasMap& aliases);
    // The plain order of the externals' processing, as positions in `plugins`: by format (au,
    // vst3, vst2), then by the browser path (or the name) joined with "/" in plain text order;
    // stable.
    static QList<qsizetype> externalOrder(const QList<AudioPlugin>& plugins);
    static QList<uint> pathOrderKey(const AudioPlugin& plugin);
    // The same for a slice that starts at position `first`, from each plug-in's pathOrderKey().
    static QList<qsizetype> externalOrder(std::span<const AudioPlugin> plugins, std::span<const QList<uint>> pathKeys,
                                          qsizetype first);
    // The orders of consecutive slices, in slice order, merged into the order of them all;
    // `pathKeys` of all the plug-ins.
    static QList<qsizetype> mergedExternalOrder(const QList<AudioPlugin>& plugins, const QList<QList<uint>>& pathKeys,
                                                QList<QList<qsizetype>> sliceOrders);
    // The plug-ins in that order.
    static QList<AudioPlugin> inExternalOrder(const QList<AudioPlugin>& plugins);
    // "« name » (manufacturer, AU)", the way report lines name plug-ins.
    static QString pluginLabel(const AudioPlugin& plugin);
    // The browser path joined with " › ", or the name.
    static QString pathLabel(const AudioPlugin& plugin);

    // Automatic rules -------------------------------------------------------------------------

    // What the rules read, built once per run before the loop over the externals.
    struct RuleIndexes {
        // One Audio Unit with the keys the rules compare, computed once.
        struct Candidate {
            qsizetype position = 0; // in `audioUnits`
            QString nameKey{};
            // Of the maker as spelled, before any alias.
            QString makerKey{};
            std::optional<QString> comparisonKey{};
            // Name key of a ".component" bundle's file name; none for any other bundle.
            std::optional<QString> componentFileKey{};
            bool hasVariantCode = false;
            // A two-word name: the first word as written, and the key of the rest.
            std::optional<std::pair<QString, QString>> rangeWordAndRest{};
            // The bundle's path text.
            QString bundlePath{};
        };

        QList<AudioPlugin> audioUnits{};
        AliasMap aliases{};
        // Every Audio Unit, in list order, until fileByMaker() files them.
        QList<Candidate> candidates{};
        // Alias-resolved manufacturer key -> its Audio Units, in list order.
        QHash<QString, QList<Candidate>> byMakerKey{};
        // Path of the bundle -> positions of its Audio Units in `audioUnits`; the path text
        // hashes far faster than the URL.
        QHash<QString, QList<qsizetype>> byBundle{};
        RangePrefixes rangePrefixes{};
    };
    static RuleIndexes ruleIndexes(const QList<AudioPlugin>& audioUnits, const QList<AudioUnitKeys>& keys,
                                   const AliasMap& aliases);
    // All but the filing by maker, which waits for the aliases: a run builds it beside them.
    static RuleIndexes ruleIndexes(const QList<AudioPlugin>& audioUnits, const QList<AudioUnitKeys>& keys);
    // The same from the candidates of every Audio Unit, in list order, and their range prefixes.
    static RuleIndexes ruleIndexes(const QList<AudioPlugin>& audioUnits, QList<RuleIndexes::Candidate> candidates,
                                   RangePrefixes prefixes);
    // The candidates of the Audio Units of a slice that starts at position `first` of the list.
    static QList<RuleIndexes::Candidate> ruleCandidates(std::span<const AudioPlugin> audioUnits,
                                                        std::span<const AudioUnitKeys> keys, qsizetype first);
    static void fileByMaker(RuleIndexes& indexes, const AliasMap& aliases);

    // Bundle name, Audio Unit file name, range prefix, glued name: the first rule that finds an
    // Audio Unit of the external's maker wins. Never for the unknown VST2 maker.
    static std::optional<RuleMatch> automaticMatch(const AudioPlugin& external, const RuleIndexes& indexes);
    // The same with the external's keys computed once per run, `makerKey` being the key of its
    // maker with the indexes' aliases resolved.
    static std::optional<RuleMatch> automaticMatch(const AudioPlugin& external, const ExternalKeys& keys,
                                                   const QString& makerKey, const RuleIndexes& indexes);
    // The first word of two-word Audio Unit names without variant code, 2 to 5 characters with an
    // upper-case letter or a digit after the first, kept where at least 3 Audio Units of one
    // maker use it.
    static RangePrefixes rangePrefixes(const QList<AudioPlugin>& audioUnits, const QList<AudioUnitKeys>& keys);
    // An external named as the Stereo variant, alone with a variant of its base in its format,
    // meets the Audio Units of that base that carry no variant.
    static QList<AudioPlugin> stereoCandidates(const AudioPlugin& external, const VariantCounts& variantCounts,
                                               const PluginsByKey& auByComparisonKey);
    static QList<AudioPlugin> stereoCandidates(const AudioPlugin& external, const ExternalKeys& keys,
                                               const VariantCounts& variantCounts,
                                               const PluginsByKey& auByComparisonKey);

    // Manufacturer aliases --------------------------------------------------------------------

    // Which external makers are filed under an Audio Unit maker: at least 3 Audio Unit names of
    // one other maker met by the maker's plug-ins, then the user's aliases, chains resolved.
    // `externals` in processing order; the keys in the order of their lists. Fills the report's
    // aliases, refusals and doubtful lines.
    static AliasMap
    automaticManufacturerAliases(const QList<AudioPlugin>& audioUnits, const QList<AudioUnitKeys>& auKeys,
                                 const PluginsByKey& auByComparisonKey, const QList<AudioPlugin>& externals,
                                 const QList<ExternalKeys>& externalKeys, const QSet<QString>& splits,
                                 const QHash<QString, QString>& manualAliases, FormatMatchReport& report);
    // The steps of automaticManufacturerAliases, for a run that spreads them over threads.
    // Name key -> the format and maker key of every external of a slice listed under it.
    using ExternalNames = QHash<QString, QList<std::pair<PluginFormat, QString>>>;
    static ExternalNames externalNames(std::span<const AudioPlugin> externals, std::span<const ExternalKeys> keys);
    // External maker key -> Audio Unit maker -> the Audio Unit names its plug-ins meet; any order
    // and any slice of the externals, `names` being of the slices of all of them.
    using AliasVotes = QHash<QString, QHash<QString, QSet<QString>>>;
    static AliasVotes aliasVotes(const PluginsByKey& auByComparisonKey, std::span<const AudioPlugin> externals,
                                 std::span<const ExternalKeys> keys, const QSet<QString>& splits,
                                 std::span<const ExternalNames> names);
    static void addVotes(AliasVotes& votes, const AliasVotes& more);
    // Maker key -> the maker as first written: by the externals in processing order (`order`, as
    // positions in `externals`), then by the Audio Units.
    static QHash<QString, QString> makerNames(const QList<AudioPlugin>& audioUnits, const QList<AudioUnitKeys>& auKeys,
                                              const QList<AudioPlugin>& externals,
                                              const QList<ExternalKeys>& externalKeys, const QList<qsizetype>& order);
    static AliasMap aliasesFromVotes(const AliasVotes& votes, const QHash<QString, QString>& makerNames,
                                     const QHash<QString, QString>& manualAliases, FormatMatchReport& report);
    // The report line of an automatic merge of the external at `index` with `audioUnit` that rests
    // on a rule or, for a VST3, on an alias; none for a hand-linked external.
    static std::optional<QString> automaticMergeLine(qsizetype index, const AudioPlugin& audioUnit,
                                                     const QSet<QString>& linkedKeys,
                                                     const QList<AudioPlugin>& externals,
                                                     const QHash<qsizetype, QString>& formerManufacturers,
                                                     const QHash<qsizetype, QString>& ruleTexts);

private:
    // The last component of a bundle's path text (a trailing slash ignored), and its parts around
    // the last dot.
    struct BundleFile {
        QString name;
        QString stem;
        QString extension;
    };
    static BundleFile bundleFile(QString path);
    static QStringList nameKeys(const QString& name, const PluginVariant::Parsed& parsed);
    static std::optional<NameVariant> variantFromName(const QString& name, PluginVariant::Parsed parsed);
    static std::optional<QString> monoBaseName(const PluginVariant::Parsed& parsed);
    static std::optional<QString> bundleNameHint(const AudioPlugin& plugin, const QString& nameKey);
};

} // namespace orvane
