/*
 * Keeps the types the user chose for plug-ins, by component key, in a hash loaded from the user
 * defaults at construction. effectiveType() prefers such a choice to the detected type. askType()
 * passes its answer to setOverride(), which updates the hash, writes it out and then signals. The
 * methods that change the hash assert that they run on the main thread.
 */
#include "OrvaneCore/library/PluginTypeOverrideStore.h"

#include "family/French.h"
#include "platform/MainThread.h"
#include "platform/SharedInstance.h"

#include <QThread>

namespace orvane {

namespace {

using platform::UserDefaults;

// Entries of unknown types are dropped.
QHash<QString, PluginType> readOverrides(const UserDefaults& defaults) {
    QHash<QString, PluginType> overrides;
    const QVariantMap stored = defaults.dictionaryOf(PluginTypeOverrideStore::defaultsKey, UserDefaults::Type::String);
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        // A dropped entry also leaves the defaults at the next setOverride(), which writes only
        // what the hash holds.
        if (const std::optional<PluginType> type = PluginType::fromRaw(it.value().toString()))
            overrides.insert(it.key(), *type);
    }
    return overrides;
}

} // namespace

PluginTypeOverrideStore::PluginTypeOverrideStore(UserDefaults& defaults, platform::Prompter& prompter, QObject* parent)
    : QObject(parent), defaults_(defaults), prompter_(prompter), overrides_(readOverrides(defaults)) {}

PluginTypeOverrideStore& PluginTypeOverrideStore::shared() {
    return platform::SharedInstance<PluginTypeOverrideStore>::get();
}

std::unique_ptr<PluginTypeOverrideStore> PluginTypeOverrideStore::makeShared() {
    return std::make_unique<PluginTypeOverrideStore>(UserDefaults::standard(), platform::Prompter::shared());
}

// Replaces the hash in memory only; the defaults keep their content until setOverride() next
// writes it out. An equal hash emits nothing.
void PluginTypeOverrideStore::assignOverrides(const QHash<QString, PluginType>& overrides) {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (overrides == overrides_)
        return;
    overrides_ = overrides;
    emit overridesChanged();
}

std::optional<PluginType> PluginTypeOverrideStore::override(const AudioPlugin& plugin) const {
    const auto entry = overrides_.constFind(plugin.componentKey());
    return entry == overrides_.cend() ? std::nullopt : std::optional<PluginType>(*entry);
}

PluginType PluginTypeOverrideStore::effectiveType(const AudioPlugin& plugin) const {
    return override(plugin).value_or(plugin.detectedType);
}

// No type removes the choice, so the detected type applies again.
void PluginTypeOverrideStore::setOverride(std::optional<PluginType> type, const AudioPlugin& plugin) {
    Q_ASSERT(platform::MainThread::isCurrent());
    const QString key = plugin.componentKey();
    bool didChange = false;
    if (type) {
        const auto existing = overrides_.constFind(key);
        // Compared before the insertion, which overwrites the old value and may invalidate the
        // iterator.
        didChange = existing == overrides_.cend() || *existing != *type;
        overrides_.insert(key, *type);
    } else {
        didChange = overrides_.remove(key);
    }
    // The dictionary is rebuilt whole, with the raw values that readOverrides() turns back into
    // types.
    QVariantMap stored;
    for (auto it = overrides_.cbegin(); it != overrides_.cend(); ++it)
        stored.insert(it.key(), it.value().rawValue());
    // Written before the signal, so a slot that reads the defaults finds the new choice, and
    // written even when nothing changed.
    defaults_.set(defaultsKey, stored);
    if (didChange)
        emit overridesChanged();
}

std::optional<PluginType> PluginTypeOverrideStore::askType(const AudioPlugin& plugin) {
    Q_ASSERT(platform::MainThread::isCurrent());
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Informational;
    request.title = QString::fromUtf8("S'agit-il d'un Effet ou d'un Instrument ?");
    // Both values go into one arg() call, so a "%2" inside a plug-in's name is left alone; chained
    // calls would replace it.
    request.text = QStringLiteral("Le type de %1 (%2) n'a pas pu être déterminé automatiquement. Votre choix sera "
                                  "mémorisé pour ce plugin.")
                       .arg(French::quoted(plugin.name), plugin.manufacturer);
    request.buttons = {QStringLiteral("Instrument"), QStringLiteral("Effet audio"), QStringLiteral("Annuler")};

    std::optional<PluginType> answer;
    // The indexes follow the order of `request.buttons`, so both must change together. Any other
    // result stores nothing and returns none.
    switch (prompter_.alert(request).button) {
    case 0:
        answer = PluginType::instrument;
        break;
    case 1:
        answer = PluginType::effect;
        break;
    default:
        return std::nullopt;
    }
    setOverride(answer, plugin);
    return answer;
}

} // namespace orvane
