/*
 * Builds the sidebar's rows, counts and context menus when asked, from the library, its stores and
 * the current driver. Signals from the library and the stores reach noteChange(), which empties
 * the cached counts and emits changed(), so the next read computes afresh. Clicks travel the other
 * way: rows and menu items carry closures that write to the library or a store. Drops arrive as
 * strings, which are sorted into group ids and plug-in keys before the stores are changed. Methods
 * share the cache in counts_ and the highlighted zone in dropTarget_; the highlight is laid over
 * the cached group lines, not stored in them.
 */
#include "OrvaneCore/cards/SidebarModel.h"

#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/cards/PluginTypeColor.h"
#include "OrvaneCore/cards/SystemColors.h"
#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/favorites/GroupDragPayload.h"
#include "OrvaneCore/favorites/PluginChainStore.h"
#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/library/PluginListKeys.h"
#include "OrvaneCore/matching/FormatLinkStore.h"
#include "OrvaneCore/matching/FormatMatcher.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/DAWVisualCapture.h"
#include "OrvaneCore/model/Journal.h"
#include "OrvaneCore/model/NativePluginCatalog.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/uad/UADAuthorizationStore.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "family/French.h"
#include "platform/MainQueue.h"
#include "platform/OrShared.h"
#include "platform/text/LocalizedCollator.h"
#include "platform/text/UUIDText.h"

#include <QSet>
#include <algorithm>
#include <vector>

