#include "OrvaneCore/library/PluginLibrary.h"

#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/favorites/FavoritesOrder.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/library/PluginLibraryReadCache.h"
#include "OrvaneCore/library/PluginListKeys.h"
#include "OrvaneCore/library/PluginTypeOverrideStore.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/NameRanks.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/model/PluginVariant.h"
#include "family/French.h"
#include "platform/SpreadWork.h"
#include "platform/text/LocalizedCollator.h"
#include "platform/text/TextFolding.h"
#include "platform/text/TextTrimming.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <atomic>
#include <future>
#include <numeric>
#include <tuple>
#include <utility>
#include <vector>

namespace orvane {

namespace {

using platform::TextFolding;

// Folding and keying thousands of records: a thread for every few thousand.
constexpr std::size_t recordsPerSlice = 1500;

// Without terms everything matches; an empty term is contained nowhere.
bool containsAll(const QString& text, const QStringList& terms) {
    if (terms.isEmpty())
        return true;
    if (std::any_of(terms.cbegin(), terms.cend(), [](const QString& term) { return term.isEmpty(); }))
        return false;
    const QString folded = TextFolding::fold(text);
    return std::all_of(terms.cbegin(), terms.cend(),
                       [&](const QString& term) { return folded.contains(TextFolding::fold(term)); });
}

// Which member of a family the format and channel words among the terms prefer.
struct Preference {
    QSet<QString> words; // folded
    QList<PluginFormat> formats;
    bool channel = false; // a channel word besides the format words

    // `code` is the record's variant code, `foldedLabel` its channel label folded.
    bool prefers(const AudioPlugin& plugin, const std::optional<QString>& code, const QString& foldedLabel) const {
        if (!formats.isEmpty() && !formats.contains(plugin.format))
            return false;
        if (!formats.isEmpty() && !channel)
            return true;
        return code && (words.contains(foldedLabel) || words.contains(*code));
    }
    bool prefers(const AudioPlugin& plugin) const {
        const std::optional<QString> code = plugin.variantCode();
        return prefers(plugin, code, code ? TextFolding::fold(PluginVariant::label(*code)) : QString());
    }
};

// None without a term.
std::optional<Preference> preferenceFor(const QStringList& terms) {
    Preference preference;
    for (const QString& term : terms)
        preference.words.insert(TextFolding::fold(term));
    if (preference.words.isEmpty())
        return std::nullopt;
    if (Orvane::driver()->pluginSource()) {
        for (const PluginFormat format : PluginFormat::allCases) {
            if (preference.words.contains(TextFolding::fold(format.label())))
                preference.formats.append(format);
        }
    }
    preference.channel = std::any_of(preference.words.cbegin(), preference.words.cend(), [](const QString& word) {
        return word == u"mono" || word == u"stereo" || word == u"m" || word == u"s" || word == u"m->s";
    });
    return preference;
}

// Gives each searchable text of a record besides its type label (which follows the driver and
// the corrections): name, manufacturer, source manufacturer, channel label, and "VST3"/"VST2".
// `label` is the record's variantLabel().
template <typename Take>
void forEachOwnSearchText(const AudioPlugin& plugin, const std::optional<QString>& label, Take take) {
    take(plugin.name);
    take(plugin.manufacturer);
    if (plugin.sourceManufacturer)
        take(*plugin.sourceManufacturer);
    if (label)
        take(*label);
    if (plugin.format != PluginFormat::au)
        take(plugin.format.label());
}

QStringList ownSearchTexts(const AudioPlugin& plugin) {
    QStringList texts;
    forEachOwnSearchText(plugin, plugin.variantLabel(), [&](const QString& text) { texts << text; });
    return texts;
}

} // namespace

// As they were when made; only the favourites are read at each test. `key` is the record's
// component key.
struct PluginLibrary::MemberRules {
    const FavoritesStore* favorites;
    bool favoritesOnly;
    std::optional<QSet<QString>> groupKeys;
    std::optional<PluginType> type;
    std::optional<QString> manufacturer;
    // Hidden plug-ins take part (the library's "show hidden" setting); the quick search never lists them.
    bool showHidden = false;
    // Folded texts a member's search terms may also be found in, by component key.
    const QHash<QString, QString>* extraTexts = nullptr;

