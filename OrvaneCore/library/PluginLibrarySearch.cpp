#include "OrvaneCore/library/PluginLibrary.h"

#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/favorites/FavoritesOrder.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/model/PluginVariant.h"
#include "platform/text/TextFolding.h"
#include "platform/text/TextTrimming.h"

#include <QSet>
#include <algorithm>
#include <array>

namespace orvane {

namespace {

using platform::TextFolding;

// Folding works character by character and a space joins nothing, so the folded searchable
// text is the folded parts joined by spaces: each part is folded once per search.
class SearchText {
public:
    SearchText() {
        for (const PluginType::Value type : PluginType::allCases)
            typeLabels_[type] = PluginType(type).label();
    }

    QString of(const AudioPlugin& plugin, const std::optional<QString>& code) const {
        QString text = plugin.name + u' ' + plugin.manufacturer + u' ' + typeLabels_[plugin.effectiveType()];
        if (plugin.sourceManufacturer)
            text += u' ' + *plugin.sourceManufacturer;
        if (code)
            text += u' ' + PluginVariant::label(*code);
        if (plugin.format != PluginFormat::au)
            text += u' ' + plugin.format.label();
        return text;
    }

private:
    std::array<QString, PluginType::allCases.size()> typeLabels_;
};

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

// The member test of the displayed families and of the capture filter, with the filters as
// they were when it was made; only the favourites are read at each test.
PluginFamily::Predicate memberFilter(const FavoritesStore& favorites, bool favoritesOnly,
                                     std::optional<QSet<QString>> groupKeys, std::optional<PluginType> type,
                                     std::optional<QString> manufacturer, QStringList terms) {
    return [&favorites, favoritesOnly, groupKeys = std::move(groupKeys), type, manufacturer = std::move(manufacturer),
            terms = std::move(terms), text = SearchText()](const AudioPlugin& plugin) {
        if (favoritesOnly && !favorites.keys().contains(plugin.componentKey()))
            return false;
        if (groupKeys && !groupKeys->contains(plugin.componentKey()))
            return false;
        if (type && plugin.effectiveType() != *type)
            return false;
        if (manufacturer && plugin.manufacturer != *manufacturer)
            return false;
        return containsAll(text.of(plugin, plugin.variantCode()), terms);
    };
}

} // namespace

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
    return SearchText().of(plugin, plugin.variantCode());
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
    QList<PluginFamily> families = PluginFamily::group(
        listedPlugins(),
        memberFilter(favorites_, favoritesOnly_, std::move(groupKeys), selectedType_, selectedManufacturer_, terms),
        searchFilters(terms));
    if (const std::optional<FavoriteOrderScope> scope = favoriteOrderScope())
        return FavoritesOrder::sorted(std::move(families), *scope, favorites_, groups_);
    return families;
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
        parts << QString::fromUtf8("groupe « ") + group->name + QString::fromUtf8(" »");
    const QString search = platform::TextTrimming::trimSpacesAndTabs(searchText_);
    if (!search.isEmpty())
        parts << QString::fromUtf8("recherche « ") + search + QString::fromUtf8(" »");
    if (parts.isEmpty())
        return std::nullopt;
    std::optional<QSet<QString>> groupKeys;
    if (group)
        groupKeys = groups_.keysInSubtree(group->id);
    return CaptureFilter{.label = parts.join(QStringLiteral(" · ")),
                         .matches = memberFilter(favorites_, favoritesOnly_, std::move(groupKeys), selectedType_,
                                                 selectedManufacturer_, searchTerms(searchText_))};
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
