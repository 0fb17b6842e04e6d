#include "OrvaneCore/library/PluginLibrary.h"

#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/favorites/FavoritesOrder.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/library/PluginTypeOverrideStore.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/model/PluginVariant.h"
#include "family/French.h"
#include "platform/text/TextFolding.h"
#include "platform/text/TextTrimming.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <vector>

namespace orvane {

namespace {

using platform::TextFolding;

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

bool passesChannelTest(const AudioPlugin& plugin, const QSet<QString>& words) {
    const std::optional<QString> code = plugin.variantCode();
    if (!code)
        return false;
    return words.contains(TextFolding::fold(PluginVariant::label(*code))) || words.contains(*code);
}

// The searchable texts of a record besides its type label (which follows the driver and the
// corrections): name, manufacturer, source manufacturer, channel label, and "VST3"/"VST2".
QStringList ownSearchTexts(const AudioPlugin& plugin) {
    QStringList texts{plugin.name, plugin.manufacturer};
    if (plugin.sourceManufacturer)
        texts << *plugin.sourceManufacturer;
    if (const std::optional<QString> label = plugin.variantLabel())
        texts << *label;
    if (plugin.format != PluginFormat::au)
        texts << plugin.format.label();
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
        std::optional<QString> componentKey; // none for a native device: its key follows the driver
        std::size_t family;                  // one number per family key
        // The record's own searchable texts, folded and joined by spaces.
        QString foldedText;
    };

