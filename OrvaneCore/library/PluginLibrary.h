#pragma once
// The one model of the installed plug-ins that every window, menu and panel of an edition reads:
// the merged plug-in list and the DAW's own, the library window's filters, three display
// settings, and the lists and counts derived from them at each read. One per process, on the
// main thread; changed() tells readers that a field, or a store the derived values read, changed.

#include "OrvaneCore/favorites/FavoriteGroup.h"
#include "OrvaneCore/favorites/FavoriteOrderScope.h"
#include "OrvaneCore/library/CaptureFilter.h"
#include "OrvaneCore/matching/FormatMatchReport.h"
#include "OrvaneCore/matching/FormatMatcher.h"
#include "OrvaneCore/matching/ManufacturerGroups.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/NativeOptionalCategory.h"
#include "OrvaneCore/model/PluginFamily.h"
#include "OrvaneCore/model/PluginType.h"
#include "platform/MainThread.h"
#include "platform/UserDefaults.h"
#include "platform/WorkOutcome.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThread>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace orvane {

class FavoriteGroupsStore;
class FavoritesStore;
class FormatLinkStore;
class NameRanks;
class Journal;
class ToastController;
class UADProfileFollower;
class HiddenItemsStore;
class PluginFormatPreference;
class PluginListKeys;
class PluginTypeOverrideStore;
class PluginVariantStore;

namespace platform {
class Clock;
class MainQueue;
} // namespace platform

class PluginLibrary : public QObject {
    Q_OBJECT

public:
    // A list split for an action on many plug-ins: what it may touch, and what it leaves out
    // because the plug-in's family is hidden.
    struct VisualScope {
        QList<AudioPlugin> visible{};
        QList<AudioPlugin> hidden{};

        bool operator==(const VisualScope&) const = default;

        // Both sides narrowed to the members that pass, in order.
        VisualScope filtered(const std::function<bool(const AudioPlugin&)>& predicate) const;
    };

    // Rows of the sidebar: a type or a manufacturer name, with its number of families.
    using TypeEntry = std::pair<PluginType, int>;
    using ManufacturerEntry = std::pair<QString, int>;

    // Both editions keep their native devices' switch under this key.
    static inline const QString showNativePluginsKey = QStringLiteral("showNativeLogicPlugins");
    static inline const QString optionalCategoryChoicesKey = QStringLiteral("shownOptionalNativeCategories");
    static inline const QString showHiddenKey = QStringLiteral("libraryShowHidden");

    // A null member stands for the shared instance.
    struct Collaborators {
        platform::UserDefaults* defaults = nullptr;
        HiddenItemsStore* hiddenItems = nullptr;
        PluginTypeOverrideStore* typeOverrides = nullptr;
        PluginVariantStore* variants = nullptr;
        PluginFormatPreference* formats = nullptr;
        FavoritesStore* favorites = nullptr;
        FavoriteGroupsStore* groups = nullptr;
        platform::MainQueue* queue = nullptr;
        platform::Clock* clock = nullptr;
        // Finds the Audio Units on disk; runs on a worker thread. Unset: PluginScanner with its
        // default folders.
        std::function<std::vector<AudioPlugin>()> scanAudioUnits{};
        FormatLinkStore* formatLinks = nullptr;
        // Unset: FormatMatcher::match on the library's clock.
        std::function<FormatMatcher::Output(const QList<AudioPlugin>&, const QList<AudioPlugin>&,
                                            const QHash<QString, QString>&, const QSet<QString>&,
                                            const QHash<QString, QString>&)>
            formatMatch{};
        UADProfileFollower* uadAuthorizations = nullptr;
        Journal* journal = nullptr;
        ToastController* toasts = nullptr;
    };

    // Reads the three settings; a missing or malformed one gives its default. Writes nothing.
    explicit PluginLibrary(QObject* parent = nullptr);
    explicit PluginLibrary(const Collaborators& collaborators, QObject* parent = nullptr);

    // State. An assignment notifies only when the value changes; the follow-up effects named
    // below run on every assignment.