    bool admit(const AudioPlugin& plugin, const QString& key) const {
        return (!favoritesOnly || favorites->keys().contains(key)) && (!groupKeys || groupKeys->contains(key)) &&
               (!type || plugin.effectiveType() == *type) && (!manufacturer || plugin.manufacturer == *manufacturer);
    }
};

PluginFamily::Predicate PluginLibrary::memberFilter(MemberRules rules, QStringList terms) {
    return [rules = std::move(rules), terms = std::move(terms)](const AudioPlugin& plugin) {
        return rules.admit(plugin, plugin.componentKey()) && matchesSearchTerms(plugin, terms);
    };
}

struct PluginLibrary::SearchIndex {
    struct Entry {
        std::size_t family; // its number in the keys
        // The record's own searchable texts, folded and joined by spaces.
        QString foldedText;
        QString baseName;
        std::optional<QString> variantCode;
        QString foldedVariantLabel; // empty without a code
        // The member order within a family: the variant code's rank, then the format.
        int variantRank;
        int formatOrder;
        // The places of the name and the base name among all names and base names of the list
        // in the localized standard order; equal places are equal texts. A family's display
        // name is one of them.
        int nameRank = 0;
        int baseNameRank = 0;
    };

    // Shares the data of the list it was made from, which therefore cannot change in place:
    // the same data is the same records.
    QList<AudioPlugin> source;
    QLocale locale; // of the ranks
    std::vector<Entry> entries;
    // Of `source`; only the family numbers and keys are read here, which follow no driver.
    std::shared_ptr<const PluginListKeys> keys;
    std::size_t familyCount = 0;
    // By family number: every record of the family as stored, in member order. A displayed
    // family with all its members uncorrected shares this list instead of copying the records.
    std::vector<QList<AudioPlugin>> familyMembers;
    // The records of `source` by family in member order: those of family f from memberStarts[f]
    // to memberStarts[f + 1].
    std::vector<qsizetype> memberRows;
    std::vector<qsizetype> memberStarts;

