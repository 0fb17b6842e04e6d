#pragma once
// What the library sidebar shows and does, without widgets: its rows and their states, the
// group tree, the native-device switches, the manufacturer list and its picture counts, every
// context menu, and the drops on the favourites and on the groups with their shared drop target.
// SidebarView (cards/ui) draws it and refreshes on changed().

#include "OrvaneCore/cards/FilterRow.h"
#include "OrvaneCore/cards/SidebarVisualStats.h"
#include "OrvaneCore/favorites/FavoriteGroup.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/PluginType.h"
#include "platform/MenuItem.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace orvane {

class FavoriteGroupsStore;
class FavoritesStore;
class FormatLinkStore;
class HiddenItemsStore;
class Journal;
class PluginChainStore;
class DAWDriver;
class ThumbnailStore;
class VisualCaptureService;

namespace platform {
class MainQueue;
}

class SidebarModel : public QObject {
    Q_OBJECT

public:
    using PluginLists = PluginLibrary::VisualScope;
    using ManufacturerAction = std::function<void(const QString& manufacturer)>;

    // A null store stands for the shared one (the hidden items: the library's own).
    struct Collaborators {
        HiddenItemsStore* hidden = nullptr;
        FavoriteGroupsStore* groups = nullptr;
        FavoritesStore* favorites = nullptr;
        PluginChainStore* chains = nullptr;
        VisualCaptureService* capture = nullptr;
        ThumbnailStore* thumbnails = nullptr;
        FormatLinkStore* formatLinks = nullptr;
        Journal* journal = nullptr;
        platform::MainQueue* queue = nullptr;
        // The main window's capture sheet for one manufacturer.
        ManufacturerAction onCaptureVisuals{};
        // Opens a window of the program by its identifier, bringing the program to the front.
        std::function<void(const QString& windowID)> openWindow{};
        // The panel that files a manufacturer's plug-ins under another one.
        ManufacturerAction openAliasPanel{};
        // Asks before moving the manufacturer's pictures to the Trash.
        std::function<void(const QString& manufacturer, const QList<AudioPlugin>& visible,
                           const QList<AudioPlugin>& hidden)>
            clearManufacturerVisuals{};
    };

    // One line of the group tree, in display order: a group below an expanded parent.
    struct GroupLine {
        FavoriteGroup group{};
        int depth = 0;
        bool hasChildren = false;
        bool isExpanded = false;
        FilterRow row{};

        // 2, 16, 30… points before the chevron.
        int leadingPadding() const { return depth * 14 + 2; }
    };

    // A switch of the "Sources" section: the native devices (no category id), then one per
    // optional category of the catalogue.
    struct SourceSwitch {
        QString categoryID{};
        QString symbol{};
        QString title{};
        int count = 0;
        bool isOn = false;
        QString help{};

        bool operator==(const SourceSwitch&) const = default;
    };

    static inline const QString favoritesDropZone = QStringLiteral("favorites");
    static inline const QString uadWindowID = QStringLiteral("uad-authorizations");

    explicit SidebarModel(PluginLibrary& library, QObject* parent = nullptr);
    SidebarModel(PluginLibrary& library, Collaborators collaborators, QObject* parent = nullptr);

    PluginLibrary& library() const { return library_; }

    // Rows.
    FilterRow allPluginsRow() const;
    FilterRow favoritesRow() const;
    FilterRow chainsRow() const;
    QList<std::pair<PluginType, FilterRow>> typeRows() const;
    FilterRow manufacturerRow(const PluginLibrary::ManufacturerEntry& entry) const;
    // Children of expanded groups only; a loop of parents in stored data ends the walk.
    QList<GroupLine> groupLines() const;
    // Clicking the chevron.
    void toggleExpanded(const QUuid& groupID);

    // Sources: only with the driver's native catalogue; empty without one.
    bool hasSources() const;
    QList<SourceSwitch> sourceSwitches() const;
    void setSource(const QString& categoryID, bool on);

