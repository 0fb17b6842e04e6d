/*
 * Fills the wheel's slots with what the current content offers and tells the view what each one
 * holds. prepare() and rebuild() copy lists from the library and the stores into members, which
 * item(), chainItem() and pageCount() then read, so loaded items follow a store change only after
 * another rebuild(). Slots are relative to the page: page times slot count plus slot is the place
 * in the family or chain list, while the number pad is indexed by slot alone. The setters for
 * content and source load nothing, so a caller that changes either has to run rebuild()
 * afterwards.
 */
#include "OrvaneCore/quick/FavoritesWheelModel.h"

#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/favorites/FavoritesOrder.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/favorites/NumpadSlotsStore.h"
#include "OrvaneCore/favorites/PluginChainStore.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/quick/WheelSettings.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/MainThread.h"
#include "platform/OrShared.h"
#include "platform/UserDefaults.h"

#include <QSet>
#include <algorithm>

namespace orvane {

FavoritesWheelModel::FavoritesWheelModel(PluginLibrary& library, QObject* parent)
    : FavoritesWheelModel(library, Collaborators{}, parent) {}

FavoritesWheelModel::FavoritesWheelModel(PluginLibrary& library, const Collaborators& collaborators, QObject* parent)
    : QObject(parent), library_(library),
      defaults_(collaborators.defaults ? *collaborators.defaults : platform::UserDefaults::standard()),
      favorites_(platform::orShared(collaborators.favorites)), groups_(platform::orShared(collaborators.groups)),
      chainStore_(platform::orShared(collaborators.chains)), numpad_(platform::orShared(collaborators.numpad)),
      thumbnails_(platform::orShared(collaborators.thumbnails)),
      insertions_(platform::orShared(collaborators.insertions)) {
    const QString& key = WheelSettings::lastSourceKey;
    // A stored value of another type counts as no value. The member is assigned directly, so
    // restoring the source neither writes the setting back nor emits sourceChanged().
    source_ = WheelSource::fromStorage(defaults_.typeOf(key) == platform::UserDefaults::Type::String
                                           ? std::optional(defaults_.string(key))
                                           : std::nullopt);
    // The store signals are only forwarded: readers of derived values such as sourcePosition() or
    // placeholder() ask again, while families_ and numpadItems_ stay as loaded.
    connect(&favorites_, &FavoritesStore::keysChanged, this, &FavoritesWheelModel::storesChanged);
    connect(&favorites_, &FavoritesStore::orderedKeysChanged, this, &FavoritesWheelModel::storesChanged);
    connect(&groups_, &FavoriteGroupsStore::groupsChanged, this, &FavoritesWheelModel::storesChanged);
    connect(&numpad_, &NumpadSlotsStore::slotsChanged, this, &FavoritesWheelModel::storesChanged);
    connect(&thumbnails_, &ThumbnailStore::existingChanged, this, &FavoritesWheelModel::storesChanged);
}

void FavoritesWheelModel::setContent(WheelContent content) {
    if (content_ == content)
        return;
    content_ = content;
    emit contentChanged();
}

void FavoritesWheelModel::setSource(const WheelSource& source) {
    Q_ASSERT(platform::MainThread::isCurrent());
    const bool changed = source_ != source;
    source_ = source;
    // Written even when the source is unchanged, and before the signal, so a listener already
    // finds the new value in the settings.
    defaults_.set(WheelSettings::lastSourceKey, source.storageValue());
    if (changed)
        emit sourceChanged();
}

void FavoritesWheelModel::setFamilies(const QList<PluginFamily>& families) {
    if (families_ == families)
        return;
    families_ = families;
    emit familiesChanged();
}

void FavoritesWheelModel::setChains(const QList<PluginChain>& chains) {
    if (chains_ == chains)
        return;
    chains_ = chains;
    emit chainsChanged();
}

// The value is not checked here; rebuild() and turnPage() pass pages from 0 to pageCount() - 1.
// setFamilies() and setChains() can shorten a list without moving the page, and item() and
// chainItem() then report the slots past its end as empty.
void FavoritesWheelModel::setPage(int page) {
    if (page_ == page)
        return;
    page_ = page;
    emit pageChanged();
}

void FavoritesWheelModel::setHoveredSlot(const std::optional<int>& slot) {
    if (hoveredSlot_ == slot)
        return;
    hoveredSlot_ = slot;
    emit hoveredSlotChanged();
}

void FavoritesWheelModel::setAppeared(bool appeared) {
    if (appeared_ == appeared)
        return;
    appeared_ = appeared;
    emit appearedChanged();
}

void FavoritesWheelModel::prepare() {
    Q_ASSERT(platform::MainThread::isCurrent());
    setContent(WheelSettings::wheelContent(defaults_));
    // The source has to be settled before rebuild(), because loadFamilies() reads it. The check
    // runs for every content, so a group that has lost its last key is replaced in the settings
    // too.
    if (!availableSources().contains(source_))
        setSource(WheelSource::favorites());
    setPage(0);
    rebuild();
    setHoveredSlot(std::nullopt);
    setAppeared(false);
}

void FavoritesWheelModel::rebuild() {
    switch (content_) {
    case WheelContent::numpad:
        loadNumpadItems();
        break;
    case WheelContent::favorites:
        loadFamilies();
        break;
    case WheelContent::chains:
        setChains(chainStore_.chains());
        break;
    }
    // Runs after the load because pageCount() depends on the new list. With page 2 on display and
    // 9 families left, there are 2 pages and the page becomes 1; an empty list still counts as one
    // page, so the result is never negative.
    setPage(std::min(page_, pageCount() - 1));
}

namespace {

// The families of the plug-ins whose keys are in `keys`, each with all its visible members:
// grouping only the members of those families costs what the favourites cost, not the library.
QList<PluginFamily> familiesOf(const QList<AudioPlugin>& visible, const QSet<QString>& keys) {
    if (keys.isEmpty())
        return {};
    // Holds the family key of visible[i] at index i, so the second pass need not ask each plug-in
    // again.
    QList<QString> familyKeys;
    familyKeys.reserve(visible.size());
    QSet<QString> wanted;
    for (const AudioPlugin& plugin : visible) {
        familyKeys.append(plugin.familyKey());
        if (keys.contains(plugin.componentKey()))
            wanted.insert(familyKeys.last());
    }
    // A second pass is needed because a family may become wanted only after some of its members
    // have gone by: if the first of two siblings is not in `keys` and the second is, the first is
    // picked up here.
    QList<AudioPlugin> members;
    for (qsizetype i = 0; i < visible.size(); ++i)
        if (wanted.contains(familyKeys[i]))
            members.append(visible[i]);
    return PluginFamily::group(members,
                               [&keys](const AudioPlugin& plugin) { return keys.contains(plugin.componentKey()); });
}

} // namespace

void FavoritesWheelModel::loadFamilies() {
    const QList<AudioPlugin> visible = library_.visiblePlugins();
    if (!source_.groupID) {
        setFamilies(FavoritesOrder::sorted(familiesOf(visible, favorites_.keys()), FavoriteOrderScope::favorites(),
                                           favorites_, groups_));
        return;
    }
    // A group that no longer exists yields no keys and therefore an empty list, not the
    // favourites.
    const std::optional<FavoriteGroup> group = groups_.group(*source_.groupID);
    const QStringList ownKeys = group ? group->keys : QStringList();
    setFamilies(FavoritesOrder::sorted(familiesOf(visible, QSet<QString>(ownKeys.begin(), ownKeys.end())),
                                       FavoriteOrderScope::group(*source_.groupID), favorites_, groups_));
}

void FavoritesWheelModel::loadNumpadItems() {
    // The number pad searches plugins(), whereas the favourites lists are built from
    // visiblePlugins().
    const QList<AudioPlugin> offered = library_.plugins();
    QList<std::optional<WheelItem>> items;
    // Every path through the loop appends exactly one entry, so the index in `items` equals the
    // slot. Slot 0 asks the store for digit 1 and slot 9 for digit 0.
    for (int slot = 0; slot < 10; ++slot) {
        const std::optional<NumpadSlot> assigned = numpad_.slot(digit(slot));
        const std::optional<AudioPlugin> plugin = assigned ? library_.plugin(assigned->componentKey) : std::nullopt;
        // Covers both a digit without an assignment and one whose plug-in the library does not
        // find; placeholder() tells the two apart.
        if (!plugin) {
            items.append(std::nullopt);
            continue;
        }
        const QString familyKey = plugin->familyKey();
        QList<AudioPlugin> members;
        for (const AudioPlugin& candidate : offered)
            if (candidate.familyKey() == familyKey)
                members.append(candidate);
        // The library can find a plug-in by key that is absent from the list searched above; it
        // then forms a family of its own instead of leaving the slot empty.
        if (members.isEmpty())
            members.append(*plugin);
        const QString key = plugin->componentKey();
        const QList<PluginFamily> families = PluginFamily::group(
            members, {}, [&key](const AudioPlugin& member) { return member.componentKey() == key; });
        if (families.isEmpty())
            items.append(std::nullopt);
        else
            items.append(WheelItem{.family = families.first(), .plugin = *plugin, .title = plugin->name});
    }
    numpadItems_ = items;
    // Emitted on every load, without the comparison the setters make.
    emit numpadItemsChanged();
}

void FavoritesWheelModel::turnPage(int delta) {
    const int count = pageCount();
    switch (content_) {
    case WheelContent::numpad:
        return;
    case WheelContent::chains:
        // Adding `count` keeps the left operand of % from going negative, which in C++ would give
        // a negative remainder: from page 0 of 3, a step back is (0 - 1 + 3) % 3 = 2.
        if (count >= 2)
            setPage((page_ + (delta >= 1 ? 1 : -1) + count) % count);
        break;
    case WheelContent::favorites: {
        if (delta == 0)
            break;
        const QList<WheelSource> sources = availableSources();
        const int current = sourceIndex(sources);
        if (delta > 0) {
            if (page_ < count - 1) {
                // Pages within the current source are used up first; the source changes only at
                // its last page going forward or its first going back.
                setPage(page_ + 1);
            } else if (sources.size() >= 2) {
                // A source missing from the list counts as index 0, so moving forward from it
                // leads to the second source.
                setSource(sources[(current + 1) % sources.size()]);
                rebuild();
                setPage(0);
            } else {
                setPage(0);
            }
        } else {
            if (page_ > 0) {
                setPage(page_ - 1);
            } else if (sources.size() >= 2) {
                setSource(sources[(current - 1 + sources.size()) % sources.size()]);
                rebuild();
                // pageCount() is asked again because `count` belongs to the source just left.
                // Going back enters the previous source at its last page: with 17 families that is
                // page 2.
                setPage(pageCount() - 1);
            } else {
                setPage(count - 1);
            }
        }
        break;
    }
    }
    dropEmptyHover();
}

void FavoritesWheelModel::dropEmptyHover() {
    // A last page may be only partly filled: with 10 families, page 1 occupies slots 0 and 1, so a
    // hover on slot 5 is cleared.
    if (hoveredSlot_ && !isOccupied(*hoveredSlot_))
        setHoveredSlot(std::nullopt);
}

void FavoritesWheelModel::cycleContent() {
    setContent(content_.next());
    setHoveredSlot(std::nullopt);
    setPage(0);
    rebuild();
}

void FavoritesWheelModel::activate(int slot) {
    // At most one branch can apply, since chainItem() answers only for chains and item() never
    // does. The slot is looked up before dismiss_() runs, so the callback cannot change which slot
    // content is chosen.
    if (const std::optional<WheelChainItem> chain = chainItem(slot)) {
        dismiss_();
        insertions_.insertChain(chain->chain, library_);
    } else if (const std::optional<WheelItem> found = item(slot)) {
        dismiss_();
        insertions_.insert(found->plugin);
    }
}

void FavoritesWheelModel::insert(const AudioPlugin& plugin) {
    // `plugin` is read after the callback returns, so the reference must stay valid while the
    // wheel is being hidden.
    dismiss_();
    insertions_.insert(plugin);
}

std::optional<WheelItem> FavoritesWheelModel::item(int slot) const {
    const int n = slotCount();
    if (slot < 0 || slot >= n)
        return std::nullopt;
    switch (content_) {
    case WheelContent::numpad:
        // value() gives an empty entry for an index past the end, which covers the time before the
        // first load.
        return numpadItems_.value(slot);
    case WheelContent::favorites: {
        // With 8 slots a page, slot 3 of page 2 is family 2 * 8 + 3 = 19.
        const qsizetype index = qsizetype(page_) * n + slot;
        if (index >= families_.size())
            return std::nullopt;
        const PluginFamily& family = families_[index];
        return WheelItem{.family = family, .plugin = family.representative(), .title = family.displayName()};
    }
    case WheelContent::chains:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<WheelChainItem> FavoritesWheelModel::chainItem(int slot) const {
    if (content_ != WheelContent::chains || slot < 0 || slot >= slotCount())
        return std::nullopt;
    const qsizetype index = qsizetype(page_) * slotCount() + slot;
    if (index >= chains_.size())
        return std::nullopt;
    return WheelChainItem{chains_[index]};
}

std::optional<WheelPlaceholder> FavoritesWheelModel::placeholder(int slot) const {
    if (content_ != WheelContent::numpad || slot < 0 || slot >= slotCount() || item(slot))
        return std::nullopt;
    // The assignment comes straight from the store, while the test above used the loaded items. An
    // assigned digit without an item keeps its stored name in the title.
    if (const std::optional<NumpadSlot> assigned = numpad_.slot(digit(slot)))
        return WheelPlaceholder{.title = assigned->name, .subtitle = QStringLiteral("Introuvable")};
    return WheelPlaceholder{.title = QStringLiteral("Vide")};
}

QString FavoritesWheelModel::keyLabel(int slot) const {
    return QString::number(content_ == WheelContent::numpad ? digit(slot) : slot + 1);
}

std::optional<WheelItem> FavoritesWheelModel::hoveredItem() const {
    return hoveredSlot_ ? item(*hoveredSlot_) : std::nullopt;
}

std::optional<WheelChainItem> FavoritesWheelModel::hoveredChain() const {
    return hoveredSlot_ ? chainItem(*hoveredSlot_) : std::nullopt;
}

int FavoritesWheelModel::pageCount() const {
    const int n = slotCount();
    qsizetype count = 0;
    switch (content_) {
    case WheelContent::numpad:
        return 1;
    case WheelContent::favorites:
        count = families_.size();
        break;
    case WheelContent::chains:
        count = chains_.size();
        break;
    }
    // Rounds up: 16 entries in 8 slots give 23 / 8 = 2 pages, and 17 give 24 / 8 = 3.
    return std::max<int>(1, int((count + n - 1) / n));
}

QList<WheelSource> FavoritesWheelModel::availableSources() const {
    // The favourites are listed even when empty, so the list always has an entry and turnPage()
    // can divide by its size.
    QList<WheelSource> sources = {WheelSource::favorites()};
    QList<FavoriteGroupsStore::FlatEntry> flat;
    groups_.appendFlattened(std::nullopt, 0, flat);
    for (const auto& [group, depth] : flat)
        if (!group.keys.isEmpty())
            sources.append(WheelSource::group(group.id));
    return sources;
}

QString FavoritesWheelModel::sourceTitle() const {
    return source_.groupID ? groups_.pathName(*source_.groupID) : QStringLiteral("Favoris");
}

int FavoritesWheelModel::sourceIndex(const QList<WheelSource>& sources) const {
    // indexOf() gives -1 for a source that is not listed, which becomes 0, the place of the
    // favourites.
    return std::max<int>(0, int(sources.indexOf(source_)));
}

std::pair<int, int> FavoritesWheelModel::sourcePosition() const {
    const QList<WheelSource> sources = availableSources();
    return {sourceIndex(sources) + 1, int(sources.size())};
}

bool FavoritesWheelModel::hasNoFavorites() const {
    return favorites_.keys().isEmpty();
}

int FavoritesWheelModel::assignedSlotCount() const {
    int count = 0;
    // Here `digit` is the digit itself, not a slot to convert. Assignments whose plug-in cannot be
    // found count as well, so the total may exceed the number of filled items.
    for (int digit = 0; digit <= 9; ++digit)
        if (numpad_.slot(digit))
            ++count;
    return count;
}

} // namespace orvane
