#pragma once
// The working state of one FormatMatcher::match run: the sorted externals with the keys each one
// is compared under (computed once), the Audio Unit indexes, the pairings found so far and the
// report being built; the constructor prepares the run. One method per pass, run in order by
// output(). Independent parts of a pass run on MatchThreads, which only read the run's state or
// write their own slice of it; the report's lists are sorted, and what a pass no longer needs is
// freed, beside the later passes. A run waits for all of them before it ends.

#include "OrvaneCore/matching/FormatMatcher.h"
#include "OrvaneCore/matching/MatchThreads.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {

class MatchRun {
public:
    // Keeps references to the Audio Units, links and splits: they must outlive the run.
    MatchRun(const QList<AudioPlugin>& au, const QList<AudioPlugin>& externalList, const QHash<QString, QString>& links,
             const QSet<QString>& splits, const QHash<QString, QString>& manufacturerAliases, const QDateTime& date);
    ~MatchRun();

    // Every pass, in order, then the result.
    FormatMatcher::Output output() &&;

    // The passes output() runs, in this order; public for the benchmark that times each.
    void pairAutomatically();
    void joinVST2ToVST3();
    void giveMonoSecondChance();
    void keyUnattached();
    void refreshExternalCards();
    void applyManualLinks();
    void mergeIntoCards();
    void markStereo();
    void finishReport();
    FormatMatcher::Output result() &&;

private:
    // What the passes compare of one external, computed once per run.
    struct Keys : FormatMatcher::ExternalKeys {
        QString makerKey{};  // alias-resolved
        bool linked = false; // by hand, to another card
        // Split or hand-linked: no automatic pass touches it.
        bool byHand = false;

        const QString& nameKey() const { return nameKeys.first(); }
    };

    void prepare(const QList<AudioPlugin>& externalList, const QHash<QString, QString>& manufacturerAliases,
                 const QDateTime& date);
    // What the automatic pass decided for one external, before its claim.
    struct Pairing {
        std::optional<AudioPlugin> card{};
        QString claimKey{};
        bool mono = false; // the card is the Audio Unit of a "(m)" external's base
        std::optional<QString> ruleText{};
        std::optional<QString> doubtful{};
        std::optional<QString> ambiguousMono{};
    };
    Pairing pairing(qsizetype i) const;

    // What a claim on a card is filed under: one external of each format per card, a Mono apart.
    static QString claimKey(PluginFormat format, const QString& cardKey, bool mono);
    bool claim(qsizetype i, AudioPlugin card, const QString& key);
    // `external` is the external at `e`.
    void mergeIntoCard(AudioPlugin& external, qsizetype e, const AudioPlugin& card) const;
    bool sameMaker(const AudioPlugin& candidate, qsizetype i) const;
    // Fills the indexes by component key, by name key and of variants, each on a thread of its
    // own; `keys` are of `externalList`, `order` the positions in processing order.
    std::array<MatchThreads::Future<void>, 3> indexExternals(const QList<AudioPlugin>& externalList,
                                                             const QList<FormatMatcher::ExternalKeys>& keys,
                                                             const QList<qsizetype>& order);
    QList<AudioPlugin> narrowByTypeFamily(qsizetype i, const QList<AudioPlugin>& candidates) const;
    // The card the external at `t` stands for: the card it joined, followed through externals.
    AudioPlugin cardOf(qsizetype t) const;

    // The report's lists the passes after the manual links leave as they are, being made and
    // sorted beside those passes; `merged` holds the externals joined to an Audio Unit.
    struct SortedLists {
        std::vector<std::pair<qsizetype, const AudioPlugin*>> merged{};
        MatchThreads::Future<QStringList> doubtful{};
        MatchThreads::Future<QStringList> merges{};
        MatchThreads::Future<QStringList> newRuleMerges{};
        MatchThreads::Future<QStringList> externalOnly{};
        MatchThreads::Future<std::pair<int, int>> formatCounts{};
    };
    void sortReportLists();

    // Frees `parts` on another thread; the run waits for it when it ends.
    template <typename... Parts> void freeApart(Parts... parts);

    const QList<AudioPlugin>& au_;
    const QHash<QString, QString>& links_;
    const QSet<QString>& splits_;

    QList<AudioPlugin> externals_;
    QList<Keys> keys_;
    QList<FormatMatcher::AudioUnitKeys> auKeys_; // in the order of `au_`
    FormatMatchReport report_;
    FormatMatcher::PluginsByKey auByComparisonKey_;
    QHash<QString, qsizetype> auByComponentKey_; // first position in `au_`
    FormatMatcher::AliasMap autoAliases_;
    QHash<qsizetype, QString> formerManufacturers_;
    FormatMatcher::RuleIndexes ruleIndexes_;
    FormatMatcher::VariantCounts variantCounts_;
    QSet<QString> linkedKeys_;
    // First index of each component key, and the indices under each name key.
    QHash<QString, qsizetype> externalByComponentKey_;
    QHash<QString, QList<qsizetype>> externalsByNameKey_;
    // Manufacturer -> its alias-resolved key, for every Audio Unit.
    QHash<QString, QString> auMakerKeys_;

    QHash<qsizetype, AudioPlugin> matches_;
    QHash<QString, QString> claims_;
    QHash<qsizetype, QString> ruleTexts_;
    QSet<qsizetype> monoAttached_;
    // Mono externals beside several Audio Units of their base, with their line, until the
    // second chance has tried them.
    QHash<qsizetype, QString> ambiguousMonos_;
    QHash<QString, QString> auVariantCodes_;
    std::unique_ptr<SortedLists> sortedLists_;
    std::vector<MatchThreads::Future<void>> freeing_;
};

} // namespace orvane
