/*
 * Keeps four collections of hidden items in memory, loaded from the settings at construction, and
 * answers from them whether and why a plug-in is hidden. Changes take one of two routes: the
 * assign functions replace a whole collection and notify without writing, while the editing
 * operations change entries in place and go through finish(), which saves all four collections
 * before it notifies. The two keyed maps may list a plug-in under its component key or its
 * visual-key override, so lookups test both. hiddenFlags() answers for a whole list what
 * hiddenReason() answers for one plug-in.
 */
#include "OrvaneCore/library/HiddenItemsStore.h"

#include "OrvaneCore/library/PluginListKeys.h"
#include "OrvaneCore/library/UADProfileFollower.h"
#include "platform/MainThread.h"
#include "platform/SharedInstance.h"
#include "platform/text/StandardStringOrder.h"

#include <QStringList>
#include <QThread>
#include <array>

namespace orvane {

namespace {

using platform::UserDefaults;

QSet<QString> readManufacturers(const UserDefaults& defaults) {
    const QStringList names = defaults.stringArray(HiddenItemsStore::manufacturersKey);
    return QSet<QString>(names.begin(), names.end());
}

// A raw value that PluginType::fromRaw() does not recognise is skipped, so it is also absent from
// what the next save() writes.
QSet<PluginType> readTypes(const UserDefaults& defaults) {
    QSet<PluginType> types;
    for (const QString& raw : defaults.stringArray(HiddenItemsStore::typesKey)) {
        if (const std::optional<PluginType> type = PluginType::fromRaw(raw))
            types.insert(*type);
    }
    return types;
}

QVariantMap storedMap(const QHash<QString, QString>& map) {
    QVariantMap stored;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        stored.insert(it.key(), it.value());
    return stored;
}

QString displayText(const AudioPlugin& plugin) {
    return QStringLiteral("%1 — %2").arg(plugin.name, plugin.manufacturer);
}

// Returns whether the map changed, which callers pass on to finish(). Hiding a listed plug-in
// again gives false, unless its name or manufacturer differs from the stored text; then the text
// is refreshed and that counts as a change.
bool insertEntry(QHash<QString, QString>& map, const QString& key, const QString& text) {
    const auto existing = map.constFind(key);
    if (existing != map.cend() && *existing == text)
        return false;
    map.insert(key, text);
    return true;
}

} // namespace

// The settings object is kept by reference and used again by each save(), so it must outlive the
// store.
HiddenItemsStore::HiddenItemsStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent), defaults_(defaults), plugins_(defaults.stringDictionary(pluginsKey)),
      manufacturers_(readManufacturers(defaults)), types_(readTypes(defaults)),
      uadProfilePlugins_(defaults.stringDictionary(uadProfilePluginsKey)) {}

HiddenItemsStore& HiddenItemsStore::shared() {
    return platform::SharedInstance<HiddenItemsStore>::get();
}

std::unique_ptr<HiddenItemsStore> HiddenItemsStore::makeShared() {
    return std::make_unique<HiddenItemsStore>(UserDefaults::standard());
}

// The comparison comes first so that assigning an equal collection stays silent. The new value
// lives in memory only until something calls save().
template <typename Collection> void HiddenItemsStore::assign(Collection& field, const Collection& value) {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (field == value)
        return;
    field = value;
    emit changed();
}

template <typename T> void HiddenItemsStore::setMembership(QSet<T>& set, bool member, const T& value) {
    Q_ASSERT(platform::MainThread::isCurrent());
    // Must be worked out before the set is edited. Adding an absent value compares false with true
    // and counts as a change; adding a present one compares true with true and does not.
    const bool didChange = set.contains(value) != member;
    if (member)
        set.insert(value);
    else
        set.remove(value);
    finish(didChange);
}

void HiddenItemsStore::assignPlugins(const QHash<QString, QString>& plugins) {
    assign(plugins_, plugins);
}

void HiddenItemsStore::assignManufacturers(const QSet<QString>& manufacturers) {
    assign(manufacturers_, manufacturers);
}

void HiddenItemsStore::assignTypes(const QSet<PluginType>& types) {
    assign(types_, types);
}