    // Every plug-in known to this edition, in name order.
    const QList<AudioPlugin>& scannedPlugins() const { return scannedPlugins_; }
    void setScannedPlugins(const QList<AudioPlugin>& plugins);
    // The last scan: the Audio Units on disk, then the DAW's native devices.
    const QList<AudioPlugin>& auPlugins() const { return auPlugins_; }
    void setAuPlugins(const QList<AudioPlugin>& plugins);
    // The DAW's own VST3 and VST2 list, as last read.
    const QList<AudioPlugin>& externalPlugins() const { return externalPlugins_; }
    void setExternalPlugins(const QList<AudioPlugin>& plugins);
    // The last matching run's report: none before the DAW's list was first read, and again
    // after a rebuild without one in an edition whose DAW provides a list.
    const std::optional<FormatMatchReport>& formatReport() const { return formatReport_; }
    void setFormatReport(const std::optional<FormatMatchReport>& report);
    // The manufacturer spellings the last matching run joined, and the names they are shown under.
    const ManufacturerGroups& manufacturerGroups() const { return manufacturerGroups_; }
    void setManufacturerGroups(const ManufacturerGroups& groups);
    bool isRefreshingExternal() const { return isRefreshingExternal_; }
    void setRefreshingExternal(bool refreshing);
    // Whether the native devices outside the optional categories are shown.
    bool showNativePlugins() const { return showNativePlugins_; }
    // Writes the setting, then revalidateNativeSelection().
    void setShowNativePlugins(bool shown);
    // Optional category id -> shown.
    const QMap<QString, bool>& optionalCategoryChoices() const { return optionalCategoryChoices_; }
    // Writes the whole map.
    void setOptionalCategoryChoices(const QMap<QString, bool>& choices);
    bool isScanning() const { return isScanning_; }
    void setScanning(bool scanning);
    const std::optional<QDateTime>& lastScan() const { return lastScan_; }
    void setLastScan(const std::optional<QDateTime>& date);
    const QString& searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    std::optional<PluginType> selectedType() const { return selectedType_; }
    // Leaves the chains view.
    void setSelectedType(std::optional<PluginType> type);
    // Compared exactly with AudioPlugin::manufacturer.
    const std::optional<QString>& selectedManufacturer() const { return selectedManufacturer_; }
    // Leaves the chains view.
    void setSelectedManufacturer(const std::optional<QString>& manufacturer);
    bool favoritesOnly() const { return favoritesOnly_; }
    // True clears the selected group; then leaves the chains view.
    void setFavoritesOnly(bool favoritesOnly);
    // May name a group that no longer exists: it then filters nothing.
    const std::optional<QUuid>& selectedGroupID() const { return selectedGroupID_; }
    // A group turns favourites-only off; then leaves the chains view.
    void setSelectedGroupID(const std::optional<QUuid>& id);
    // The library window shows the effect chains instead of the plug-ins.
    bool showChains() const { return showChains_; }
    void setShowChains(bool shown);
    bool showHidden() const { return showHidden_; }
    // Writes the setting.
    void setShowHidden(bool shown);

    // Scan and rebuild. The three asynchronous operations return at once and run `done` on the
    // main thread once finished, or at once when they have nothing to do; their slow parts run
    // on worker threads and the library stays usable meanwhile.

    // Reads the Audio Units on disk, the DAW's own devices and its cached list, then rebuilds;
    // afterwards, while the DAW runs, refreshes the DAW's list. A scan asked while one runs is
    // dropped.
    void scan(std::function<void()> done = {});
    // Asks the running DAW for its list and rebuilds. `announce`: the user asked, so progress
    // and outcome are shown as toasts and a closed DAW is reported. One refresh at a time.
    void refreshExternalPlugins(bool announce, std::function<void()> done = {});
    // Reads the DAW's cached list again, then rebuilds without journal lines.
    void loadCachedExternalPlugins(std::function<void()> done = {});
    // Merges the Audio Units and the DAW's list into scannedPlugins(), through the format
    // matching and the manufacturer groups; `logLines` writes the groups, the report's summary
    // and the aliases to the journal. The merge runs on a worker from the lists as they are now;
    // its result is applied here unless a later rebuild started meanwhile, and `done` runs once
    // the latest one is applied.
    void rebuild(bool logLines, std::function<void()> done = {});
    // Writes the last matching report to the Desktop; without one, says how to get one.
    void exportFormatReport();

