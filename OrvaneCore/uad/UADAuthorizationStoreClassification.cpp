// Which of the library's plug-ins are Universal Audio's, and their entries against a profile.

#include "OrvaneCore/uad/UADAuthorizationStore.h"

#include "OrvaneCore/model/PluginVariant.h"
#include "platform/text/LocalizedCollator.h"

#include <algorithm>

namespace orvane {

namespace {

using Verdict = UADLicenseMatcher::Verdict;

} // namespace

// Doubles as the mono test: a name whose parsed variant code is not "m" gives none, which is how
// entry() picks its path and how stereoSibling() rules out other mono plug-ins.
std::optional<QString> UADAuthorizationStore::monoBaseName(const AudioPlugin& plugin) {
    PluginVariant::Parsed parsed = PluginVariant::parse(plugin.name);
    if (parsed.code != QLatin1String("m"))
        return std::nullopt;
    return std::move(parsed.baseName);
}

// The two long spellings may stand anywhere in the text, but the short ones must be whole words:
// as a plain substring "uad" would also hit a maker called "Squad Audio". "UAD-2" still passes,
// because its words are "uad" and "2".
bool UADAuthorizationStore::isUADManufacturer(QStringView manufacturer) {
    const QString text = manufacturer.toString().toLower();
    if (text.contains(QLatin1String("universal audio")) || text.contains(QLatin1String("uaudio")))
        return true;
    const QStringList names = words(text);
    return std::any_of(names.begin(), names.end(), [](const QString& word) {
        return word == QLatin1String("uad") || word == QLatin1String("uadx") || word == QLatin1String("uad2");
    });
}

QStringList UADAuthorizationStore::words(QStringView text) {
    return UADLicenseMatcher::words(text);
}

QList<AudioPlugin> UADAuthorizationStore::uadPlugins(const QList<AudioPlugin>& plugins) {
    QList<AudioPlugin> result;
    for (const AudioPlugin& plugin : plugins) {
        // A plug-in flagged as native to the DAW is left out whatever its manufacturer says.
        if (!plugin.isNativeDAWPlugin && isUADManufacturer(plugin.manufacturer))
            result.append(plugin);
    }
    const platform::LocalizedCollator& collator = platform::LocalizedCollator::current();
    // Stable, so plug-ins whose names the collator holds equal stay in library order.
    std::stable_sort(result.begin(), result.end(), [&collator](const AudioPlugin& a, const AudioPlugin& b) {
        return collator.lessThan(a.name, b.name);
    });
    return result;
}

QList<UADAuthorizationStore::Entry>
UADAuthorizationStore::entries(const QList<AudioPlugin>& plugins, const QList<UADLicense>& licenses,
                               const std::optional<QList<AudioPlugin>>& among) const {
    // Without a separate pool the plug-ins serve as their own. Pass the wider list when `plugins`
    // is a selection, or a mono plug-in whose stereo sibling lies outside it is matched by its
    // stripped name instead.
    return entries(plugins, licenses, among ? *among : plugins, corrections_);
}

QList<UADAuthorizationStore::Entry> UADAuthorizationStore::entries(const QList<AudioPlugin>& plugins,
                                                                   const QList<UADLicense>& licenses,
                                                                   const QList<AudioPlugin>& among,
                                                                   const QHash<QString, bool>& corrections) {
    if (plugins.isEmpty())
        return {};
    // Built once for the whole list, since tokenising every licence again for each plug-in would
    // repeat the same work. Entry i of the result belongs to plug-in i.
    const UADLicenseMatcher::Index index = UADLicenseMatcher::index(licenses);
    QList<Entry> result;
    result.reserve(plugins.size());
    for (const AudioPlugin& plugin : plugins)
        result.append(entry(plugin, index, among, corrections));
    return result;
}

// Takes one of three paths: a plug-in that is not mono is matched by its full name, a mono one
// follows its stereo sibling if there is one, and otherwise it is matched by its name without the
// variant code.
UADAuthorizationStore::Entry UADAuthorizationStore::entry(const AudioPlugin& plugin,
                                                          const UADLicenseMatcher::Index& index,
                                                          const QList<AudioPlugin>& among,
                                                          const QHash<QString, bool>& corrections) {
    const std::optional<QString> baseName = monoBaseName(plugin);
    if (!baseName)
        return matchEntry(plugin, plugin.name, index, corrections);
    if (const std::optional<AudioPlugin> stereo = stereoSibling(plugin, among)) {
        // The stereo card's own correction decides; one stored under the mono card's key does not.
        const Entry followed = matchEntry(*stereo, stereo->name, index, corrections);
        // The entry keeps the mono plug-in but carries the sibling's result and visibility, with
        // the sibling's key and name to show where they came from. Nothing was stripped for the
        // match, hence the false.
        return {plugin, followed.result, followed.visible, stereo->componentKey(), stereo->name, false};
    }
    // With no sibling to follow, the mono plug-in's own key looks up the correction; just the name
    // given to the matcher is shortened.
    Entry stripped = matchEntry(plugin, *baseName, index, corrections);
    stripped.monoStripped = true;
    return stripped;
}

UADAuthorizationStore::Entry UADAuthorizationStore::matchEntry(const AudioPlugin& plugin, QStringView name,
                                                               const UADLicenseMatcher::Index& index,
                                                               const QHash<QString, bool>& corrections) {
    // Compared without a locale, as the profile's heading is.
    const bool isUADx =
        plugin.manufacturer.contains(QLatin1String("uadx"), Qt::CaseInsensitive) || UADLicenseMatcher::isUADxName(name);
    UADLicenseMatcher::Result result = UADLicenseMatcher::match(name, index);
    // Must come before the default visibility is read: a UADx plug-in that matched an unauthorised
    // licence would be hidden by default, while nativeUnverified leaves it visible. The matched
    // licence, if there was one, stays in the result.
    if (isUADx && result.verdict != Verdict::authorized)
        result.verdict = Verdict::nativeUnverified;
    // A stored correction wins in both directions: true shows a plug-in the verdict would hide,
    // false hides an authorised one.
    const auto correction = corrections.constFind(plugin.componentKey());
    const bool visible = correction != corrections.cend() ? *correction : result.defaultVisible();
    return {plugin, result, visible, std::nullopt, std::nullopt, false};
}

// The visual key override is tried first and names one exact plug-in; the family is the fallback.
// The pointers refer into `among`, which must stay unchanged during the search, and the result is
// a copy.
std::optional<AudioPlugin> UADAuthorizationStore::stereoSibling(const AudioPlugin& mono,
                                                                const QList<AudioPlugin>& among) {
    const QString monoKey = mono.componentKey();
    QList<const AudioPlugin*> candidates;
    for (const AudioPlugin& plugin : among) {
        // Mono plug-ins are no candidates, so following a sibling is one step and cannot lead to
        // another mono card or back to this one.
        if (plugin.componentKey() != monoKey && !monoBaseName(plugin))
            candidates.append(&plugin);
    }
    if (mono.visualKeyOverride) {
        for (const AudioPlugin* candidate : candidates) {
            if (candidate->componentKey() == *mono.visualKeyOverride)
                return *candidate;
        }
    }
    // Without an explicit family override no sibling is inferred, and entry() falls back to the
    // stripped name.
    if (!mono.familyKeyOverride)
        return std::nullopt;
    const QString family = mono.familyKey();
    const AudioPlugin* chosen = nullptr;
    for (const AudioPlugin* candidate : candidates) {
        // The format with the lowest order wins; the strict comparison keeps the earlier plug-in
        // of `among` on a tie.
        if (candidate->familyKey() == family && (!chosen || candidate->format.order() < chosen->format.order()))
            chosen = candidate;
    }
    return chosen ? std::optional<AudioPlugin>(*chosen) : std::nullopt;
}

} // namespace orvane