    // Manufacturers.

    // Natives first, then the other plug-ins; each split by family as the library's visual scope.
    PluginLists pluginLists() const;
    QHash<QString, SidebarVisualStats> visualStatsByManufacturer(const QList<AudioPlugin>& visible,
                                                                 const QList<AudioPlugin>& hidden) const;
    // The manufacturer entries whose name contains the query as typed (not trimmed); all of them
    // for an empty query.
    QList<PluginLibrary::ManufacturerEntry> filteredManufacturers(const QString& query) const;
    QList<platform::MenuItem> manufacturerMenu(const QString& name, const SidebarVisualStats& stats,
                                               const QList<AudioPlugin>& visible,
                                               const QList<AudioPlugin>& hidden) const;
    // The same with the lists and counts as they are now.
    QList<platform::MenuItem> manufacturerMenu(const QString& name) const;

    // The other context menus.
    QList<platform::MenuItem> favoritesMenu() const;
    QList<platform::MenuItem> chainsMenu() const;
    QList<platform::MenuItem> typeMenu(PluginType type) const;
    QList<platform::MenuItem> groupMenu(const FavoriteGroup& group) const;
    // Asks for a top-level group's name; the new group becomes the filter.
    void createGroup() const;

    // Drag and drop. Payloads are plain text, one item each.

    static QString groupPayload(const QUuid& groupID);
    static QString groupDropZone(const QUuid& groupID);
    // The valid group payloads' ids, in drop order.
    static QList<QUuid> droppedGroupIDs(const QStringList& strings);
    // The strings that are component keys of the library's plug-ins, in drop order, repeats kept.
    static QStringList droppedPluginKeys(const QStringList& strings, const PluginLibrary& library);
    // Groups move to the top level, keys become favourites. Accepted when a key matched or a
    // group id read, even if no group moved.
    bool dropOnFavorites(const QStringList& strings);
    // Groups become sub-groups of the row's group, keys are filed in it. Accepted only when a
    // group moved or a key matched.
    bool dropOnGroup(const QUuid& groupID, const QStringList& strings);

    // The one drop zone under a drag, shared by every zone of the sidebar.
    const std::optional<QString>& dropTarget() const { return dropTarget_; }
    void enterDropZone(const QString& zone);
    // Clears the target only while it still names this zone.
    void leaveDropZone(const QString& zone);

signals:
    // Anything a row, a count or a menu reads changed.
    void changed();

private:
    // What the rows count, made at the first read after a change of the library or of a store the
    // model observes; a move of the drop target or a keystroke in the manufacturer field reuses it.
    struct Counts {
        std::shared_ptr<DAWDriver> driver{};
        QLocale locale{};
        std::optional<int> allPlugins{};
        std::optional<int> favorites{};
        std::optional<QList<PluginLibrary::TypeEntry>> types{};
        std::optional<QList<PluginLibrary::ManufacturerEntry>> manufacturers{};
        std::optional<QList<GroupLine>> groupLines{}; // no row marked as the drop target
    };
    // The counts, emptied first when the driver or the locale is not the one they were made with.
    Counts& counts() const;
    void noteChange();
    int allPluginsCount() const;
    int favoritesCount() const;
    QList<GroupLine> makeGroupLines() const;
    bool isNativeManufacturer(const QString& name) const;

    PluginLibrary& library_;
    HiddenItemsStore& hidden_;
    FavoriteGroupsStore& groups_;
    FavoritesStore& favorites_;
    PluginChainStore& chains_;
    VisualCaptureService& capture_;
    ThumbnailStore& thumbnails_;
    FormatLinkStore& formatLinks_;
    Journal& journal_;
    platform::MainQueue& queue_;
    Collaborators callbacks_;
    std::optional<QString> dropTarget_;
    mutable Counts counts_;
};

} // namespace orvane