void HiddenItemsStore::assignUADProfilePlugins(const QHash<QString, QString>& plugins) {
    assign(uadProfilePlugins_, plugins);
}

bool HiddenItemsStore::isEmpty() const {
    return plugins_.isEmpty() && manufacturers_.isEmpty() && types_.isEmpty() && uadProfilePlugins_.isEmpty();
}

std::optional<HiddenItemsStore::Reason> HiddenItemsStore::hiddenReason(const AudioPlugin& plugin) const {
    // Building the component key is spared when neither keyed map has an entry: the overload then
    // returns before it looks at the key, so an empty one will do.
    if (plugins_.isEmpty() && uadProfilePlugins_.isEmpty())
        return hiddenReason(plugin, QString());
    return hiddenReason(plugin, plugin.componentKey());
}

// The order of the tests decides which cause unhide() will remove. A plug-in hidden both by type
// and by hand reports the type; once that is undone, the next call reports the hiding by hand.
std::optional<HiddenItemsStore::Reason> HiddenItemsStore::hiddenReason(const AudioPlugin& plugin,
                                                                       const QString& key) const {
    const PluginType type = plugin.effectiveType();
    if (types_.contains(type))
        return Reason::type(type);
    if (manufacturers_.contains(plugin.manufacturer))
        return Reason::manufacturer(plugin.manufacturer);
    // The overload above relies on this return standing before the first use of key.
    if (plugins_.isEmpty() && uadProfilePlugins_.isEmpty())
        return std::nullopt;
    if (plugins_.contains(key))
        return Reason::plugin();
    if (uadProfilePlugins_.contains(key))
        return Reason::uadProfile();
    if (plugin.visualKeyOverride) {
        if (plugins_.contains(*plugin.visualKeyOverride))
            return Reason::plugin();
        if (uadProfilePlugins_.contains(*plugin.visualKeyOverride))
            return Reason::uadProfile();
    }
    return std::nullopt;
}

// The keys must have been built from this same list in the same order, since index i is used for
// both the record and its component key and manufacturer number.
std::vector<bool> HiddenItemsStore::hiddenFlags(const QList<AudioPlugin>& plugins, const PluginListKeys& keys) const {
    std::vector<bool> hidden(std::size_t(plugins.size()), false);
    if (isEmpty())
        return hidden;
    // Indexed by the numeric value of the type, so the enum's values have to stay within 0 to
    // allCases.size() - 1.
    std::array<bool, PluginType::allCases.size()> typeHidden{};
    for (const PluginType type : types_)
        typeHidden[std::size_t(PluginType::Value(type))] = true;
    // One flag per distinct manufacturer; a record then finds its own through its manufacturer
    // number. A list of 3,000 records by 40 manufacturers needs 40 set lookups here instead of
    // 3,000.
    std::vector<bool> makerHidden(std::size_t(keys.manufacturers().size()), false);
    if (!manufacturers_.isEmpty()) {
        for (qsizetype m = 0; m < keys.manufacturers().size(); ++m)
            makerHidden[std::size_t(m)] = manufacturers_.contains(keys.manufacturers().at(m));
    }
    // With both maps empty, the loop below skips the string lookups altogether.
    const bool byKey = !plugins_.isEmpty() || !uadProfilePlugins_.isEmpty();
    const auto listed = [&](const QString& key) { return plugins_.contains(key) || uadProfilePlugins_.contains(key); };
    for (qsizetype i = 0; i < plugins.size(); ++i) {
        const AudioPlugin& plugin = plugins.at(i);
        // Only a yes or no is wanted, so the tests can be joined with "or"; they must cover the
        // same causes as hiddenReason(), or the two would disagree about a plug-in.
        hidden[std::size_t(i)] = typeHidden[std::size_t(PluginType::Value(plugin.effectiveType()))] ||
                                 makerHidden[std::size_t(keys.manufacturerNumbers()[std::size_t(i)])] ||
                                 (byKey && (listed(keys.componentKeys().at(i)) ||
                                            (plugin.visualKeyOverride && listed(*plugin.visualKeyOverride))));
    }
    return hidden;
}

bool HiddenItemsStore::isHidden(const AudioPlugin& plugin) const {
    return plugins_.contains(plugin.componentKey()) ||
           (plugin.visualKeyOverride && plugins_.contains(*plugin.visualKeyOverride));
}

