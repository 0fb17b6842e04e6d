/*
 * Chooses the variant that represents a plug-in family and remembers the choices that steer it.
 * Both memories are loaded from the user defaults at construction and answered from the members
 * afterwards. preferredVariant() tries the default, then the last used, then the stereo fallback,
 * and hands a family with mixed formats to preferredVariantAcrossFormats(). The two setters run on
 * the main thread and update the member, write its whole map and then signal, so a listener that
 * asks again gets the new choice.
 */
#include "OrvaneCore/library/PluginVariantStore.h"

#include "OrvaneCore/model/PluginFamily.h"
#include "OrvaneCore/model/PluginOrdering.h"
#include "platform/MainThread.h"
#include "platform/SharedInstance.h"

#include <QThread>
#include <QVarLengthArray>
#include <QVariantMap>

#include <algorithm>

namespace orvane {

namespace {

// One value that is not a string discards the whole map, not just its entry. The type is tested
// before toString() because a QVariant holding a number would convert to text without complaint.
QMap<QString, QString> storedMap(const platform::UserDefaults& defaults, const QString& key) {
    QMap<QString, QString> map;
    const QVariantMap stored = defaults.dictionary(key);
    for (auto entry = stored.cbegin(); entry != stored.cend(); ++entry) {
        if (entry.value().typeId() != QMetaType::QString)
            return {};
        map.insert(entry.key(), entry.value().toString());
    }
    return map;
}

QVariantMap storedForm(const QMap<QString, QString>& map) {
    QVariantMap stored;
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
        stored.insert(entry.key(), entry.value());
    return stored;
}

// The first variant carrying the component key that `map` holds for the family, if any.
const AudioPlugin* match(const QList<AudioPlugin>& variants, const QMap<QString, QString>& map,
                         const QString& familyKey) {
    // A stored key that no member carries gives null, as a missing entry does, so the caller moves
    // on to its next rule. The result points into `variants` and lives no longer than that list.
    const auto stored = map.constFind(familyKey);
    if (stored == map.cend())
        return nullptr;
    const auto found = std::find_if(variants.cbegin(), variants.cend(),
                                    [&](const AudioPlugin& variant) { return variant.componentKey() == *stored; });
    return found != variants.cend() ? &*found : nullptr;
}

} // namespace

// Both references are kept, so the defaults and the format preference must outlive the store.
PluginVariantStore::PluginVariantStore(platform::UserDefaults& defaults, PluginFormatPreference& formats,
                                       QObject* parent)
    : QObject(parent), defaults_(defaults), formats_(formats), explicit_(storedMap(defaults, explicitDefaultsKey)),
      lastUsed_(storedMap(defaults, lastUsedDefaultsKey)) {}

PluginVariantStore& PluginVariantStore::shared() {
    return platform::SharedInstance<PluginVariantStore>::get();
}

std::unique_ptr<PluginVariantStore> PluginVariantStore::makeShared() {
    return std::make_unique<PluginVariantStore>(platform::UserDefaults::standard(), PluginFormatPreference::shared());
}

AudioPlugin PluginVariantStore::preferredVariant(const QList<AudioPlugin>& variants, const QString& familyKey) const {
    Q_ASSERT(!variants.isEmpty());
    // Most families have one member, which every rule below would choose.
    if (variants.size() < 2)
        return variants.isEmpty() ? AudioPlugin{} : variants.first();
    // Comparing every member with the first is enough to detect a mix: with one format throughout,
    // only the channel variant remains to be chosen.
    const PluginFormat first = variants.first().format;
    if (std::any_of(variants.cbegin(), variants.cend(), [&](const AudioPlugin& v) { return v.format != first; }))
        return preferredVariantAcrossFormats(variants, familyKey);
    // The order of the two maps is the priority: a default set by the user wins over a later
    // insertion of another variant.
    for (const QMap<QString, QString>* map : {&explicit_, &lastUsed_}) {
        if (const AudioPlugin* found = match(variants, *map, familyKey))
            return *found;
    }
    return PluginOrdering::stereoPreferred(variants);
}

AudioPlugin PluginVariantStore::preferredVariantAcrossFormats(const QList<AudioPlugin>& variants,
                                                              const QString& familyKey) const {
    Q_ASSERT(!variants.isEmpty());
    if (variants.isEmpty())
        return {};
    // The anchor settles only the channel variant, and the format is chosen afterwards. If the
    // last used member is a mono Audio Unit, no default is set and VST3 is preferred, the
    // candidates are the mono members and the mono VST3 is returned when there is one.
    const AudioPlugin* chosen = match(variants, explicit_, familyKey);
    const AudioPlugin* lastUsed = match(variants, lastUsed_, familyKey);
    const AudioPlugin& anchor = chosen ? *chosen : lastUsed ? *lastUsed : PluginOrdering::stereoPreferred(variants);
    const std::optional<QString> code = anchor.variantCode();

    // The members themselves, copied once when one is chosen: this runs for every family shown.
    QVarLengthArray<const AudioPlugin*, 8> candidates;
    // Optional codes are compared, so an anchor without a code gathers the members that have none
    // either.
    for (const AudioPlugin& variant : variants) {
        if (variant.variantCode() == code)
            candidates.append(&variant);
    }
    if (candidates.isEmpty())
        return variants.first();
    // Built by walking allCases, so a format appears once however many candidates share it, and in
    // an order that does not depend on the members.
    QList<PluginFormat> available;
    for (const PluginFormat format : PluginFormat::allCases) {
        if (std::any_of(candidates.cbegin(), candidates.cend(),
                        [&](const AudioPlugin* c) { return c->format == format; }))
            available.append(format);
    }
    // Only an explicit default imposes its format. The last used member has given its channel
    // variant through the anchor, but its format does not count here.
    const std::optional<PluginFormat> format =
        chosen && available.contains(chosen->format) ? chosen->format : formats_.preferredFormat(available);
    // `format` can be empty, hence the test before it is dereferenced. With no format, or no
    // candidate in it, the first candidate is taken.
    const auto inFormat = std::find_if(candidates.cbegin(), candidates.cend(),
                                       [&](const AudioPlugin* c) { return format && c->format == *format; });
    return inFormat != candidates.cend() ? **inFormat : *candidates.first();
}

void PluginVariantStore::setDefaultVariant(const AudioPlugin& plugin) {
    Q_ASSERT(platform::MainThread::isCurrent());
    explicit_.insert(plugin.familyKey(), plugin.componentKey());
    defaults_.set(explicitDefaultsKey, storedForm(explicit_));
    emit explicitVariantsChanged();
}

void PluginVariantStore::recordLastUsed(const AudioPlugin& plugin) {
    Q_ASSERT(platform::MainThread::isCurrent());
    // A plug-in without a variant code leaves the family's earlier entry untouched.
    if (!plugin.variantCode())
        return;
    const QString familyKey = plugin.familyKey();
    const QString componentKey = plugin.componentKey();
    // Inserting the same variant again stops here, which spares a settings write and a signal for
    // each repeated insertion.
    const auto current = lastUsed_.constFind(familyKey);
    if (current != lastUsed_.cend() && *current == componentKey)
        return;
    lastUsed_.insert(familyKey, componentKey);
    defaults_.set(lastUsedDefaultsKey, storedForm(lastUsed_));
    emit lastUsedChanged();
}

// Looks only at the user's explicit choice: a variant that preferredVariant() returns as last used
// or as stereo fallback is not a default.
bool PluginVariantStore::isDefault(const AudioPlugin& plugin) const {
    const auto stored = explicit_.constFind(plugin.familyKey());
    return stored != explicit_.cend() && *stored == plugin.componentKey();
}

// A property of PluginFamily (declared there) that reads this store.
AudioPlugin PluginFamily::storedVariant() const {
    // The family's id serves as the family key, so it must equal what familyKey() gives for its
    // members, under which the setters file their entries.
    return PluginVariantStore::shared().preferredVariant(variants, id);
}

} // namespace orvane
