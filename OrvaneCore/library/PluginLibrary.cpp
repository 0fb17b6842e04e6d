/*
 * Holds the library's plug-in lists and filters, and folds their changes and those of the stores
 * it listens to into two signals. noteChange() marks a change as pending and notify() emits it
 * once no ChangeScope is open, so a setter that calls other setters reports once, with all its
 * fields settled. Search text takes its own path and raises changed() alone. Choices about native
 * and hidden plug-ins are also written to the settings, and selections that such choices leave
 * without a purpose can be dropped.
 */
#include "OrvaneCore/library/PluginLibrary.h"

#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/library/PluginScanner.h"
#include "OrvaneCore/library/PluginTypeOverrideStore.h"
#include "OrvaneCore/library/PluginVariantStore.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/NativePluginCatalog.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/model/PluginFormatPreference.h"
#include "platform/Clock.h"
#include "platform/MainQueue.h"
#include "platform/MainThread.h"
#include "platform/OrShared.h"

#include <algorithm>

namespace orvane {

namespace {

using platform::UserDefaults;

// An id missing from this map means no choice was made, and isShown() then falls back to the
// category's shownByDefault.
QMap<QString, bool> storedChoices(const UserDefaults& defaults) {
    QMap<QString, bool> choices;
    const QVariantMap stored =
        defaults.dictionaryOf(PluginLibrary::optionalCategoryChoicesKey, UserDefaults::Type::Boolean);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        choices.insert(it.key(), it.value().toBool());
    return choices;
}

} // namespace

PluginLibrary::PluginLibrary(QObject* parent) : PluginLibrary(Collaborators{}, parent) {}

// Members are initialised in the order of their declaration, so defaults_ has to be declared
// before the members read from it, and clock_ before formatMatch_. The default matcher captures
// the clock object rather than the library. An empty scan or match function is replaced by the
// real one.
PluginLibrary::PluginLibrary(const Collaborators& collaborators, QObject* parent)
    : QObject(parent), defaults_(collaborators.defaults ? *collaborators.defaults : UserDefaults::standard()),
      hiddenItems_(platform::orShared(collaborators.hiddenItems)),
      typeOverrides_(platform::orShared(collaborators.typeOverrides)),
      favorites_(platform::orShared(collaborators.favorites)), groups_(platform::orShared(collaborators.groups)),
      showNativePlugins_(defaults_.boolValue(showNativePluginsKey, true)),
      optionalCategoryChoices_(storedChoices(defaults_)), showHidden_(defaults_.boolValue(showHiddenKey, false)),
      queue_(platform::orShared(collaborators.queue)), clock_(platform::orShared(collaborators.clock)),
      scanAudioUnits_(collaborators.scanAudioUnits ? collaborators.scanAudioUnits
                                                   : [] { return PluginScanner().scan(); }),
      formatMatch_(
          collaborators.formatMatch
              ? collaborators.formatMatch
              : [&clock = clock_](
                    const auto& au, const auto& external, const auto& links, const auto& splits,
                    const auto& aliases) { return FormatMatcher::match(au, external, links, splits, aliases, clock); }),
      formatLinks_(collaborators.formatLinks), uadAuthorizations_(collaborators.uadAuthorizations),
      journal_(collaborators.journal), toasts_(collaborators.toasts) {
    // All these stores lead to the same noteChange(). Passing this as the context object ends the
    // connections with the library, so the lambda cannot run on a destroyed one.
    const auto note = [this] { noteChange(); };
    connect(&hiddenItems_, &HiddenItemsStore::changed, this, note);
    connect(&typeOverrides_, &PluginTypeOverrideStore::overridesChanged, this, note);
    PluginVariantStore& variants = platform::orShared(collaborators.variants);
    connect(&variants, &PluginVariantStore::explicitVariantsChanged, this, note);
    connect(&variants, &PluginVariantStore::lastUsedChanged, this, note);
    connect(&platform::orShared(collaborators.formats), &PluginFormatPreference::preferredChanged, this, note);
    // The ordered keys change with every change of the key set, and also when only the order does.
    connect(&favorites_, &FavoritesStore::orderedKeysChanged, this, note);
    connect(&favorites_, &FavoritesStore::sortModeChanged, this, note);
    connect(&groups_, &FavoriteGroupsStore::groupsChanged, this, note);
}

// Only the outermost scope notifies. In setFavoritesOnly(true), the scope inside
// setSelectedGroupID() takes the depth from 2 to 1 and stays silent; the outer one takes it to 0
// and emits.
PluginLibrary::ChangeScope::~ChangeScope() {
    if (--library_.changeDepth_ == 0)
        library_.notify();
}

// unsearched_ is dropped before notify(), so a slot that reads the library during the signal
// cannot meet the old value.
void PluginLibrary::noteChange() {
    unsearched_.reset();
    changePendingApartFromSearch_ = true;
    changePending_ = true;
    notify();
}

// Both flags are cleared before their signals go out, so a change made by a slot counts as a new
// one instead of being wiped afterwards. A search edit and a type change within one scope emit
// both signals, once each.
void PluginLibrary::notify() {
    if (changeDepth_ > 0 || !changePending_)
        return;
    changePending_ = false;
    if (std::exchange(changePendingApartFromSearch_, false))
        emit changedApartFromSearch();
    emit changed();
}

void PluginLibrary::setScannedPlugins(const QList<AudioPlugin>& plugins) {
    assign(scannedPlugins_, plugins);
    releaseStaleReads();
}

void PluginLibrary::setAuPlugins(const QList<AudioPlugin>& plugins) {
    assign(auPlugins_, plugins);
}

void PluginLibrary::setExternalPlugins(const QList<AudioPlugin>& plugins) {
    assign(externalPlugins_, plugins);
}

void PluginLibrary::setRefreshingExternal(bool refreshing) {
    assign(isRefreshingExternal_, refreshing);
}

// The scope delays the signal until the setting is written and the selection checked. The check
// must follow the assignment, since isShown() reads the new value.
void PluginLibrary::setShowNativePlugins(bool shown) {
    ChangeScope scope(*this);
    assign(showNativePlugins_, shown);
    defaults_.set(showNativePluginsKey, shown);
    revalidateNativeSelection();
}

void PluginLibrary::setOptionalCategoryChoices(const QMap<QString, bool>& choices) {
    assign(optionalCategoryChoices_, choices);
    writeOptionalCategoryChoices();
}

void PluginLibrary::setScanning(bool scanning) {
    assign(isScanning_, scanning);
}

void PluginLibrary::setLastScan(const std::optional<QDateTime>& date) {
    assign(lastScan_, date);
}

// Goes round noteChange() on purpose of effect: unsearched_ stays valid because it does not depend
// on the text, and typing a letter emits changed() but not changedApartFromSearch().
void PluginLibrary::setSearchText(const QString& text) {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (searchText_ == text)
        return;
    searchText_ = text;
    changePending_ = true;
    notify();
}

// Setting this filter also leaves the chains display, even when it is set to none; the scope joins
// both changes into one notification.
void PluginLibrary::setSelectedType(std::optional<PluginType> type) {
    ChangeScope scope(*this);
    assign(selectedType_, type);
    setShowChains(false);
}

void PluginLibrary::setSelectedManufacturer(const std::optional<QString>& manufacturer) {
    ChangeScope scope(*this);
    assign(selectedManufacturer_, manufacturer);
    setShowChains(false);
}

// Favorites and a selected group exclude each other, and each setter clears the other. The mutual
// calls end after one step, because clearing passes false or no id, which does not call back.
void PluginLibrary::setFavoritesOnly(bool favoritesOnly) {
    ChangeScope scope(*this);
    assign(favoritesOnly_, favoritesOnly);
    if (favoritesOnly)
        setSelectedGroupID(std::nullopt);
    setShowChains(false);
}

void PluginLibrary::setSelectedGroupID(const std::optional<QUuid>& id) {
    ChangeScope scope(*this);
    assign(selectedGroupID_, id);
    if (id)
        setFavoritesOnly(false);
    setShowChains(false);
}

void PluginLibrary::setShowChains(bool shown) {
    assign(showChains_, shown);
}

void PluginLibrary::setShowHidden(bool shown) {
    assign(showHidden_, shown);
    defaults_.set(showHiddenKey, shown);
}

// Without a catalog for the current driver the list is empty, and native plug-ins then follow the
// general switch alone.
QList<NativeOptionalCategory> PluginLibrary::optionalCategories() const {
    const std::shared_ptr<NativePluginCatalog> catalog = Orvane::driver()->nativeCatalog();
    return catalog ? catalog->optionalCategories() : QList<NativeOptionalCategory>();
}

std::optional<FavoriteGroup> PluginLibrary::selectedGroup() const {
    return selectedGroupID_ ? groups_.group(*selectedGroupID_) : std::nullopt;
}

bool PluginLibrary::isShown(const AudioPlugin& plugin) const {
    return isShown(plugin, optionalCategories());
}

// A category's own choice outranks the general switch: with showNativePlugins_ off and the
// category chosen as shown, its plug-ins still appear. Native plug-ins without a category, or with
// one not in the list, follow the switch. Taking the list as a parameter lets a loop fetch it
// once.
bool PluginLibrary::isShown(const AudioPlugin& plugin, const QList<NativeOptionalCategory>& categories) const {
    if (!plugin.isNativeDAWPlugin)
        return true;
    if (plugin.nativeCategory) {
        const auto category =
            std::find_if(categories.cbegin(), categories.cend(),
                         [&](const NativeOptionalCategory& c) { return c.id == *plugin.nativeCategory; });
        if (category != categories.cend())
            return optionalCategoryChoices_.value(category->id, category->shownByDefault);
    }
    return showNativePlugins_;
}

// Notes a change even when the choice is the same as before. The signal waits for the end of the
// scope, when the choice is stored and the selection checked.
void PluginLibrary::setOptionalCategory(const QString& id, bool shown) {
    Q_ASSERT(platform::MainThread::isCurrent());
    ChangeScope scope(*this);
    optionalCategoryChoices_.insert(id, shown);
    noteChange();
    writeOptionalCategoryChoices();
    revalidateNativeSelection();
}

void PluginLibrary::writeOptionalCategoryChoices() {
    QVariantMap stored;
    for (auto it = optionalCategoryChoices_.cbegin(); it != optionalCategoryChoices_.cend(); ++it)
        stored.insert(it.key(), it.value());
    defaults_.set(optionalCategoryChoicesKey, stored);
}

// Drops the manufacturer selection when it is the catalog's own and none of its scanned plug-ins
// is shown any more, which would leave the list filtered down to nothing. One native plug-in still
// shown through its category is enough to keep it.
void PluginLibrary::revalidateNativeSelection() {
    const std::shared_ptr<NativePluginCatalog> catalog = Orvane::driver()->nativeCatalog();
    if (!catalog || selectedManufacturer_ != catalog->manufacturer())
        return;
    const QList<NativeOptionalCategory> categories = catalog->optionalCategories();
    const bool anyShown = std::any_of(scannedPlugins_.cbegin(), scannedPlugins_.cend(), [&](const AudioPlugin& p) {
        return p.isNativeDAWPlugin && isShown(p, categories);
    });
    if (!anyShown)
        setSelectedManufacturer(std::nullopt);
}

// While hidden items are being shown, a hidden type or manufacturer is still a useful filter, so
// the selection stays.
void PluginLibrary::clearHiddenSelection() {
    if (showHidden_)
        return;
    ChangeScope scope(*this);
    if (selectedType_ && hiddenItems_.types().contains(*selectedType_))
        setSelectedType(std::nullopt);
    if (selectedManufacturer_ && hiddenItems_.manufacturers().contains(*selectedManufacturer_))
        setSelectedManufacturer(std::nullopt);
}

// The scope turns five setters into one round of signals. Through them the chains display is left
// too, while the stored choices about native and hidden plug-ins stay as they are.
void PluginLibrary::resetFilters() {
    ChangeScope scope(*this);
    setSelectedType(std::nullopt);
    setSelectedManufacturer(std::nullopt);
    setFavoritesOnly(false);
    setSelectedGroupID(std::nullopt);
    setSearchText(QString());
}

} // namespace orvane