bool HiddenItemsStore::isHiddenByUADProfile(const AudioPlugin& plugin) const {
    return uadProfilePlugins_.contains(plugin.componentKey()) ||
           (plugin.visualKeyOverride && uadProfilePlugins_.contains(*plugin.visualKeyOverride));
}

void HiddenItemsStore::setPlugin(bool hidden, const AudioPlugin& plugin) {
    Q_ASSERT(platform::MainThread::isCurrent());
    bool didChange = false;
    if (hidden) {
        didChange = insertEntry(plugins_, plugin.componentKey(), displayText(plugin));
    } else {
        didChange = plugins_.remove(plugin.componentKey());
        // The entry may have been stored under the override instead of the component key, so both
        // are removed. The removal stands left of the "or" because a true didChange there would
        // skip it.
        if (plugin.visualKeyOverride)
            didChange = plugins_.remove(*plugin.visualKeyOverride) || didChange;
    }
    finish(didChange);
}

void HiddenItemsStore::setManufacturer(bool hidden, const QString& name) {
    setMembership(manufacturers_, hidden, name);
}

void HiddenItemsStore::setType(bool hidden, PluginType type) {
    setMembership(types_, hidden, type);
}

// Takes one key as it is listed in plugins(), which may also be an override; an entry under the
// plug-in's other key stays.
void HiddenItemsStore::unhidePlugin(const QString& componentKey) {
    Q_ASSERT(platform::MainThread::isCurrent());
    finish(plugins_.remove(componentKey));
}

// Undoing a type or manufacturer cause lifts it for all plug-ins it covers, not just for the one
// passed in, which those two cases do not read.
void HiddenItemsStore::unhide(const Reason& reason, const AudioPlugin& plugin) {
    switch (reason.kind) {
    case Reason::Kind::type:
        setType(false, reason.hiddenType);
        break;
    case Reason::Kind::manufacturer:
        setManufacturer(false, reason.manufacturerName);
        break;
    case Reason::Kind::plugin:
        setPlugin(false, plugin);
        break;
    case Reason::Kind::uadProfile:
        unhideFromUADProfile(plugin);
        break;
    }
}

void HiddenItemsStore::removeAll() {
    Q_ASSERT(platform::MainThread::isCurrent());
    // Read before the collections are cleared; afterwards isEmpty() would be true in any case.
    const bool didChange = !isEmpty();
    plugins_.clear();
    manufacturers_.clear();
    types_.clear();
    uadProfilePlugins_.clear();
    finish(didChange);
}

// Verdicts are applied in list order, so the last one for a key wins: hidden then shown for the
// same plug-in leaves it unlisted. Listeners hear of the whole batch once.
void HiddenItemsStore::applyUADProfile(const QList<UADVerdict>& verdicts) {
    Q_ASSERT(platform::MainThread::isCurrent());
    bool didChange = false;
    for (const auto& [plugin, hidden] : verdicts) {
        if (hidden)
            didChange = insertEntry(uadProfilePlugins_, plugin.componentKey(), displayText(plugin)) || didChange;
        else
            didChange = uadProfilePlugins_.remove(plugin.componentKey()) || didChange;
    }
    finish(didChange);
}

// The removal is saved and announced before the follower is told. The correction is recorded even
// when the key was not listed.
void HiddenItemsStore::unhideUADProfilePlugin(const QString& componentKey) {
    Q_ASSERT(platform::MainThread::isCurrent());
    finish(uadProfilePlugins_.remove(componentKey));
    UADProfileFollower::shared().setCorrection(componentKey, true);
}

// For a plug-in listed under its override, this runs two removals, each with its own save and
// correction. The component key is handled without a test so that the plug-in's own correction is
// recorded even if only the override was listed.
void HiddenItemsStore::unhideFromUADProfile(const AudioPlugin& plugin) {
    if (plugin.visualKeyOverride && uadProfilePlugins_.contains(*plugin.visualKeyOverride))
        unhideUADProfilePlugin(*plugin.visualKeyOverride);
    unhideUADProfilePlugin(plugin.componentKey());
}

