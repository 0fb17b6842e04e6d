/*
 * Lists the manufacturer names that can be declared the same as a given one, and checks and
 * records the chosen pair. Candidates collects the names and the makers of Audio Units in one pass
 * over the plug-ins; make filters the names and asks FormatLinkStore for a refusal. alias uses the
 * same Candidates to tell the store which of the two names has Audio Units, then leaves the
 * reporting to MaintenanceCorrection.
 */
#include "OrvaneCore/layouts/ManufacturerAliasContent.h"

#include "OrvaneCore/layouts/MaintenanceCorrection.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/matching/FormatLinkStore.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "family/French.h"
#include "platform/text/LocalizedCollator.h"
#include "platform/text/TextFolding.h"

namespace orvane {

namespace {

const QString refusalLead = QStringLiteral("Impossible : ");

} // namespace

ManufacturerAliasContent::Candidates::Candidates(const QList<AudioPlugin>& plugins, const QString& source) {
    QSet<QString> names;
    for (const AudioPlugin& plugin : plugins) {
        // Skipped before both sets, so a native plug-in neither adds a name nor makes its
        // manufacturer count as having Audio Units.
        if (plugin.isNativeDAWPlugin)
            continue;
        names.insert(plugin.manufacturer);
        if (plugin.format == PluginFormat::au)
            audioUnitMakers_.insert(plugin.manufacturer);
    }
    // Removed only from the names offered: audioUnitMakers_ keeps the source, because alias asks
    // about it too.
    names.remove(source);
    const QStringList sorted = platform::LocalizedCollator::current().sorted(QStringList(names.cbegin(), names.cend()));
    entries_.reserve(sorted.size());
    for (const QString& name : sorted)
        entries_.push_back({name, platform::TextFolding::fold(name)});
}

QStringList ManufacturerAliasContent::Candidates::matching(const QString& query) const {
    // The query is folded as one piece, not split into terms, so its words must appear together
    // and in order. An empty query keeps every name.
    const QString term = platform::TextFolding::fold(query);
    QStringList kept;
    for (const Entry& entry : entries_) {
        if (entry.folded.contains(term))
            kept.append(entry.name);
    }
    return kept;
}

ManufacturerAliasContent ManufacturerAliasContent::make(const Candidates& candidates, const QString& source,
                                                        const QString& query, const std::optional<QString>& selection) {
    ManufacturerAliasContent content;
    content.shown = candidates.matching(query);
    if (selection) {
        if (const std::optional<QString> refusal = FormatLinkStore::aliasRefusal(source, *selection))
            content.refusal = refusalLead + *refusal + u'.';
    }
    // Needs a selection as well as no refusal, since without a selection nothing has been checked.
    content.canConfirm = selection && !content.refusal;
    return content;
}

QString ManufacturerAliasContent::title(const QString& source) {
    return QStringLiteral("%1 : même fabricant que…").arg(French::quoted(source));
}

QString ManufacturerAliasContent::help() {
    return QStringLiteral("Choisissez l'autre nom du même fabricant (ex. « Corvalis » et « TaldrimAudio »). Les "
                          "plugins VST3/VST2 sont rangés sous le fabricant qui a des Audio Units, et les formats du "
                          "même plugin sont fusionnés. La correction est gardée après un rafraîchissement.");
}

bool ManufacturerAliasContent::alias(FormatLinkStore& links, InsertionCenter& journal, PluginLibrary& library,
                                     const Candidates& candidates, const QString& source, const QString& selection) {
    return MaintenanceCorrection::apply(journal, library, refusalLead, true, [&] {
        return links.aliasManufacturer(source, selection, candidates.hasAudioUnits(source),
                                       candidates.hasAudioUnits(selection));
    });
}

} // namespace orvane
