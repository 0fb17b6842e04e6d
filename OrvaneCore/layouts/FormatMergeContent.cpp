/*
 * Prepares the cards a family can be merged with, narrows them by a query, and checks and carries
 * out the merge. Candidates groups, ranks and folds the plug-ins up front; make filters that list,
 * resolves the selection and asks FormatLinkStore whether the pair is refused. merge does not go
 * through make: it hands the two families to MaintenanceCorrection, where the store can still
 * refuse them by throwing.
 */
#include "OrvaneCore/layouts/FormatMergeContent.h"

#include "OrvaneCore/layouts/MaintenanceCorrection.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/matching/FormatLinkStore.h"
#include "OrvaneCore/matching/FormatMatcher.h"
#include "family/French.h"
#include "platform/text/LocalizedCollator.h"
#include "platform/text/TextFolding.h"

#include <algorithm>

namespace orvane {

namespace {

// Shared by the text under the list and the error toast, so both open a refusal with the same
// words.
const QString refusalLead = QStringLiteral("Fusion impossible : ");

} // namespace

FormatMergeContent::Candidates::Candidates(const QList<AudioPlugin>& plugins, const PluginFamily& source) {
    QList<AudioPlugin> external;
    external.reserve(plugins.size());
    std::copy_if(plugins.cbegin(), plugins.cend(), std::back_inserter(external),
                 [](const AudioPlugin& plugin) { return !plugin.isNativeDAWPlugin; });
    // A key shorter than four characters is used whole. An empty one is a prefix of every key, so
    // the order then falls back to the names alone.
    const QString prefix = FormatMatcher::nameKey(source.displayName()).left(4);
    const platform::LocalizedCollator& collator = platform::LocalizedCollator::current();

    struct Sorted {
        bool sharesPrefix;
        platform::LocalizedCollator::SortKey name;
        Entry entry;
    };
    std::vector<Sorted> sorted;
    for (PluginFamily& family : PluginFamily::group(external)) {
        if (family.id == source.id)
            continue;
        const QString name = family.displayName();
        // Built before the family is moved into its entry below. A search term can match the name,
        // the manufacturer or a format label.
        const QString searchText = name + u' ' + family.manufacturer + u' ' + formatLabels(family, QStringLiteral(" "));
        sorted.push_back({FormatMatcher::nameKey(name).startsWith(prefix),
                          collator.sortKey(name),
                          {std::move(family), platform::TextFolding::fold(searchText)}});
    }
    // Likely counterparts come first: with the prefix "delt", a card keyed "delta" precedes one
    // keyed "alpha". Cards that tie on both criteria keep the order in which they were grouped.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
        if (a.sharesPrefix != b.sharesPrefix)
            return a.sharesPrefix;
        return a.name < b.name;
    });
    entries_.reserve(sorted.size());
    for (Sorted& item : sorted)
        entries_.push_back(std::move(item.entry));
}

QList<PluginFamily> FormatMergeContent::Candidates::matching(const QString& query) const {
    QStringList terms = PluginLibrary::searchTerms(query);
    // The entries' text went through the same folding, so both sides must keep using it for
    // contains to match. A query without terms keeps every card up to the limit, since all_of
    // holds for an empty list.
    for (QString& term : terms)
        term = platform::TextFolding::fold(term);
    QList<PluginFamily> kept;
    for (const Entry& entry : entries_) {
        if (kept.size() == shownLimit)
            break;
        if (std::all_of(terms.cbegin(), terms.cend(),
                        [&entry](const QString& term) { return entry.foldedSearchText.contains(term); }))
            kept.append(entry.family);
    }
    return kept;
}

FormatMergeContent FormatMergeContent::make(const Candidates& candidates, const PluginFamily& source,
                                            const QString& query, const std::optional<QString>& selection) {
    FormatMergeContent content;
    content.shown = candidates.matching(query);
    if (selection) {
        // A search that filters out the chosen card, or pushes it past the limit, also drops the
        // refusal and disables the merge, because both depend on `selected`.
        const auto found = std::find_if(content.shown.cbegin(), content.shown.cend(),
                                        [&selection](const PluginFamily& family) { return family.id == *selection; });
        if (found != content.shown.cend())
            content.selected = *found;
    }
    if (content.selected) {
        if (const std::optional<QString> refusal = FormatLinkStore::mergeRefusal(source, *content.selected))
            content.refusal = refusalLead + *refusal + u'.';
    }
    content.canMerge = content.selected && !content.refusal;
    return content;
}

QString FormatMergeContent::title(const PluginFamily& source) {
    return QStringLiteral("Fusionner %1 avec…").arg(French::quoted(source.displayName()));
}

QString FormatMergeContent::help(const PluginFamily& source) {
    return QStringLiteral("%1 (%2, %3) : choisissez la carte du même plugin dans un autre format. La carte sans "
                          "Audio Unit rejoint l'autre ; la correction est gardée après un rafraîchissement.")
        .arg(French::quoted(source.displayName()), source.manufacturer, formatLabels(source, QStringLiteral(", ")));
}

QString FormatMergeContent::formatLabels(const PluginFamily& family, const QString& separator) {
    QStringList labels;
    for (const PluginFormat format : family.formats())
        labels << format.label();
    return labels.join(separator);
}

bool FormatMergeContent::merge(FormatLinkStore& links, InsertionCenter& journal, PluginLibrary& library,
                               const PluginFamily& source, const PluginFamily& other) {
    // The lambda may capture by reference because apply calls it before returning.
    return MaintenanceCorrection::apply(journal, library, refusalLead, false,
                                        [&] { return links.merge(source, other); });
}

} // namespace orvane