    // The current driver's optional native categories, in its catalogue's order.
    QList<NativeOptionalCategory> optionalCategories() const;
    // The group selectedGroupID() names, when it exists.
    std::optional<FavoriteGroup> selectedGroup() const;
    // Whether the native-device settings let the plug-in appear; true for any other plug-in.
    bool isShown(const AudioPlugin& plugin) const;
    // Sets one entry (always notifies), writes the whole map, then revalidateNativeSelection().
    void setOptionalCategory(const QString& id, bool shown);
    // Drops the DAW's own manufacturer as a filter once none of its devices is shown.
    void revalidateNativeSelection();
    // Drops a type or manufacturer filter that the hidden items hide, unless hidden plug-ins are listed.
    void clearHiddenSelection();
    // Clears type, manufacturer, favourites, group and search; the settings stay.
    void resetFilters();

    // The store whose hidden plug-ins visiblePlugins() leaves out.
    HiddenItemsStore& hiddenItems() const { return hiddenItems_; }

    // Lists in the order of scannedPlugins(), made once per state of what they read and shared
    // between reads: the list, the settings, the corrections, the driver's catalogue and its
    // answers (asked again at every read), and for the visible ones the hidden items.

    // What the library offers, hidden plug-ins included: the shown ones, type corrections
    // applied, that the driver can insert.
    QList<AudioPlugin> plugins() const;
    // plugins() without the hidden ones.
    QList<AudioPlugin> visiblePlugins() const;
    // plugins() when hidden plug-ins are listed, else visiblePlugins(); counts and the displayed
    // families start from it.
    QList<AudioPlugin> listedPlugins() const;
    // Every plug-in that is not a native device, hidden ones included, corrected, insertable.
    QList<AudioPlugin> thirdPartyPlugins() const;
    // The native devices the settings show (all of them when the catalogue has no optional
    // category), corrected; the driver is not asked.
    QList<AudioPlugin> shownNativePlugins() const;
    // Once any correction is stored, each member's typeOverride is its own correction or none.
    QList<AudioPlugin> applyingTypeOverrides(QList<AudioPlugin> plugins) const;
    QList<AudioPlugin> supportedByDriver(const QList<AudioPlugin>& plugins) const;
    // The first plug-in with that component key, corrected, whatever the settings, the hidden
    // items and the driver say.
    std::optional<AudioPlugin> plugin(const QString& componentKey) const;

    // Counts (of families, except those of native devices) and the visible/hidden split.

    // Distinct family keys.
    static int familyCount(const QList<AudioPlugin>& plugins);
    // Families that exist only among hidden plug-ins.
    int hiddenFamilyCount() const;
    // Native devices outside the optional categories, counted on scannedPlugins().
    int nativePluginCount() const;
    int nativePluginCount(const QString& categoryID) const;
    int favoriteFamilyCount() const;
    // Families of listedPlugins() filed in the group or its descendants.
    int familyCountInGroup(const FavoriteGroup& group) const;
    // The same for several groups at once, by group id, reading the listed plug-ins once.
    QHash<QUuid, int> familyCountsInGroups(const QList<FavoriteGroup>& groups) const;
    // Types in declaration order, each with members; limited to the selected manufacturer.
    QList<TypeEntry> typeEntries() const;
    // By name in the localized standard order; limited to the selected type.
    QList<ManufacturerEntry> manufacturerEntries() const;
    // Exact manufacturer name -> its members, in list order.
    static QHash<QString, QList<AudioPlugin>> groupedByManufacturer(const QList<AudioPlugin>& plugins);
    // A hidden member whose family still has a visible one stays visible. Kept for the last lists
    // asked until the hidden items or the lists change; main thread only.
    VisualScope visualScope(const QList<AudioPlugin>& plugins) const;
    // "3 plugins masqués non concernés", counting families; none for an empty list.
    static std::optional<QString> hiddenExcludedText(const QList<AudioPlugin>& hidden);

    // Filters and search of the library window; the quick-search panel reuses the search.