    bool isOf(const QList<AudioPlugin>& plugins) const {
        return source.constData() == plugins.constData() && source.size() == plugins.size() &&
               locale == platform::LocalizedCollator::current().locale();
    }
};

const PluginLibrary::SearchIndex& PluginLibrary::searchIndex() const {
    if (!searchIndex_ || !searchIndex_->isOf(scannedPlugins_))
        searchIndex_ = makeSearchIndex(scannedPlugins_);
    return *searchIndex_;
}

std::shared_ptr<const PluginLibrary::SearchIndex>
PluginLibrary::searchIndexOf(const QList<AudioPlugin>& plugins, const NameRanks& ranks,
                             std::shared_ptr<const SearchIndex> made) {
    if (made && made->isOf(plugins))
        return made;
    return makeSearchIndex(plugins, &ranks);
}

void PluginLibrary::adoptSearchIndex(std::shared_ptr<const SearchIndex> index) {
    if (index && index->source.constData() == scannedPlugins_.constData() &&
        index->source.size() == scannedPlugins_.size())
        searchIndex_ = std::move(index);
    releaseStaleReads();
}

void PluginLibrary::releaseStaleReads() {
    if (readCache_ && !readCache_->scanned.isSharedWith(scannedPlugins_))
        readCache_.reset();
    if (searchIndex_ && !searchIndex_->source.isSharedWith(scannedPlugins_))
        searchIndex_.reset();
    PluginListKeys::releaseUnused();
}

std::shared_ptr<const PluginLibrary::SearchIndex> PluginLibrary::makeSearchIndex(const QList<AudioPlugin>& plugins,
                                                                                 const NameRanks* ranks) {
    auto index = std::make_shared<SearchIndex>();
    index->source = plugins;
    index->locale = platform::LocalizedCollator::current().locale();
    const qsizetype count = plugins.size();
    index->entries.resize(std::size_t(count));
    std::optional<NameRanks> own;
    if (!ranks || ranks->locale() != index->locale)
        ranks = &own.emplace(NameRanks::of(plugins));
    const std::size_t slices = platform::SpreadWork::sliceCount(std::size_t(count), recordsPerSlice);

    // Made here on a rebuild's worker, so the library's reads find them made: the records' keys
    // in slices, then numbered on one thread while the others fold the texts.
    std::shared_ptr<const PluginListKeys> keys = PluginListKeys::known(plugins);
    std::future<std::shared_ptr<const PluginListKeys>> numbering;
    if (!keys) {
        const QString nativePrefix = AudioPlugin::nativeKeyPrefix();
        QStringList componentKeys(count);
        QStringList familyKeys(count);
        QString* const componentKey = componentKeys.data();
        QString* const familyKey = familyKeys.data();
        std::atomic<bool> hasNative = false;
        platform::SpreadWork::forEachSlice(std::size_t(count), slices,
                                           [&](std::size_t, std::size_t from, std::size_t to) {
                                               for (auto i = qsizetype(from); i < qsizetype(to); ++i) {
                                                   const AudioPlugin& plugin = plugins.at(i);
                                                   componentKey[i] = plugin.componentKey();
                                                   familyKey[i] = plugin.familyKey();
                                                   if (plugin.isNativeDAWPlugin)
                                                       hasNative = true;
                                               }
                                           });
        numbering = std::async(
            std::launch::async, [&plugins, componentKeys = std::move(componentKeys), familyKeys = std::move(familyKeys),
                                 prefix = hasNative ? std::optional(nativePrefix) : std::nullopt]() mutable {
                auto made =
                    std::make_shared<const PluginListKeys>(plugins, std::move(componentKeys), familyKeys, prefix);
                PluginListKeys::remember(plugins, made);
                return made;
            });
    }

    std::vector<QStringList> unranked(slices); // base names the matching made
    platform::SpreadWork::forEachSlice(
        std::size_t(count), slices, [&](std::size_t slice, std::size_t from, std::size_t to) {
            QHash<QString, QString> folded; // few makers, labels and formats for many records
            const auto fold = [&](const QString& text) -> const QString& {
                auto found = folded.constFind(text);
                if (found == folded.cend())
                    found = folded.insert(text, TextFolding::fold(text));
                return *found;
            };
            const auto rankOf = [&](const QString& text) {
                const std::optional<int> rank = ranks->rank(text);
                if (!rank)
                    unranked[slice] << text;
                return rank.value_or(0);
            };
            for (auto i = qsizetype(from); i < qsizetype(to); ++i) {
                const AudioPlugin& plugin = plugins.at(i);
                // Thousands of records: each text folded once, the channel label's code read once.
                std::optional<QString> code = plugin.variantCode();
                const std::optional<QString> label =
                    code ? std::optional<QString>(PluginVariant::label(*code)) : std::nullopt;
                QString text;
                bool first = true;
                forEachOwnSearchText(plugin, label, [&](const QString& own) {
                    if (std::exchange(first, false)) {
                        text = TextFolding::fold(own);
                        return;
                    }
                    const QString& more = fold(own);
                    text.reserve(text.size() + 1 + more.size());
                    text += u' ';
                    text += more;
                });
                QString baseName = plugin.baseName();
                QString foldedLabel = label ? fold(*label) : QString();
                const int nameRank = rankOf(plugin.name);
                // Most names have no variant suffix: equal texts have equal places.
                const int baseNameRank = baseName == plugin.name ? nameRank : rankOf(baseName);
                index->entries[std::size_t(i)] = SearchIndex::Entry{
                    .family = 0,
                    .foldedText = std::move(text),
                    .baseName = std::move(baseName),
                    .variantCode = code,
                    .foldedVariantLabel = std::move(foldedLabel),
                    .variantRank = PluginVariant::sortRank(code),
                    .formatOrder = plugin.format.order(),
                    .nameRank = nameRank,
                    .baseNameRank = baseNameRank,
                };
            }
        });
    QStringList newTexts;
    for (const QStringList& texts : unranked)
        newTexts += texts;
    if (!newTexts.isEmpty()) {
        NameRanks more = *ranks;
        more.add(newTexts);
        for (qsizetype i = 0; i < count; ++i) {
            SearchIndex::Entry& entry = index->entries[std::size_t(i)];
            entry.nameRank = *more.rank(plugins.at(i).name);
            entry.baseNameRank = *more.rank(entry.baseName);
        }
    }
    if (numbering.valid())
        keys = numbering.get();
    index->keys = keys;
    for (qsizetype i = 0; i < count; ++i)
        index->entries[std::size_t(i)].family = std::size_t(keys->families()[std::size_t(i)]);

    // The records by family in list order, then each family in member order, in slices.
    index->familyCount = std::size_t(keys->familyNumbers());
    std::vector<qsizetype>& starts = index->memberStarts;
    starts.assign(index->familyCount + 1, 0);
    for (const SearchIndex::Entry& entry : index->entries)
        ++starts[entry.family + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<qsizetype>& grouped = index->memberRows;
    grouped.resize(static_cast<std::size_t>(count));
    std::vector<qsizetype> next(starts.begin(), starts.end() - 1);
    for (qsizetype i = 0; i < count; ++i)
        grouped[std::size_t(next[index->entries[std::size_t(i)].family]++)] = i;
    index->familyMembers.resize(index->familyCount);
    platform::SpreadWork::forEachSlice(
        index->familyCount, slices, [&](std::size_t, std::size_t first, std::size_t last) {
            for (std::size_t family = first; family < last; ++family) {
                const auto from = grouped.begin() + starts[family];
                const auto to = grouped.begin() + starts[family + 1];
                std::stable_sort(from, to, [&](qsizetype a, qsizetype b) {
                    const SearchIndex::Entry& x = index->entries[std::size_t(a)];
                    const SearchIndex::Entry& y = index->entries[std::size_t(b)];
                    return std::tuple(x.variantRank, x.formatOrder) < std::tuple(y.variantRank, y.formatOrder);
                });
                QList<AudioPlugin>& list = index->familyMembers[family];
                list.reserve(qsizetype(to - from));
                for (auto record = from; record != to; ++record)
                    list.append(plugins.at(*record));
            }
        });
    return index;
}

QStringList PluginLibrary::searchTerms(const QString& text) {
    return text.split(u' ', Qt::SkipEmptyParts);
}

PluginFamily::Predicate PluginLibrary::searchFilters(const QStringList& terms) {
    std::optional<Preference> preference = preferenceFor(terms);
    if (!preference)
        return {};
    return [preference = std::move(*preference)](const AudioPlugin& plugin) { return preference.prefers(plugin); };
}

QString PluginLibrary::searchableText(const AudioPlugin& plugin) {
    QStringList texts = ownSearchTexts(plugin);
    texts.insert(2, plugin.effectiveType().label());
    return texts.join(u' ');
}

bool PluginLibrary::matchesSearchTerms(const AudioPlugin& plugin, const QStringList& terms, const QString& extra) {
    if (terms.isEmpty())
        return true;
    QString text = searchableText(plugin);
    if (!extra.isEmpty())
        text += u' ' + extra;
    return containsAll(text, terms);
}

// What the unsearched families were made from besides the library's fields and stores.
struct PluginLibrary::UnsearchedFamilies {
    std::shared_ptr<DAWDriver> driver;
    std::shared_ptr<const SearchIndex> index; // follows the list and the locale
    QList<AudioPlugin> offered; // shares the data of plugins(), made again when the driver's answers change
    QList<PluginFamily> families;
};

QList<PluginFamily> PluginLibrary::displayedFamilies() const {
    const QStringList terms = searchTerms(searchText_);
    if (terms.isEmpty() && unsearched_) {
        searchIndex(); // made again for another locale
        const QList<AudioPlugin>& offered = offeredPlugins(reads());
        if (unsearched_->driver == Orvane::driver() && unsearched_->index == searchIndex_ &&
            unsearched_->offered.isSharedWith(offered))
            return unsearched_->families;
    }
    const std::optional<FavoriteGroup> group = selectedGroup();
    std::optional<QSet<QString>> groupKeys;
    if (group)
        groupKeys = groups_.keysInSubtree(group->id);
    const MemberRules rules{&favorites_,   favoritesOnly_,        std::move(groupKeys),
                            selectedType_, selectedManufacturer_, showHidden_};
    QList<PluginFamily> families = displayGroups(rules, terms);
    if (const std::optional<FavoriteOrderScope> scope = favoriteOrderScope())
        families = FavoritesOrder::sorted(std::move(families), *scope, favorites_, groups_);
    if (terms.isEmpty()) {
        searchIndex();
        unsearched_ = std::make_shared<const UnsearchedFamilies>(UnsearchedFamilies{
            .driver = Orvane::driver(),
            .index = searchIndex_,
            .offered = offeredPlugins(reads()),
            .families = families,
        });
    }
    return families;
}

QList<PluginFamily> PluginLibrary::searchedFamilies(const QStringList& terms, bool favoritesOnly,
                                                    std::optional<QSet<QString>> keys,
                                                    const QHash<QString, QString>& foldedExtraTexts) const {
    const MemberRules rules{.favorites = &favorites_,
                            .favoritesOnly = favoritesOnly,
                            .groupKeys = std::move(keys),
                            .type = std::nullopt,
                            .manufacturer = std::nullopt,
                            .showHidden = false,
                            .extraTexts = &foldedExtraTexts};
    return displayGroups(rules, terms);
}

QList<PluginFamily> PluginLibrary::displayGroups(const MemberRules& rules, const QStringList& terms) const {
    // PluginFamily::group() over listedPlugins() with the member test, in walks that take
    // the record's own texts, family key, base name, member order and display name's sort key
    // from the index. Folding keeps spaces and joins nothing across them, and a term holds no
    // space: it is contained in the folded searchable text exactly when the index's text or the
    // folded type label contains it.
    const SearchIndex& index = searchIndex();
    ReadCache& c = reads();
    const QList<AudioPlugin>& offered = offeredPlugins(c);
    const std::vector<bool>* hidden = !rules.showHidden && !hiddenItems_.isEmpty() ? &hiddenFlags(c) : nullptr;
    const QStringList& keys = c.keys->componentKeys();
    std::array<QString, PluginType::allCases.size()> typeLabels;
    for (const PluginType::Value type : PluginType::allCases)
        typeLabels[type] = TextFolding::fold(PluginType(type).label());
    QStringList foldedTerms;
    for (const QString& term : terms)
        foldedTerms << TextFolding::fold(term);
    const std::vector<const QString*>* extras =
        rules.extraTexts && !foldedTerms.isEmpty() ? &extraTextsOf(c, *rules.extraTexts) : nullptr;

    // By record of the list: whether it is listed, and whether it matches; tested in slices.
    enum Listing : char { unlisted, listedOnly, matching };
    std::vector<Listing> listing(std::size_t(c.scanned.size()), unlisted);
    const auto offeredCount = std::size_t(offered.size());
    platform::SpreadWork::forEachSlice(
        offeredCount, platform::SpreadWork::sliceCount(offeredCount, recordsPerSlice),
        [&](std::size_t, std::size_t from, std::size_t to) {
            for (std::size_t j = from; j < to; ++j) {
                if (hidden && (*hidden)[j])
                    continue;
                const qsizetype i = c.offeredRows[j];
                const AudioPlugin& plugin = offered.at(qsizetype(j));
                const SearchIndex::Entry& entry = index.entries[std::size_t(i)];
                const auto found = [&](const QString& term) {
                    if (entry.foldedText.contains(term) || typeLabels[plugin.effectiveType()].contains(term))
                        return true;
                    const QString* more = extras ? (*extras)[std::size_t(i)] : nullptr;
                    return more && more->contains(term);
                };
                const bool matches =
                    rules.admit(plugin, keys.at(i)) && std::all_of(foldedTerms.cbegin(), foldedTerms.cend(), found);
                listing[std::size_t(i)] = matches ? matching : listedOnly;
            }
        });
    std::vector<char> matchedFamilies(index.familyCount, 0);
    for (const qsizetype i : c.offeredRows) {
        if (listing[std::size_t(i)] == matching)
            matchedFamilies[index.entries[std::size_t(i)].family] = 1;
    }

    // The kept families where their first listed member stands; each lists its members in the
    // index's member order, which keeps list order between equal members.
    std::vector<std::size_t> shownFamilies;
    for (const qsizetype i : c.offeredRows) {
        const std::size_t family = index.entries[std::size_t(i)].family;
        if (listing[std::size_t(i)] != unlisted && matchedFamilies[family] == 1) {
            matchedFamilies[family] = 2;
            shownFamilies.push_back(family);
        }
    }

    const std::optional<Preference> preference = preferenceFor(terms);
    QList<PluginFamily> families(qsizetype(shownFamilies.size()));
    PluginFamily* const making = families.data();
    std::vector<std::pair<int, std::size_t>> order(shownFamilies.size()); // display name's rank, family
    // Each family apart from the others, in slices.
    platform::SpreadWork::forEachSlice(
        shownFamilies.size(), platform::SpreadWork::sliceCount(shownFamilies.size(), recordsPerSlice),
        [&](std::size_t, std::size_t from, std::size_t to) {
            std::vector<qsizetype> members;
            for (std::size_t f = from; f < to; ++f) {
                const std::size_t family = shownFamilies[f];
                members.clear();
                bool allMatching = true;
                for (qsizetype m = index.memberStarts[family]; m < index.memberStarts[family + 1]; ++m) {
                    const qsizetype record = index.memberRows[std::size_t(m)];
                    if (listing[std::size_t(record)] == unlisted)
                        continue;
                    members.push_back(record);
                    allMatching = allMatching && listing[std::size_t(record)] == matching;
                }
                PluginFamily& made = making[f];
                made.id = index.keys->familyKeys().at(qsizetype(family));
                // Records are large: a family listed whole and uncorrected shares the index's list, any
                // other copies each member once, and one whose members all match shares its list of
                // members with its list of matching ones.
                const QList<AudioPlugin>& whole = index.familyMembers[family];
                const bool asStored = qsizetype(members.size()) == whole.size() &&
                                      std::none_of(members.cbegin(), members.cend(),
                                                   [&](qsizetype r) { return c.changed[std::size_t(r)]; });
                if (asStored) {
                    made.variants = whole;
                } else {
                    made.variants.reserve(qsizetype(members.size()));
                    for (const qsizetype record : members)
                        made.variants.append(c.corrected.at(record));
                }
                std::optional<qsizetype> primary;
                for (std::size_t m = 0; m < members.size(); ++m) {
                    const AudioPlugin& plugin = made.variants.at(qsizetype(m));
                    if (!primary && plugin.format == PluginFormat::au)
                        primary = members[m];
                    if (listing[std::size_t(members[m])] == matching) {
                        if (!allMatching)
                            made.matching.append(plugin);
                        const SearchIndex::Entry& entry = index.entries[std::size_t(members[m])];
                        if (preference && !made.preferredKey &&
                            preference->prefers(plugin, entry.variantCode, entry.foldedVariantLabel))
                            made.preferredKey = keys.at(members[m]);
                    }
                }
                if (allMatching)
                    made.matching = made.variants;
                if (!primary)
                    primary = members.front();
                const SearchIndex::Entry& shown = index.entries[std::size_t(*primary)];
                made.baseName = shown.baseName;
                made.manufacturer = scannedPlugins_.at(*primary).manufacturer;
                order[f] = {made.variants.size() >= 2 ? shown.baseNameRank : shown.nameRank, f};
            }
        });
    // Pairs are unequal: this keeps equal ranks in the order the families stand. The list's
    // order mostly is the display order already.
    if (std::is_sorted(order.cbegin(), order.cend()))
        return families;
    std::sort(order.begin(), order.end());
    QList<PluginFamily> sorted;
    sorted.reserve(families.size());
    for (const auto& [rank, f] : order)
        sorted.append(std::move(making[f]));
    return sorted;
}

const std::vector<const QString*>& PluginLibrary::extraTextsOf(ReadCache& c,
                                                               const QHash<QString, QString>& texts) const {
    if (!c.extraSource.isSharedWith(texts) || c.extraKeys != c.keys) {
        c.extraSource = texts;
        c.extraKeys = c.keys;
        c.extraTexts.assign(std::size_t(c.scanned.size()), nullptr);
        if (!c.extraSource.isEmpty()) {
            for (qsizetype i = 0; i < c.scanned.size(); ++i) {
                const auto found = c.extraSource.constFind(c.keys->componentKeys().at(i));
                if (found != c.extraSource.cend())
                    c.extraTexts[std::size_t(i)] = &*found;
            }
        }
    }
    return c.extraTexts;
}

std::optional<CaptureFilter> PluginLibrary::filterCaption() const {
    QStringList parts;
    if (selectedType_)
        parts << selectedType_->label();
    if (selectedManufacturer_)
        parts << *selectedManufacturer_;
    if (favoritesOnly_)
        parts << QStringLiteral("Favoris");
    const std::optional<FavoriteGroup> group = selectedGroup();
    if (group)
        parts << QStringLiteral("groupe %1").arg(French::quoted(group->name));
    const QString search = platform::TextTrimming::trimSpacesAndTabs(searchText_);
    if (!search.isEmpty())
        parts << QStringLiteral("recherche %1").arg(French::quoted(search));
    if (parts.isEmpty())
        return std::nullopt;
    std::optional<QSet<QString>> groupKeys;
    if (group)
        groupKeys = groups_.keysInSubtree(group->id);
    return CaptureFilter{.label = parts.join(QStringLiteral(" · ")),
                         .matches = memberFilter(
                             {&favorites_, favoritesOnly_, std::move(groupKeys), selectedType_, selectedManufacturer_},
                             searchTerms(searchText_))};
}

bool PluginLibrary::hasActiveFilters() const {
    return selectedType_ || selectedManufacturer_ || !searchText_.isEmpty();
}

bool PluginLibrary::hasAnyActiveFilter() const {
    return hasActiveFilters() || favoritesOnly_ || selectedGroupID_;
}

std::optional<FavoriteOrderScope> PluginLibrary::favoriteOrderScope() const {
    if (const std::optional<FavoriteGroup> group = selectedGroup())
        return FavoriteOrderScope::group(group->id);
    if (favoritesOnly_)
        return FavoriteOrderScope::favorites();
    return std::nullopt;
}

} // namespace orvane
