#pragma once
// The state behind the favourites wheel: what it shows (number pad, favourites, chains), which
// favourites list, the page on display, the slot under the pointer and the appearance flag. It
// fills the wheel's slots from the stores, turns pages across the favourites lists and inserts
// what a slot holds. Made once by the wheel's controller, prepared at every showing; the wheel
// view draws it. Main thread only.

#include "OrvaneCore/favorites/PluginChain.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/PluginFamily.h"
#include "OrvaneCore/quick/WheelChainItem.h"
#include "OrvaneCore/quick/WheelContent.h"
#include "OrvaneCore/quick/WheelItem.h"
#include "OrvaneCore/quick/WheelPlaceholder.h"
#include "OrvaneCore/quick/WheelSource.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace orvane {

class FavoriteGroupsStore;
class FavoritesStore;
class InsertionCenter;
class NumpadSlotsStore;
class PluginChainStore;
class PluginLibrary;
class ThumbnailStore;

namespace platform {
class UserDefaults;
}

class FavoritesWheelModel : public QObject {
    Q_OBJECT

public:
    // A null member stands for the shared instance.
    struct Collaborators {
        platform::UserDefaults* defaults = nullptr;
        FavoritesStore* favorites = nullptr;
        FavoriteGroupsStore* groups = nullptr;
        PluginChainStore* chains = nullptr;
        NumpadSlotsStore* numpad = nullptr;
        ThumbnailStore* thumbnails = nullptr;
        InsertionCenter* insertions = nullptr;
    };

    // The source is read from "wheelLastSource".
    explicit FavoritesWheelModel(PluginLibrary& library, QObject* parent = nullptr);
    FavoritesWheelModel(PluginLibrary& library, const Collaborators& collaborators, QObject* parent = nullptr);

    PluginLibrary& library() const { return library_; }
    ThumbnailStore& thumbnails() const { return thumbnails_; }

    // Stored state; an assignment notifies only on a change.
    WheelContent content() const { return content_; }
    void setContent(WheelContent content);
    const WheelSource& source() const { return source_; }
    // Also writes "wheelLastSource", on every assignment.
    void setSource(const WheelSource& source);
    const QList<PluginFamily>& families() const { return families_; }
    void setFamilies(const QList<PluginFamily>& families);
    const QList<PluginChain>& chains() const { return chains_; }
    void setChains(const QList<PluginChain>& chains);
    // Ten entries once loaded: digits 1 to 9, then 0; none where nothing can be inserted.
    const QList<std::optional<WheelItem>>& numpadItems() const { return numpadItems_; }
    int page() const { return page_; }
    void setPage(int page);
    const std::optional<int>& hoveredSlot() const { return hoveredSlot_; }
    void setHoveredSlot(const std::optional<int>& slot);
    bool appeared() const { return appeared_; }
    void setAppeared(bool appeared);
    // Hides the wheel; runs before every insertion.
    void setDismiss(std::function<void()> dismiss) { dismiss_ = std::move(dismiss); }

    // At every showing: the content from the setting, a source that is no longer offered
    // replaced by the favourites, page 0, the lists reloaded, nothing hovered, not appeared.
    void prepare();
    // Reloads the current content's list and keeps the page within it.
    void rebuild();
    // Only the sign of `delta` counts. Favourites cross to the next or previous source at
    // either end; chains wrap; the number pad has one page.
    void turnPage(int delta);
    // Tab: the next content, page 0, nothing hovered. The setting is not written.
    void cycleContent();
    // Dismisses and inserts the slot's chain or plug-in; nothing for an empty slot.
    void activate(int slot);
    // Dismisses and inserts `plugin` (a variant picked from the slot's menu).
    void insert(const AudioPlugin& plugin);

    // 10 for the number pad, else 8.
    int slotCount() const { return content_.slotCount(); }
    // Slots outside 0 … slotCount() − 1 hold nothing.
    std::optional<WheelItem> item(int slot) const;
    std::optional<WheelChainItem> chainItem(int slot) const;
    bool isOccupied(int slot) const { return item(slot) || chainItem(slot); }
    // Only for a number-pad slot without an item.
    std::optional<WheelPlaceholder> placeholder(int slot) const;
    // The digit on the number pad (slot 9 is "0"), else slot + 1.
    QString keyLabel(int slot) const;
    std::optional<WheelItem> hoveredItem() const;
    std::optional<WheelChainItem> hoveredChain() const;
    // At least 1.
    int pageCount() const;
    // The favourites, then every group holding keys of its own, depth first.
    QList<WheelSource> availableSources() const;
    // "Favoris", or the group's path joined by " › ".
    QString sourceTitle() const;
    // The 1-based position of the source among availableSources() (1 when missing), and their number.
    std::pair<int, int> sourcePosition() const;
    bool hasNoFavorites() const;
    // Digits 0–9 that have a slot.
    int assignedSlotCount() const;

    // The digit of a number-pad slot: 1 … 9, then 0.
    static int digit(int slot) { return (slot + 1) % 10; }

signals:
    void contentChanged();
    void sourceChanged();
    void familiesChanged();
    void chainsChanged();
    void numpadItemsChanged();
    void pageChanged();
    void hoveredSlotChanged();
    void appearedChanged();
    // A store whose data the derived members read changed: favourites, groups, number-pad
    // slots, pictures.
    void storesChanged();

private:
    void loadFamilies();
    void loadNumpadItems();
    // Clears a hovered slot left empty by a page turn.
    void dropEmptyHover();
    int sourceIndex(const QList<WheelSource>& sources) const;

    PluginLibrary& library_;
    platform::UserDefaults& defaults_;
    FavoritesStore& favorites_;
    FavoriteGroupsStore& groups_;
    PluginChainStore& chainStore_;
    NumpadSlotsStore& numpad_;
    ThumbnailStore& thumbnails_;
    InsertionCenter& insertions_;

    WheelContent content_ = WheelContent::favorites;
    WheelSource source_;
    QList<PluginFamily> families_;
    QList<PluginChain> chains_;
    QList<std::optional<WheelItem>> numpadItems_;
    int page_ = 0;
    std::optional<int> hoveredSlot_;
    bool appeared_ = false;
    std::function<void()> dismiss_ = [] {};
};

} // namespace orvane