    // The text split at every space " ", empty pieces dropped; tabs and line breaks stay inside.
    static QStringList searchTerms(const QString& text);
    // Which member a family prefers for the format words (only where the DAW lists plug-ins of
    // its own) and channel words among the terms; empty when there is no term. It chooses a
    // family's preferred member and never removes a family.
    static PluginFamily::Predicate searchFilters(const QStringList& terms);
    // Name, manufacturer, type label, source manufacturer, channel label and "VST3"/"VST2",
    // joined by single spaces.
    static QString searchableText(const AudioPlugin& plugin);
    // Every term is contained in the searchable text (followed by `extra`), ignoring case and
    // diacritics; true without terms.
    static bool matchesSearchTerms(const AudioPlugin& plugin, const QStringList& terms, const QString& extra = {});
    // The families of listedPlugins() with at least one member passing the favourites, group,
    // type, manufacturer and search filters, in family order or in the favourites order of
    // favoriteOrderScope().
    QList<PluginFamily> displayedFamilies() const;
    // "Effet · Acme · recherche « delay »", and the filters as they are now (the favourites read
    // at each test); none without any filter or search.
    std::optional<CaptureFilter> filterCaption() const;
    // The quick search: the families of visiblePlugins() with a member that the favourites (when
    // `favoritesOnly`) and `keys` (when given) admit and whose searchable text, followed by the
    // texts `foldedExtraTexts` holds under its component key, contains every term; in family
    // order. The extra texts are folded as TextFolding::fold does.
    QList<PluginFamily> searchedFamilies(const QStringList& terms, bool favoritesOnly,
                                         std::optional<QSet<QString>> keys,
                                         const QHash<QString, QString>& foldedExtraTexts) const;
    // Type, manufacturer or search text set (a text of spaces counts).
    bool hasActiveFilters() const;
    // Any filter set, favourites and group included, even a group that no longer exists.
    bool hasAnyActiveFilter() const;
    // The selected group when it exists, else the favourites when they are the filter.
    std::optional<FavoriteOrderScope> favoriteOrderScope() const;

private:
    // What the displayed families read of each record of scannedPlugins() that depends on the
    // record alone, made again at the first read after the list or the locale changed, so a
    // keystroke folds only its terms and an empty search collates nothing. A rebuild makes it
    // on its worker and hands it over with the list.
    struct SearchIndex;
    const SearchIndex& searchIndex() const;
    // With the ranks of the names made beforehand, when they are of the current locale.
    static std::shared_ptr<const SearchIndex> makeSearchIndex(const QList<AudioPlugin>& plugins,
                                                              const NameRanks* ranks = nullptr);
    // `made` when it is the index of `plugins`, else a new one.
    static std::shared_ptr<const SearchIndex> searchIndexOf(const QList<AudioPlugin>& plugins, const NameRanks& ranks,
                                                            std::shared_ptr<const SearchIndex> made);
    // Keeps an index made elsewhere when it is the one of scannedPlugins().
    void adoptSearchIndex(std::shared_ptr<const SearchIndex> index);
    // Lets go of what was made for a previous list now rather than at the next read.
    void releaseStaleReads();
    // The filters of the displayed families besides the search.
    struct MemberRules;
    // The families of the listed plug-ins with a member that the filters keep, in family order.
    QList<PluginFamily> displayGroups(const MemberRules& rules, const QStringList& terms) const;
    // The member test of the displayed families and of the capture filter.
    static PluginFamily::Predicate memberFilter(MemberRules rules, QStringList terms);
    mutable std::shared_ptr<const SearchIndex> searchIndex_;
    // displayedFamilies() without search terms, dropped at every change apart from the search's;
    // each read checks it against what changes unannounced: the driver, its answers, the locale.
    struct UnsearchedFamilies;
    mutable std::shared_ptr<const UnsearchedFamilies> unsearched_;

signals:
    // Once per operation that changed a field, and once per change of a store the lists read.
    void changed();
    // Just before changed(), unless the operation changed the search text and nothing else:
    // for readers whose results do not depend on the search.
    void changedApartFromSearch();

private:
    // Gathers the notifications of one operation into a single changed() at its end.
    class ChangeScope {
    public:
        explicit ChangeScope(PluginLibrary& library) : library_(library) { ++library_.changeDepth_; }
        ~ChangeScope();
        ChangeScope(const ChangeScope&) = delete;
        ChangeScope& operator=(const ChangeScope&) = delete;