void HiddenItemsStore::clearUADProfile() {
    Q_ASSERT(platform::MainThread::isCurrent());
    const bool didChange = !uadProfilePlugins_.isEmpty();
    uadProfilePlugins_.clear();
    finish(didChange);
}

std::optional<HiddenItemsStore::Reason>
HiddenItemsStore::hiddenReasonForFamily(const QList<AudioPlugin>& variants) const {
    QList<Reason> reasons;
    reasons.reserve(variants.size());
    for (const AudioPlugin& variant : variants) {
        std::optional<Reason> reason = hiddenReason(variant);
        // One visible member makes the family visible, so the remaining members need no look.
        if (!reason)
            return std::nullopt;
        reasons.append(std::move(*reason));
    }
    if (reasons.isEmpty())
        return std::nullopt;
    // Reasons by hand, then by type give the type, because the loop returns at the first type or
    // manufacturer even after it has met a hiding by hand. If it runs to its end, only hand and
    // UAD reasons are left.
    bool anyByHand = false;
    for (const Reason& reason : reasons) {
        if (reason.kind == Reason::Kind::type || reason.kind == Reason::Kind::manufacturer)
            return reason;
        anyByHand = anyByHand || reason.kind == Reason::Kind::plugin;
    }
    return anyByHand ? Reason::plugin() : Reason::uadProfile();
}

// Looks at hidings by hand only: a family hidden purely by type or by the UAD profile gives false
// here, while hiddenReasonForFamily() gives a reason.
bool HiddenItemsStore::isFamilyHidden(const QList<AudioPlugin>& variants) const {
    for (const AudioPlugin& variant : variants) {
        if (!isHidden(variant))
            return false;
    }
    return true;
}

void HiddenItemsStore::setFamily(bool hidden, const QList<AudioPlugin>& variants) {
    Q_ASSERT(platform::MainThread::isCurrent());
    bool didChange = false;
    for (const AudioPlugin& variant : variants) {
        if (hidden)
            didChange = insertEntry(plugins_, variant.componentKey(), displayText(variant)) || didChange;
        else {
            // As in setPlugin(), each removal stands left of the "or" so that an earlier change
            // cannot skip it.
            didChange = plugins_.remove(variant.componentKey()) || didChange;
            if (variant.visualKeyOverride)
                didChange = plugins_.remove(*variant.visualKeyOverride) || didChange;
        }
    }
    finish(didChange);
}

void HiddenItemsStore::unhideFamily(const Reason& reason, const QList<AudioPlugin>& variants) {
    switch (reason.kind) {
    case Reason::Kind::type:
    case Reason::Kind::manufacturer:
        // The reason itself carries the type or manufacturer, so one call covers the family; the
        // first member only fills the parameter.
        if (!variants.isEmpty())
            unhide(reason, variants.first());
        break;
    case Reason::Kind::plugin:
        setFamily(false, variants);
        break;
    case Reason::Kind::uadProfile: {
        // Collected before anything is removed, because members can share an override. If A and B
        // are listed only under override V, unhiding A removes V; testing B after that would find
        // it unlisted and its correction would never be recorded.
        QList<AudioPlugin> listed;
        for (const AudioPlugin& variant : variants) {
            if (isHiddenByUADProfile(variant))
                listed.append(variant);
        }
        for (const AudioPlugin& variant : listed)
            unhideFromUADProfile(variant);
        break;
    }
    }
}

// Sets have no dependable iteration order, so the two lists are sorted to store equal contents in
// the same order.
void HiddenItemsStore::save() {
    QStringList types;
    for (const PluginType type : types_)
        types.append(type.rawValue());
    defaults_.set(pluginsKey, storedMap(plugins_));
    defaults_.set(manufacturersKey,
                  platform::StandardStringOrder::sorted(QStringList(manufacturers_.begin(), manufacturers_.end())));
    defaults_.set(typesKey, platform::StandardStringOrder::sorted(types));
    defaults_.set(uadProfilePluginsKey, storedMap(uadProfilePlugins_));
}

// Saving first lets a slot of changed() that reads the settings find the new values. As all four
// collections are written, this also stores any replaced earlier through the assign functions.
void HiddenItemsStore::finish(bool didChange) {
    save();
    if (didChange)
        emit changed();
}

} // namespace orvane