namespace orvane {

using platform::MenuItem;

SidebarModel::SidebarModel(PluginLibrary& library, QObject* parent) : SidebarModel(library, Collaborators{}, parent) {}

// Without a hidden-items store of its own, the model takes the library's, so that the rows and the
// library's visible lists agree on what is hidden. The collaborators are kept whole in callbacks_
// because the menus later copy the window, capture, alias and clearing callbacks out of them.
SidebarModel::SidebarModel(PluginLibrary& library, Collaborators collaborators, QObject* parent)
    : QObject(parent), library_(library), hidden_(collaborators.hidden ? *collaborators.hidden : library.hiddenItems()),
      groups_(platform::orShared(collaborators.groups)), favorites_(platform::orShared(collaborators.favorites)),
      chains_(platform::orShared(collaborators.chains)), capture_(platform::orShared(collaborators.capture)),
      thumbnails_(platform::orShared(collaborators.thumbnails)),
      formatLinks_(platform::orShared(collaborators.formatLinks)), journal_(platform::orShared(collaborators.journal)),
      queue_(platform::orShared(collaborators.queue)), callbacks_(std::move(collaborators)) {
    // The sidebar reads no search.
    connect(&library_, &PluginLibrary::changedApartFromSearch, this, &SidebarModel::noteChange);
    connect(&hidden_, &HiddenItemsStore::changed, this, &SidebarModel::noteChange);
    connect(&groups_, &FavoriteGroupsStore::groupsChanged, this, &SidebarModel::noteChange);
    // Expansion counts as a change of content here: the cached group lines leave out the children
    // of a collapsed group, so they must be built again when one opens or closes.
    connect(&groups_, &FavoriteGroupsStore::expandedIDsChanged, this, &SidebarModel::noteChange);
    connect(&favorites_, &FavoritesStore::keysChanged, this, &SidebarModel::noteChange);
    connect(&chains_, &PluginChainStore::chainsChanged, this, &SidebarModel::noteChange);
    // The capture and picture signals feed the menus: a running capture disables the capture and
    // clearing items, while the fallback keys and the existing pictures enter the visual
    // statistics.
    connect(&capture_, &VisualCaptureService::isRunningChanged, this, &SidebarModel::noteChange);
    connect(&capture_, &VisualCaptureService::dawFallbackKeysChanged, this, &SidebarModel::noteChange);
    connect(&thumbnails_, &ThumbnailStore::existingChanged, this, &SidebarModel::noteChange);
}

// The cache is emptied before the signal goes out, because a listener may read the rows from
// inside its slot and would otherwise get the old counts. Group lines are cached with their
// selection, so a changed filter has to come through here too.
void SidebarModel::noteChange() {
    counts_ = {};
    emit changed();
}

// Hands out the cache after checking that it still fits the current driver and locale. Callers
// fill the optional they need on first use and reuse it until the next reset. Go through this
// method rather than counts_, since a driver or locale change is noticed here, by comparison, and
// not through a signal.
SidebarModel::Counts& SidebarModel::counts() const {
    // The keys of native devices and the order of names follow the driver and the locale.
    std::shared_ptr<DAWDriver> driver = Orvane::driver();
    const QLocale locale = platform::LocalizedCollator::current().locale();
    // After noteChange() the stored driver is null, so the comparison with a real driver fails and
    // an empty cache is stamped with the current pair. The optionals start unset, which is what
    // makes each count be computed again.
    if (counts_.driver != driver || counts_.locale != locale)
        counts_ = {.driver = std::move(driver), .locale = locale};
    return counts_;
}

// Rows

FilterRow SidebarModel::allPluginsRow() const {
    // The closure holds the library's address and not the model's, so a row can be used after the
    // model is gone, but not after the library. The other rows do the same.
    PluginLibrary* library = &library_;
    // This row is selected when none of the four filters is set and the chains page is closed. Its
    // action clears the same four, so a filter added to the library belongs in both places.
    const bool noFilter = !library_.selectedType() && !library_.selectedManufacturer() && !library_.favoritesOnly() &&
                          !library_.selectedGroupID();
    return {.title = QStringLiteral("Tous les plugins"),
            .symbol = QStringLiteral("square.grid.2x2"),
            .tint = SystemColors::accent(),
            .count = allPluginsCount(),
            .isSelected = !library_.showChains() && noFilter,
            .action = [library] {
                library->setSelectedType(std::nullopt);
                library->setSelectedManufacturer(std::nullopt);
                library->setFavoritesOnly(false);
                library->setSelectedGroupID(std::nullopt);
            }};
}

FilterRow SidebarModel::favoritesRow() const {
    PluginLibrary* library = &library_;
    return {.title = QStringLiteral("Favoris"),
            .symbol = library_.favoritesOnly() ? QStringLiteral("star.fill") : QStringLiteral("star"),
            .tint = SystemColors::yellow(),
            .count = favoritesCount(),
            .isSelected = !library_.showChains() && library_.favoritesOnly(),
            .isDropTarget = dropTarget_ == favoritesDropZone,
            .action = [library] { library->setFavoritesOnly(!library->favoritesOnly()); }};
}

FilterRow SidebarModel::chainsRow() const {
    PluginLibrary* library = &library_;
    return {.title = QString::fromUtf8("Chaînes d'effets"),
            .symbol = QStringLiteral("link"),
            .tint = QColor::fromRgbF(0.62f, 0.48f, 1.0f),
            .count = int(chains_.chains().size()),
            .isSelected = library_.showChains(),
            .action = [library] { library->setShowChains(true); }};
}

// The entries and their counts are cached, while selection and hidden state are read on every
// call. Clicking the selected type clears the filter; clicking another replaces it.
QList<std::pair<PluginType, FilterRow>> SidebarModel::typeRows() const {
    PluginLibrary* library = &library_;
    QList<std::pair<PluginType, FilterRow>> rows;
    Counts& counts = this->counts();
    if (!counts.types)
        counts.types = library_.typeEntries();
    for (const auto& [type, count] : *counts.types) {
        rows.append({type,
                     {.title = type.label(),
                      .symbol = type.symbolName(),
                      .tint = PluginTypeColor::of(type),
                      .count = count,
                      .isSelected = !library_.showChains() && library_.selectedType() == type,
                      .isHidden = hidden_.isTypeHidden(type),
                      .action = [library, type] {
                          library->setSelectedType(library->selectedType() == type ? std::nullopt
                                                                                   : std::optional(type));
                      }}});
    }
    return rows;
}

// Takes an entry as filteredManufacturers() returns it. The name doubles as the filter value and
// the key of the hidden state, so it must be passed on unchanged. As with types, a second click on
// the selected maker clears the filter.
FilterRow SidebarModel::manufacturerRow(const PluginLibrary::ManufacturerEntry& entry) const {
    PluginLibrary* library = &library_;
    const QString name = entry.first;
    return {.title = name,
            .tint = SystemColors::accent(),
            .count = entry.second,
            .isSelected = !library_.showChains() && library_.selectedManufacturer() == name,
            .isHidden = hidden_.isManufacturerHidden(name),
            .action = [library, name] {
                library->setSelectedManufacturer(library->selectedManufacturer() == name ? std::nullopt
                                                                                         : std::optional(name));
            }};
}

// Counts families rather than single plug-ins, over the full list when hidden items are shown and
// over the visible list otherwise.
int SidebarModel::allPluginsCount() const {
    Counts& counts = this->counts();
    if (!counts.allPlugins)
        counts.allPlugins =
            PluginLibrary::familyCount(library_.showHidden() ? library_.plugins() : library_.visiblePlugins());
    return *counts.allPlugins;
}

int SidebarModel::favoritesCount() const {
    Counts& counts = this->counts();
    if (!counts.favorites)
        counts.favorites = library_.favoriteFamilyCount();
    return *counts.favorites;
}

QList<SidebarModel::GroupLine> SidebarModel::groupLines() const {
    Counts& counts = this->counts();
    if (!counts.groupLines)
        counts.groupLines = makeGroupLines();
    QList<GroupLine> lines = *counts.groupLines;
    // The highlight is set on a copy. enterDropZone() and leaveDropZone() emit changed() without
    // emptying the cache, so a highlight written into the cached lines would stay there after the
    // drag had left. The list is implicitly shared and detaches here, which leaves the cached one
    // as it was.
    if (dropTarget_) {
        for (GroupLine& line : lines)
            line.row.isDropTarget = dropTarget_ == groupDropZone(line.group.id);
    }
    return lines;
}

// Lists the groups depth first, with a parent just before its children and nothing below a
// collapsed group. With A expanded and holding B, next to a top-level C, the lines are A at depth
// 0, B at depth 1 and C at depth 0. The rows are filled in afterwards, once it is known which
// groups are shown.
QList<SidebarModel::GroupLine> SidebarModel::makeGroupLines() const {
    QList<GroupLine> lines;
    QSet<QUuid> seen;
    const std::function<void(const std::optional<QUuid>&, int)> walk = [&](const std::optional<QUuid>& parent,
                                                                           int depth) {
        for (const FavoriteGroup& group : groups_.children(parent)) {
            // A group is listed once, at the first place the walk meets it. This also ends the
            // recursion if parent links ever form a loop, and keeps ids unique among the lines.
            if (seen.contains(group.id))
                continue;
            seen.insert(group.id);
            lines.append({.group = group,
                          .depth = depth,
                          .hasChildren = groups_.hasChildren(group.id),
                          .isExpanded = groups_.isExpanded(group.id)});
            if (lines.last().hasChildren && lines.last().isExpanded)
                walk(group.id, depth + 1);
        }
    };
    walk(std::nullopt, 0);

    QList<FavoriteGroup> shown;
    for (const GroupLine& line : lines)
        shown.append(line.group);
    // One request covers all the shown groups, instead of one per line. A group missing from the
    // answer gets a count of 0 through value().
    const QHash<QUuid, int> counts = library_.familyCountsInGroups(shown);
    PluginLibrary* library = &library_;
    for (GroupLine& line : lines) {
        const QUuid id = line.group.id;
        const bool isSelected = !library_.showChains() && library_.selectedGroupID() == id;
        line.row = {.title = line.group.name,
                    .symbol = isSelected ? QStringLiteral("folder.fill") : QStringLiteral("folder"),
                    .tint = SystemColors::yellow(),
                    .count = counts.value(id),
                    .isSelected = isSelected,
                    .action = [library, id, isSelected] {
                        // Unlike the type and maker rows, this toggle uses the selection seen when
                        // the line was built. That holds because a change in the library empties
                        // the cache and the lines are made again.
                        library->setSelectedGroupID(isSelected ? std::nullopt : std::optional(id));
                    }};
    }
    return lines;
}

void SidebarModel::toggleExpanded(const QUuid& groupID) {
    // Nothing is emitted here: the store's expandedIDsChanged signal leads back to noteChange(),
    // which drops the old lines.
    groups_.setExpanded(!groups_.isExpanded(groupID), groupID);
}

// Sources

bool SidebarModel::hasSources() const {
    return Orvane::driver()->nativeCatalog() != nullptr;
}

// The first switch stands for the native plug-ins as a whole and leaves categoryID empty; the ones
// after it carry the id of an optional category. A driver without a native catalog gives an empty
// list, in line with hasSources().
QList<SidebarModel::SourceSwitch> SidebarModel::sourceSwitches() const {
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    const std::shared_ptr<NativePluginCatalog> catalog = driver->nativeCatalog();
    if (!catalog)
        return {};
    QList<SourceSwitch> switches = {{.symbol = catalog->symbolName(),
                                     .title = QStringLiteral("Plugins ") + French::de(driver->displayName()),
                                     .count = library_.nativePluginCount(),
                                     .isOn = library_.showNativePlugins(),
                                     .help = catalog->examples() + QString::fromUtf8(" (intégrés à ") +
                                             driver->displayName() + QStringLiteral(", hors dossier Components)")}};
    for (const NativeOptionalCategory& category : catalog->optionalCategories()) {
        switches.append({.categoryID = category.id,
                         .symbol = category.symbolName,
                         .title = category.title,
                         .count = library_.nativePluginCount(category.id),
                         .isOn = library_.optionalCategoryChoices().value(category.id, category.shownByDefault),
                         .help = category.help});
    }
    return switches;
}

void SidebarModel::setSource(const QString& categoryID, bool on) {
    // The empty id is how sourceSwitches() marks the main switch, so an optional category must
    // have an id that is not empty.
    if (categoryID.isEmpty())
        library_.setShowNativePlugins(on);
    else
        library_.setOptionalCategory(categoryID, on);
}

// Manufacturers

SidebarModel::PluginLists SidebarModel::pluginLists() const {
    // Both sources are split into visible and hidden parts first, then joined part by part with
    // the natives in front. The statistics and the manufacturer menu rely on the two parts staying
    // separate.
    PluginLists natives = library_.visualScope(library_.shownNativePlugins());
    PluginLists others = library_.visualScope(library_.thirdPartyPlugins());
    // Without natives the other lists are shared, not copied.
    const auto joined = [](QList<AudioPlugin>& first, QList<AudioPlugin>& second) {
        if (first.isEmpty())
            return std::move(second);
        first.append(std::move(second));
        return std::move(first);
    };
    return {joined(natives.visible, others.visible), joined(natives.hidden, others.hidden)};
}

// Works in three steps: collect the keys of hidden plug-ins, walk the visible ones once to find
// picture owners and capture candidates, then turn both into figures per maker. A maker with no
// owned picture and no candidate has no entry, so callers should read with value(), which then
// gives default statistics.
QHash<QString, SidebarVisualStats> SidebarModel::visualStatsByManufacturer(const QList<AudioPlugin>& visible,
                                                                           const QList<AudioPlugin>& hidden) const {
    const QSet<QString>& existing = thumbnails_.existing();
    const QSet<QString>& fallback = capture_.dawFallbackKeys();
    // The library's lists come with their keys; other lists make them here.
    const auto keysOf = [](const QList<AudioPlugin>& plugins) {
        const std::shared_ptr<const PluginListKeys> known = PluginListKeys::known(plugins);
        // The closure keeps its own shared copy of the list and of the known keys, so both live as
        // long as it does. Keys are looked up by position, which requires them to be in the same
        // order as the plug-ins.
        return [plugins, known](qsizetype index) {
            return known ? known->componentKeys().at(index) : plugins.at(index).componentKey();
        };
    };
    const auto hiddenKey = keysOf(hidden);
    // A picture that a hidden plug-in also uses is left out of the visible makers' picture count,
    // whoever the maker is.
    QSet<QString> hiddenKeys;
    hiddenKeys.reserve(hidden.size());
    for (qsizetype index = 0; index < hidden.size(); ++index)
        hiddenKeys.insert(hiddenKey(index));

    // The one manufacturer of each key with a picture; empty once two names share it.
    QHash<QString, QString> owners;
    // An entry needs both an existing picture and a visible plug-in, so the smaller of the two
    // sizes is enough room.
    owners.reserve(std::min(existing.size(), visible.size()));
    // Each maker's candidates, counted first, then copied in one pass over `visible` into lists
    // of their final size.
    struct Candidates {
        QString maker;
        qsizetype count = 0;
        int missing = 0;
        QList<AudioPlugin> plugins{};
    };
    std::vector<Candidates> candidates;
    QHash<QString, int> makerNumbers;
    // Runs parallel to `visible`: the candidate number of the plug-in's maker, or -1 for a plug-in
    // that is no candidate. It lets the later copying pass skip the tests and the hash lookups.
    std::vector<int> candidateMakers(std::size_t(visible.size()), -1);
    const auto visibleKey = keysOf(visible);
    for (qsizetype index = 0; index < visible.size(); ++index) {
        const AudioPlugin& plugin = visible[index];
        const QString key = visibleKey(index);
        const bool hasPicture = existing.contains(key);
        // If makers A and B both have a plug-in with key K, A is stored first and B then empties
        // the entry. It stays empty from then on, since another A differs from the empty name as
        // well, and the picture counts for neither.
        if (hasPicture && !hiddenKeys.contains(key)) {
            auto owner = owners.find(key);
            if (owner == owners.end())
                owners.insert(key, plugin.manufacturer);
            else if (*owner != plugin.manufacturer)
                owner->clear();
        }
        // Native devices stop here: their pictures count toward the maker's visuals above, but
        // they are not counted as missing and do not become candidates.
        if (plugin.isNativeDAWPlugin)
            continue;
        // An override key decides alone when there is one, even if a picture exists under the
        // component key. A Waves shell is not reported as missing a picture.
        const bool lacksPicture =
            !(plugin.visualKeyOverride ? existing.contains(*plugin.visualKeyOverride) : hasPicture) &&
            !plugin.isWavesShell();
        // Three cases make a candidate: a format other than AU without an override, a missing
        // picture, or a key in the driver's fallback set. Take a maker with an AU that has its
        // picture, an AU without one and a VST3 with one, with no overrides, shells or fallback
        // keys: the first is passed over, so count is 2 and missing is 1.
        if ((plugin.format != PluginFormat::au && !plugin.visualKeyOverride) || lacksPicture ||
            fallback.contains(key)) {
            auto number = makerNumbers.constFind(plugin.manufacturer);
            if (number == makerNumbers.cend()) {
                // The number is the maker's index in `candidates`, taken just before the new
                // element is pushed, so the two must stay together.
                number = makerNumbers.insert(plugin.manufacturer, int(candidates.size()));
                candidates.push_back({.maker = plugin.manufacturer});
            }
            // The reference is taken after the push_back, which may move the elements and would
            // leave an earlier one dangling.
            Candidates& own = candidates[std::size_t(*number)];
            ++own.count;
            own.missing += lacksPicture;
            candidateMakers[std::size_t(index)] = *number;
        }
    }

    QHash<QString, SidebarVisualStats> stats;
    for (auto owner = owners.cbegin(); owner != owners.cend(); ++owner) {
        // An empty owner marks a shared picture, or a maker without a name, and is not counted.
        if (!owner->isEmpty())
            ++stats[*owner].visuals;
    }
    const std::shared_ptr<DAWVisualCapture> dawCapture = Orvane::driver()->visualCapture();
    // The lists serve only the driver's capture check, so without that capture the plug-ins are
    // not copied at all. The exact reserve spares the lists from growing as they are filled in the
    // order of `visible`.
    if (dawCapture) {
        for (Candidates& own : candidates)
            own.plugins.reserve(own.count);
        for (qsizetype index = 0; index < visible.size(); ++index) {
            if (const int number = candidateMakers[std::size_t(index)]; number >= 0)
                candidates[std::size_t(number)].plugins.append(visible[index]);
        }
    }
    for (const Candidates& own : candidates) {
        SidebarVisualStats& entry = stats[own.maker];
        entry.missing = own.missing;
        // The driver has the last word on which candidates it can load, so this figure can differ
        // from `missing` in either direction: a candidate may have a picture already, or be of a
        // kind the driver does not take.
        entry.viaDAW = dawCapture ? int(dawCapture->capturablePlugins({}, own.plugins, true).size()) : 0;
    }
    return stats;
}

// The full list is cached and the query is applied to a copy, so typing in the filter field does
// not ask the library again and does not narrow the cache. An empty query returns the whole list.
QList<PluginLibrary::ManufacturerEntry> SidebarModel::filteredManufacturers(const QString& query) const {
    Counts& counts = this->counts();
    if (!counts.manufacturers)
        counts.manufacturers = library_.manufacturerEntries();
    QList<PluginLibrary::ManufacturerEntry> entries = *counts.manufacturers;
    if (query.isEmpty())
        return entries;
    entries.removeIf([&](const PluginLibrary::ManufacturerEntry& entry) {
        return !platform::LocalizedCollator::contains(entry.first, query);
    });
    return entries;
}

bool SidebarModel::isNativeManufacturer(const QString& name) const {
    const std::shared_ptr<NativePluginCatalog> catalog = Orvane::driver()->nativeCatalog();
    // Without a native catalog no name is native, and the manufacturer menu then takes its
    // ordinary capture branch.
    return catalog && catalog->manufacturer() == name;
}

// Computes the lists and the statistics of every maker to build a single menu. A caller that
// already holds them should use the other overload.
QList<MenuItem> SidebarModel::manufacturerMenu(const QString& name) const {
    const PluginLists lists = pluginLists();
    return manufacturerMenu(name, visualStatsByManufacturer(lists.visible, lists.hidden).value(name), lists.visible,
                            lists.hidden);
}

// The lists and statistics must come from the same moment, as pluginLists() and
// visualStatsByManufacturer() give them, or the figures in the titles will not fit what the
// actions receive. Titles, figures and enabled states are fixed when the menu is built. The
// actions capture copies and store addresses, not the model.
QList<MenuItem> SidebarModel::manufacturerMenu(const QString& name, const SidebarVisualStats& stats,
                                               const QList<AudioPlugin>& visible,
                                               const QList<AudioPlugin>& hidden) const {
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    const std::shared_ptr<DAWVisualCapture> dawCapture = driver->visualCapture();
    const QString dawName = driver->displayName();
    const QString ofName = French::de(name);
    const bool running = capture_.isRunning();
    const auto bearsName = [&](const AudioPlugin& plugin) { return plugin.manufacturer == name; };
    QList<AudioPlugin> own;
    std::copy_if(visible.cbegin(), visible.cend(), std::back_inserter(own), bearsName);
    QList<AudioPlugin> ownHidden;
    std::copy_if(hidden.cbegin(), hidden.cend(), std::back_inserter(ownHidden), bearsName);
    // When hidden plug-ins of this maker are left out, the note says so. It goes along with the
    // batch requests and is shown again as the last line of the menu.
    const std::optional<QString> note = PluginLibrary::hiddenExcludedText(ownHidden);
    HiddenItemsStore* store = &hidden_;
    PluginLibrary* library = &library_;
    Journal* journal = &journal_;
    FormatLinkStore* links = &formatLinks_;

    QList<MenuItem> items;
    if (hidden_.isManufacturerHidden(name)) {
        items.append(MenuItem::button(QStringLiteral("Réafficher tous les plugins ") + ofName,
                                      [store, name] { store->setManufacturer(false, name); }));
    } else {
        items.append(MenuItem::button(QStringLiteral("Masquer tous les plugins ") + ofName,
                                      [store, name] { store->setManufacturer(true, name); }));
    }
    if (UADAuthorizationStore::isUADManufacturer(name)) {
        // The callback is copied into the action and may be unset, in which case the item does
        // nothing. The capture and alias items follow the same pattern.
        items.append(MenuItem::button(QString::fromUtf8("Masquer les plugins UAD non autorisés…"),
                                      [open = callbacks_.openWindow] {
                                          if (open)
                                              open(uadWindowID);
                                      }));
        MenuItem reshow =
            MenuItem::button(QString::fromUtf8("Réafficher les plugins masqués par le profil UAD"), [store, journal] {
                store->clearUADProfile();
                journal->log(LogLevel::info,
                             QString::fromUtf8("Profil UAD — plugins masqués par le profil réaffichés (les plugins "
                                               "masqués à la main restent masqués)."));
            });
        // Offered for each UAD maker but enabled only while the profile hides something.
        reshow.enabled = !hidden_.uadProfilePlugins().isEmpty();
        items.append(reshow);
    }
    items.append(MenuItem::separator());

    if (isNativeManufacturer(name)) {
        // Native plug-ins go in the first argument and others in the second. The count and the
        // request below pass the same arguments, so the number in the title describes the batch
        // that is asked for.
        const int count = dawCapture ? int(dawCapture->capturablePlugins(own, {}, false).size()) : 0;
        MenuItem native = MenuItem::button(QStringLiteral("Capturer via ") + dawName +
                                               QString::fromUtf8(" les visuels natifs… (%1)").arg(count),
                                           [dawCapture, own, note] {
                                               // This item is added even when the driver has no
                                               // visual capture, disabled with a count of 0, hence
                                               // the test. The item for other makers is created
                                               // inside a check and needs none.
                                               if (dawCapture)
                                                   dawCapture->logBatchRequest(own, {}, false, note);
                                           });
        native.enabled = count > 0 && !running;
        items.append(native);
    } else {
        MenuItem automatic =
            MenuItem::button(QStringLiteral("Capturer automatiquement les visuels ") + ofName + QString::fromUtf8("…"),
                             [capture = callbacks_.onCaptureVisuals, name] {
                                 if (capture)
                                     capture(name);
                             });
        automatic.enabled = !running;
        items.append(automatic);
        if (dawCapture) {
            MenuItem viaDAW =
                MenuItem::button(QStringLiteral("Capturer via ") + dawName + u' ' +
                                     (stats.viaDAW == 1 ? QStringLiteral("le visuel manquant")
                                                        : QStringLiteral("les visuels manquants")) +
                                     u' ' + ofName + QString::fromUtf8("… (%1)").arg(stats.viaDAW),
                                 [dawCapture, own, note] { dawCapture->logBatchRequest({}, own, true, note); });
            viaDAW.enabled = stats.viaDAW > 0 && !running;
            // The help explains the state of the item in three cases: something can be captured,
            // pictures are missing but the driver can load none of those plug-ins, or nothing is
            // missing. With viaDAW at 0 and missing at 1 the second case applies, in the singular:
            // "1 plugin sans visuel, mais il ne peut pas être chargé dans" and the driver's name.
            if (stats.viaDAW >= 1) {
                viaDAW.help = QStringLiteral("Charge un par un dans ") + dawName +
                              QString::fromUtf8(" les plugins visibles sans visuel ou en échec hors ") +
                              driver->shortName() +
                              QString::fromUtf8(". Les plugins qui ont déjà un visuel ne sont pas recapturés.");
            } else if (stats.missing != 0) {
                const bool several = stats.missing >= 2;
                viaDAW.help = QStringLiteral("%1 plugin%2 sans visuel, mais %3 être %4 dans %5 (type non pris en "
                                             "charge).")
                                  .arg(stats.missing)
                                  .arg(several ? QStringLiteral("s") : QString())
                                  .arg(several ? QStringLiteral("aucun ne peut") : QStringLiteral("il ne peut pas"))
                                  .arg(several ? QString::fromUtf8("chargés") : QString::fromUtf8("chargé"))
                                  .arg(dawName);
            } else {
                viaDAW.help = QStringLiteral("Tous les plugins de ce fabricant ont un visuel.");
            }
            items.append(viaDAW);
        }
    }

    // Grouping makers by name is offered when the driver has a plug-in source, and not for the
    // driver's own devices.
    if (driver->pluginSource() && !isNativeManufacturer(name)) {
        items.append(MenuItem::separator());
        MenuItem alias =
            MenuItem::button(QString::fromUtf8("Même fabricant que…"), [open = callbacks_.openAliasPanel, name] {
                if (open)
                    open(name);
            });
        alias.enabled = FormatMatcher::manufacturerKey(name) !=
                        FormatMatcher::manufacturerKey(FormatMatcher::unknownVST2Manufacturer);
        items.append(alias);
        if (const std::optional<ManufacturerGroup> group = library_.manufacturerGroups().group(name)) {
            QList<MenuItem> spellings;
            for (const QString& member : group->members) {
                MenuItem spelling = MenuItem::button(
                    QStringLiteral("%1 (%2)").arg(member).arg(group->counts.value(member, 0)),
                    [links, journal, library, name, member, members = group->members] {
                        // The order matters: the new display name is stored first, then a filter
                        // on the old name moves to the new one, and the rebuild comes last so that
                        // it sees both. Without the middle step the filter would keep a name that
                        // the maker is no longer listed under.
                        journal->log(LogLevel::info, links->setManufacturerDisplayName(member, members));
                        if (library->selectedManufacturer() == name)
                            library->setSelectedManufacturer(member);
                        library->rebuild(true);
                    });
                if (member == group->displayName)
                    spelling.symbol = QStringLiteral("checkmark");
                spellings.append(spelling);
            }
            items.append(MenuItem::submenu(QString::fromUtf8("Nom affiché pour ce fabricant"), spellings));
            for (const ManufacturerAlias& each : group->aliases) {
                items.append(MenuItem::button(QString::fromUtf8("Séparer %1 et %2 (%3)")
                                                  .arg(French::quoted(each.from), French::quoted(each.to),
                                                       each.isManual ? QString::fromUtf8("regroupés à la main")
                                                                     : QString::fromUtf8("alias détecté")),
                                              [links, journal, library, name, each] {
                                                  journal->log(LogLevel::info, links->removeManufacturerAlias(each));
                                                  // A split turns one listed maker into separate ones,
                                                  // so the filter is cleared rather than moved to one
                                                  // of them.
                                                  if (library->selectedManufacturer() == name)
                                                      library->setSelectedManufacturer(std::nullopt);
                                                  library->rebuild(true);
                                              }));
            }
        }
    }

    items.append(MenuItem::separator());
    // The figure counts pictures that belong to this maker alone. With five pictures of which one
    // is shared with another maker, the title shows 4. The lists captured are the complete ones,
    // not just this maker's, and the callback gets the name along with them.
    MenuItem clear = MenuItem::button(
        QStringLiteral("Effacer les visuels ") + ofName + QString::fromUtf8("… (%1)").arg(stats.visuals),
        [queue = &queue_, clearVisuals = callbacks_.clearManufacturerVisuals, name, visible, hidden] {
            // The confirmation is modal: it runs on a later turn, not inside the menu.
            queue->post([clearVisuals, name, visible, hidden] {
                if (clearVisuals)
                    clearVisuals(name, visible, hidden);
            });
        });
    clear.enabled = stats.visuals > 0 && !running;
    items.append(clear);
    if (note)
        items.append(MenuItem::text(QString::fromUtf8("Plugins visibles uniquement — ") + *note));
    return items;
}

// Other menus

QList<MenuItem> SidebarModel::favoritesMenu() const {
    // This action captures the model itself, unlike those of the other menus, so the model must
    // outlive the menu.
    return {MenuItem::button(QString::fromUtf8("Créer un groupe…"), [this] { createGroup(); })};
}

void SidebarModel::createGroup() const {
    PluginLibrary* library = &library_;
    // The first argument is the parent: none here, which makes a top-level group, whereas
    // groupMenu() passes its own id. The callback then selects the created group.
    groups_.promptNewGroup(std::nullopt, std::nullopt,
                           [library](const FavoriteGroup& group) { library->setSelectedGroupID(group.id); });
}

QList<MenuItem> SidebarModel::chainsMenu() const {
    PluginChainStore* chains = &chains_;
    PluginLibrary* library = &library_;
    return {MenuItem::button(QString::fromUtf8("Nouvelle chaîne…"), [chains, library] {
        // The new chain itself is not used: the callback simply opens the chains page, where it is
        // listed.
        chains->promptNewChain(std::nullopt, [library](const PluginChain&) { library->setShowChains(true); });
    })};
}

QList<MenuItem> SidebarModel::typeMenu(PluginType type) const {
    HiddenItemsStore* store = &hidden_;
    const bool isHidden = hidden_.isTypeHidden(type);
    const QString title =
        (isHidden ? QString::fromUtf8("Réafficher la catégorie %1") : QString::fromUtf8("Masquer la catégorie %1"))
            .arg(French::quoted(type.label()));
    // The title and the action use the same captured state, so the item does what it says even if
    // the category changes while the menu is open.
    return {MenuItem::button(title, [store, type, isHidden] { store->setType(!isHidden, type); })};
}

// The actions work from the group as it was when the menu was built: renaming gets a copy of it,
// and the others its id.
QList<MenuItem> SidebarModel::groupMenu(const FavoriteGroup& group) const {
    FavoriteGroupsStore* groups = &groups_;
    PluginLibrary* library = &library_;
    const QUuid id = group.id;
    QList<MenuItem> items = {
        MenuItem::button(QString::fromUtf8("Créer un sous-groupe…"),
                         [groups, library, id] {
                             groups->promptNewGroup(id, std::nullopt, [library](const FavoriteGroup& created) {
                                 library->setSelectedGroupID(created.id);
                             });
                         }),
        MenuItem::button(QString::fromUtf8("Renommer…"), [groups, group] { groups->promptRename(group); }),
    };
    // A group without a parent is already at the top level, so the item is left out.
    if (group.parentID)
        items.append(
            MenuItem::button(QStringLiteral("Déplacer au premier niveau"), [groups, id] { groups->move(id, {}); }));
    items.append(MenuItem::separator());
    MenuItem remove = MenuItem::button(QStringLiteral("Supprimer le groupe"), [groups, library, id] {
        // The filter is cleared before the group is deleted, so the library is not left filtering
        // by an id that no longer exists.
        if (library->selectedGroupID() == id)
            library->setSelectedGroupID(std::nullopt);
        groups->deleteGroup(id);
    });
    remove.destructive = true;
    items.append(remove);
    return items;
}

// Drag and drop

QString SidebarModel::groupPayload(const QUuid& groupID) {
    return GroupDragPayload::make(groupID);
}

// Names the drop zone of a group's row. groupLines() compares this text with dropTarget_, so views
// must pass exactly this string to enterDropZone() and leaveDropZone(). It is separate from the
// drag payload, which GroupDragPayload writes and parses.
QString SidebarModel::groupDropZone(const QUuid& groupID) {
    return platform::UUIDText::write(groupID);
}

// Text that is not a group payload is skipped without an error, since one drop may mix groups and
// plug-in keys. Order and repeats are kept.
QList<QUuid> SidebarModel::droppedGroupIDs(const QStringList& strings) {
    QList<QUuid> ids;
    for (const QString& text : strings) {
        if (const std::optional<QUuid> id = GroupDragPayload::parse(text))
            ids.append(*id);
    }
    return ids;
}

// Keeps the strings that are component keys of plug-ins in the library, in the order they were
// dropped. With K1 as the one known key, "K1", "x", "K1" gives "K1", "K1". The set is built first
// so that each string costs one lookup instead of a walk through the library.
QStringList SidebarModel::droppedPluginKeys(const QStringList& strings, const PluginLibrary& library) {
    const QList<AudioPlugin> plugins = library.plugins();
    QSet<QString> keys;
    keys.reserve(plugins.size());
    for (const AudioPlugin& plugin : plugins)
        keys.insert(plugin.componentKey());
    QStringList matched;
    for (const QString& text : strings) {
        if (keys.contains(text))
            matched.append(text);
    }
    return matched;
}

bool SidebarModel::dropOnFavorites(const QStringList& strings) {
    const QList<QUuid> ids = droppedGroupIDs(strings);
    // A group dropped on the favorites row goes to the top level, as it gets no parent.
    for (const QUuid& id : ids)
        groups_.move(id, std::nullopt);
    const QStringList keys = droppedPluginKeys(strings, library_);
    for (const QString& key : keys)
        favorites_.setFavorite(true, key);
    // The drop counts as handled as soon as one string was recognized, whether or not a move
    // succeeded. dropOnGroup() is stricter and looks at the result of the moves.
    return !keys.isEmpty() || !ids.isEmpty();
}

bool SidebarModel::dropOnGroup(const QUuid& groupID, const QStringList& strings) {
    bool handled = false;
    for (const QUuid& id : droppedGroupIDs(strings))
        handled = groups_.move(id, groupID) || handled;
    const QStringList keys = droppedPluginKeys(strings, library_);
    // A drop of groups alone must not report success through an empty list of keys, so the
    // addition is skipped and the moves decide.
    if (!keys.isEmpty()) {
        groups_.add(keys, groupID);
        handled = true;
    }
    return handled;
}

// Repeated enter events for the same zone emit nothing. The signal is sent directly and not
// through noteChange(), so hovering over rows redraws them without computing the counts again.
void SidebarModel::enterDropZone(const QString& zone) {
    if (dropTarget_ == zone)
        return;
    dropTarget_ = zone;
    emit changed();
}

void SidebarModel::leaveDropZone(const QString& zone) {
    // When the pointer goes from A to B, the enter event of B may come before the leave event of
    // A. Ignoring a zone that is no longer current keeps B highlighted.
    if (dropTarget_ != zone)
        return;
    dropTarget_.reset();
    emit changed();
}

} // namespace orvane