    private:
        PluginLibrary& library_;
    };

    template <typename T> void assign(T& field, const T& value) {
        Q_ASSERT(platform::MainThread::isCurrent());
        if (field == value)
            return;
        field = value;
        noteChange();
    }
    // A change of anything but the search text.
    void noteChange();
    // Emits the signals now, or at the end of the outermost scope.
    void notify();
    void writeOptionalCategoryChoices();

    bool isShown(const AudioPlugin& plugin, const QList<NativeOptionalCategory>& categories) const;
    // The lists and per-record facts the reads share, checked against their inputs at each read.
    struct ReadCache;
    ReadCache& reads() const;
    const QList<AudioPlugin>& offeredPlugins(ReadCache& reads) const;
    // By record of offeredPlugins(): whether a hidden item hides it.
    const std::vector<bool>& hiddenFlags(ReadCache& reads) const;
    // Drops what was made for other hidden items than the store's.
    void checkHiddenItems(ReadCache& reads) const;
    mutable std::shared_ptr<ReadCache> readCache_;
    // By record of scannedPlugins(): its text in `texts` (by component key), or null.
    const std::vector<const QString*>& extraTextsOf(ReadCache& reads, const QHash<QString, QString>& texts) const;
    // listedPlugins() with its keys.
    std::pair<QList<AudioPlugin>, std::shared_ptr<const PluginListKeys>> listedWithKeys() const;

    platform::UserDefaults& defaults_;
    HiddenItemsStore& hiddenItems_;
    PluginTypeOverrideStore& typeOverrides_;
    FavoritesStore& favorites_;
    FavoriteGroupsStore& groups_;

    QList<AudioPlugin> scannedPlugins_;
    QList<AudioPlugin> auPlugins_;
    QList<AudioPlugin> externalPlugins_;
    bool isRefreshingExternal_ = false;
    bool showNativePlugins_;
    QMap<QString, bool> optionalCategoryChoices_;
    bool isScanning_ = false;
    std::optional<QDateTime> lastScan_;
    QString searchText_;
    std::optional<PluginType> selectedType_;
    std::optional<QString> selectedManufacturer_;
    bool favoritesOnly_ = false;
    std::optional<QUuid> selectedGroupID_;
    bool showChains_ = false;
    bool showHidden_;

    struct Refreshed;
    struct Rebuilt;
    void applyRebuilt(Rebuilt rebuilt, bool logLines);
    quint64 rebuildGeneration_ = 0;
    // The names the last rebuild ranked: the next one collates only the names it adds, and frees
    // these on its worker (none meanwhile).
    std::shared_ptr<const NameRanks> ranks_;
    std::vector<std::function<void()>> rebuildWaiters_;
    // The steps of a scan after the disk scan, on the main thread.
    struct ScannedAudioUnits;
    void applyScannedAudioUnits(ScannedAudioUnits found, std::function<void()> done);
    void finishScan(std::function<void()> done);
    void applyRefresh(bool announce, platform::WorkOutcome<Refreshed> outcome, std::function<void()> done);
    // Whether a read of the DAW's cached list succeeded; a failure is written to the journal.
    bool keepCachedPlugins(const platform::WorkOutcome<QList<AudioPlugin>>& cached);
    // The shared instances are reached only when first needed.
    FormatLinkStore& formatLinks() const;
    UADProfileFollower& uadAuthorizations() const;
    Journal& journal() const;
    ToastController& toasts() const;

    platform::MainQueue& queue_;
    platform::Clock& clock_;
    std::function<std::vector<AudioPlugin>()> scanAudioUnits_;
    decltype(Collaborators::formatMatch) formatMatch_;
    FormatLinkStore* formatLinks_;
    UADProfileFollower* uadAuthorizations_;
    Journal* journal_;
    ToastController* toasts_;
    std::optional<FormatMatchReport> formatReport_;
    ManufacturerGroups manufacturerGroups_;

    int changeDepth_ = 0;
    bool changePending_ = false;
    bool changePendingApartFromSearch_ = false;
};

} // namespace orvane