    // Shares the data of the list it was made from, which therefore cannot change in place:
    // the same data is the same records.
    QList<AudioPlugin> source;
    std::vector<Entry> entries;
    std::size_t familyCount = 0;
};

const PluginLibrary::SearchIndex& PluginLibrary::searchIndex() const {
    if (searchIndex_ && searchIndex_->source.constData() == scannedPlugins_.constData() &&
        searchIndex_->source.size() == scannedPlugins_.size())
        return *searchIndex_;
    auto index = std::make_shared<SearchIndex>();
    index->source = scannedPlugins_;
    index->entries.reserve(scannedPlugins_.size());
    QHash<QString, std::size_t> families;
    QHash<QString, QString> folded; // few makers, labels and formats for many records
    const auto fold = [&](const QString& text) {
        auto found = folded.constFind(text);
        if (found == folded.cend())
            found = folded.insert(text, TextFolding::fold(text));
        return *found;
    };
    for (const AudioPlugin& plugin : scannedPlugins_) {
        const QString familyKey = plugin.familyKey();
        auto family = families.constFind(familyKey);
        if (family == families.cend())
            family = families.insert(familyKey, std::size_t(families.size()));
        const QStringList texts = ownSearchTexts(plugin);
        QString text = TextFolding::fold(texts.first());
        for (qsizetype t = 1; t < texts.size(); ++t)
            text += u' ' + fold(texts[t]);
        index->entries.push_back(SearchIndex::Entry{
            .componentKey = plugin.isNativeDAWPlugin ? std::nullopt : std::optional<QString>(plugin.componentKey()),
            .family = *family,
            .foldedText = std::move(text),
        });
    }
    index->familyCount = std::size_t(families.size());
    searchIndex_ = std::move(index);
    return *searchIndex_;
}

QStringList PluginLibrary::searchTerms(const QString& text) {
    return text.split(u' ', Qt::SkipEmptyParts);
}

PluginFamily::Predicate PluginLibrary::searchFilters(const QStringList& terms) {
    QSet<QString> words;
    for (const QString& term : terms)
        words.insert(TextFolding::fold(term));
    if (words.isEmpty())
        return {};
    QList<PluginFormat> formats;
    if (Orvane::driver()->pluginSource()) {
        for (const PluginFormat format : PluginFormat::allCases) {
            if (words.contains(TextFolding::fold(format.label())))
                formats.append(format);
        }
    }
    if (formats.isEmpty())
        return [words](const AudioPlugin& plugin) { return passesChannelTest(plugin, words); };
    const bool channel = std::any_of(words.cbegin(), words.cend(), [](const QString& word) {
        return word == u"mono" || word == u"stereo" || word == u"m" || word == u"s" || word == u"m->s";
    });
    return [words, formats, channel](const AudioPlugin& plugin) {
        return formats.contains(plugin.format) && (!channel || passesChannelTest(plugin, words));
    };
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

QList<PluginFamily> PluginLibrary::displayedFamilies() const {
    const std::optional<FavoriteGroup> group = selectedGroup();
    std::optional<QSet<QString>> groupKeys;
    if (group)
        groupKeys = groups_.keysInSubtree(group->id);
    const QStringList terms = searchTerms(searchText_);
    const MemberRules rules{&favorites_, favoritesOnly_, std::move(groupKeys), selectedType_, selectedManufacturer_};
    QList<PluginFamily> families =
        PluginFamily::group(displayCandidates(rules, terms), memberFilter(rules, terms), searchFilters(terms));
    if (const std::optional<FavoriteOrderScope> scope = favoriteOrderScope())
        return FavoritesOrder::sorted(std::move(families), *scope, favorites_, groups_);
    return families;
}

QList<AudioPlugin> PluginLibrary::displayCandidates(const MemberRules& rules, const QStringList& terms) const {
    // listedPlugins() and the member test in one walk, with the record's own texts taken from
    // the index. Folding keeps spaces and joins nothing across them, and a term holds no space:
    // it is contained in the folded searchable text exactly when the index's text or the folded
    // type label contains it.
    const SearchIndex& index = searchIndex();
    const QList<NativeOptionalCategory> categories = optionalCategories();
    const QHash<QString, PluginType>& overrides = typeOverrides_.overrides();
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    const bool hiding = !showHidden_ && !hiddenItems_.isEmpty();
    std::array<QString, PluginType::allCases.size()> typeLabels;
    for (const PluginType::Value type : PluginType::allCases)
        typeLabels[type] = TextFolding::fold(PluginType(type).label());
    QStringList foldedTerms;
    for (const QString& term : terms)
        foldedTerms << TextFolding::fold(term);
    const auto correction = [&](const QString& key) {
        const auto found = overrides.constFind(key);
        return found != overrides.cend() ? std::optional<PluginType>(*found) : std::nullopt;
    };
    const auto corrected = [&](const AudioPlugin& scanned, const QString& key) {
        AudioPlugin plugin = scanned;
        plugin.typeOverride = correction(key);
        return plugin;
    };

    std::vector<qsizetype> listed;
    std::vector<bool> matchedFamilies(index.familyCount, false);
    QString nativeKey;
    for (qsizetype i = 0; i < scannedPlugins_.size(); ++i) {
        const AudioPlugin& scanned = scannedPlugins_.at(i);
        if (!isShown(scanned, categories))
            continue;
        const SearchIndex::Entry& entry = index.entries[std::size_t(i)];
        if (!entry.componentKey)
            nativeKey = scanned.componentKey();
        const QString& key = entry.componentKey ? *entry.componentKey : nativeKey;
        // A copy only where a correction changes the record.
        std::optional<AudioPlugin> copy;
        if (!overrides.isEmpty() && correction(key) != scanned.typeOverride)
            copy = corrected(scanned, key);
        const AudioPlugin& plugin = copy ? *copy : scanned;
        if (!driver->canInsert(plugin) || (hiding && hiddenItems_.hiddenReason(plugin, key)))
            continue;
        listed.push_back(i);

        if (matchedFamilies[entry.family] || !rules.admit(plugin, key))
            continue;
        const auto found = [&](const QString& term) {
            return entry.foldedText.contains(term) || typeLabels[plugin.effectiveType()].contains(term);
        };
        if (std::all_of(foldedTerms.cbegin(), foldedTerms.cend(), found))
            matchedFamilies[entry.family] = true;
    }

    QList<AudioPlugin> candidates;
    for (const qsizetype i : listed) {
        const SearchIndex::Entry& entry = index.entries[std::size_t(i)];
        if (!matchedFamilies[entry.family])
            continue;
        const AudioPlugin& scanned = scannedPlugins_.at(i);
        candidates.append(overrides.isEmpty()
                              ? scanned
                              : corrected(scanned, entry.componentKey ? *entry.componentKey : scanned.componentKey()));
    }
    return candidates;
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
