#pragma once
// The library window's plug-in screen: the header row, the families in the layout the
// "layoutMode" setting names (cards, table, cover flow, rack), or the empty state when none is listed,
// and the insertion status bar at the bottom. Refreshed once per turn of the event loop after
// any change of the library, the favourites' sort mode or the hidden items.

#include "OrvaneCore/library/CaptureFilter.h"
#include "OrvaneCore/model/PluginFamily.h"
#include "OrvaneCore/shell/LibraryLayout.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;

namespace orvane {

class CoverFlowView;
class FamilyTableView;
class FavoriteGroupsStore;
class FavoritesStore;
class InsertionCenter;
class LibraryEmptyStateView;
class LibraryHeaderView;
class PluginCardGrid;
class PluginLibrary;
class RackStudioView;
class UnsizedPage;
class VisualCaptureService;

class LibraryScreen : public QWidget {
    Q_OBJECT

public:
    // A null member or an unset function stands for the shared instance.
    struct Collaborators {
        FavoritesStore* favorites = nullptr;
        FavoriteGroupsStore* groups = nullptr;
        VisualCaptureService* capture = nullptr;
        platform::UserDefaults* defaults = nullptr;
        std::function<void(std::optional<CaptureFilter>)> showCaptureProgress{};
    };

    LibraryScreen(PluginLibrary& library, InsertionCenter& insertion, const Collaborators& collaborators,
                  QWidget* parent = nullptr);

    // Reads the library, the settings and the stores now.
    void refresh();

    LibraryHeaderView& header() const { return *header_; }
    PluginCardGrid& grid() const { return *grid_; }
    FamilyTableView& table() const { return *table_; }
    CoverFlowView& coverFlow() const { return *coverFlow_; }
    RackStudioView& rack() const { return *rack_; }
    LibraryEmptyStateView& emptyState() const { return *empty_; }
    // What the screen shows in place of the families: the empty state, or the page under it.
    QWidget* currentPage() const;
    // "Analyse des plugins…" while the first scan runs with nothing listed; empty otherwise.
    QString scanMessage() const;

private:
    // The library's families changed: they are read again at the next refresh.
    void noteFamiliesChanged();
    void scheduleRefresh();

    PluginLibrary& library_;
    FavoritesStore& favorites_;
    platform::UserDefaults& defaults_;
    LibraryHeaderView* header_;
    QStackedWidget* pages_;
    PluginCardGrid* grid_;
    FamilyTableView* table_;
    CoverFlowView* coverFlow_;
    RackStudioView* rack_;
    LibraryEmptyStateView* empty_;
    UnsizedPage* emptyPage_;
    QWidget* scanning_;
    QLabel* scanCaption_;
    bool refreshPending_ = false;
    // The families last read; a change of layout, card width or touch mode shows them again
    // without asking the library.
    std::optional<QList<PluginFamily>> families_;
};

} // namespace orvane
