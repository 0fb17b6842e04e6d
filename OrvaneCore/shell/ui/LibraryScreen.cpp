/*
 * Puts a header above a stack of pages: four layouts of the same families, an empty state and a
 * scan progress page. Changes to the library or to the favourites' sort mode or order drop the
 * cached families and schedule one refresh for the next turn of the event loop. refresh() lists
 * the families again if need be, updates the header's count, and fills and raises the layout
 * stored in the defaults. With no family to show, it raises one of the other two pages instead.
 * The layouts and the header are handed the same stores, so they act on the same favourites and
 * groups.
 */
#include "OrvaneCore/shell/ui/LibraryScreen.h"

#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/cards/CardGridMetrics.h"
#include "OrvaneCore/cards/TouchMode.h"
#include "OrvaneCore/cards/ui/PluginCardGrid.h"
#include "OrvaneCore/cards/ui/PluginContextMenuSource.h"
#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/layouts/ui/CoverFlowView.h"
#include "OrvaneCore/layouts/ui/PluginMenuActions.h"
#include "OrvaneCore/layouts/ui/RackStudioView.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/shell/ui/FamilyTableView.h"
#include "OrvaneCore/shell/ui/LibraryEmptyStateView.h"
#include "OrvaneCore/shell/ui/LibraryHeaderView.h"
#include "OrvaneCore/shell/ui/UnsizedPage.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/Clock.h"
#include "platform/OrShared.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orvane {

// Absent collaborators fall back on the standard defaults and, through orShared, on the shared
// stores. favorites_ and defaults_ are set before the body, which hands their addresses to the
// layouts.
LibraryScreen::LibraryScreen(PluginLibrary& library, InsertionCenter& insertion, const Collaborators& collaborators,
                             QWidget* parent)
    : QWidget(parent), library_(library), favorites_(platform::orShared(collaborators.favorites)),
      defaults_(collaborators.defaults ? *collaborators.defaults : platform::UserDefaults::standard()),
      pages_(new QStackedWidget), scanning_(new QWidget),
      scanCaption_(new QLabel(QString::fromUtf8("Analyse des plugins…"))) {
    FavoriteGroupsStore& groups = platform::orShared(collaborators.groups);
    // One menu for every layout, on the screen's stores.
    const PluginContextMenuSource menu(PluginMenuActions::completed({.insertion = &insertion,
                                                                     .favorites = &favorites_,
                                                                     .groups = &groups,
                                                                     .hidden = &library.hiddenItems(),
                                                                     .library = &library}));
    // Created without a parent, like the pages below; the column and the stack take them over when
    // they are added.
    header_ = new LibraryHeaderView(library, groups, favorites_, platform::orShared(collaborators.capture),
                                    collaborators.showCaptureProgress);
    grid_ = new PluginCardGrid({.hidden = &library.hiddenItems(),
                                .favorites = &favorites_,
                                .groups = &groups,
                                .insertion = &insertion,
                                .defaults = &defaults_,
                                .menu = menu.collaborators()});
    table_ = new FamilyTableView({.hidden = &library.hiddenItems(),
                                  .favorites = &favorites_,
                                  .groups = &groups,
                                  .insertion = &insertion,
                                  .menu = menu.collaborators()});
    // Its collaborators are given as references rather than pointers, so each of them has to be
    // named here.
    coverFlow_ = new CoverFlowView({.insertion = insertion,
                                    .thumbnails = ThumbnailStore::shared(),
                                    .hidden = library.hiddenItems(),
                                    .defaults = defaults_,
                                    .clock = platform::Clock::shared(),
                                    .contextMenu = menu});
    rack_ = new RackStudioView({.insertion = insertion,
                                .thumbnails = ThumbnailStore::shared(),
                                .hidden = library.hiddenItems(),
                                .groups = groups,
                                .defaults = defaults_,
                                .contextMenu = menu});
    empty_ = new LibraryEmptyStateView(library);

    // The first scan's progress, centred under the header.
    auto* progress = new QVBoxLayout(scanning_);
    // With the stretch at the end, this keeps the bar and its caption in the middle of the page's
    // height.
    progress->addStretch(1);
    auto* spinner = new QProgressBar;
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(180);
    progress->addWidget(spinner, 0, Qt::AlignHCenter);
    scanCaption_->setAlignment(Qt::AlignHCenter);
    progress->addWidget(scanCaption_, 0, Qt::AlignHCenter);
    progress->addStretch(1);
    pages_->addWidget(grid_);
    pages_->addWidget(table_);
    pages_->addWidget(coverFlow_);
    pages_->addWidget(rack_);
    // The empty state's wrapped texts would otherwise be measured at each relayout of the window.
    emptyPage_ = new UnsizedPage(empty_);
    pages_->addWidget(emptyPage_);
    pages_->addWidget(scanning_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header_);
    // The stretch factor gives the pages all the height the header doesn't need.
    column->addWidget(pages_, 1);

    connect(&library_, &PluginLibrary::changed, this, &LibraryScreen::noteFamiliesChanged);
    connect(&favorites_, &FavoritesStore::sortModeChanged, this, &LibraryScreen::noteFamiliesChanged);
    // A new manual order changes the sequence of the families even if the set stays the same, so
    // the cache has to go here too.
    connect(&favorites_, &FavoritesStore::orderedKeysChanged, this, &LibraryScreen::noteFamiliesChanged);
    // Run directly rather than scheduled, so the right page is in place when the constructor
    // returns.
    refresh();
}

// Callers get the empty state view itself, not the wrapper that stands for it in the stack.
QWidget* LibraryScreen::currentPage() const {
    QWidget* page = pages_->currentWidget();
    return page == emptyPage_ ? empty_ : page;
}

// Empty unless the scan page is in front, as the caption's text never changes.
QString LibraryScreen::scanMessage() const {
    return pages_->currentWidget() == scanning_ ? scanCaption_->text() : QString();
}

// Only this route empties the cache; a refresh scheduled without it reuses the families already
// listed.
void LibraryScreen::noteFamiliesChanged() {
    families_.reset();
    scheduleRefresh();
}

void LibraryScreen::scheduleRefresh() {
    // One pending refresh serves every request made before it runs: three signals in a row, say
    // two library changes and a new sort mode, cost a single pass.
    if (refreshPending_)
        return;
    refreshPending_ = true;
    // Having the screen as its context, the timer's call is dropped if the screen is destroyed
    // first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the work, so that a change signalled during refresh() can schedule
        // another pass instead of being lost.
        refreshPending_ = false;
        refresh();
    });
}

void LibraryScreen::refresh() {
    if (!families_)
        families_ = library_.displayedFamilies();
    // The copy shares its data, so it is cheap, and it stays whole even if families_ is emptied
    // while the layouts are being filled.
    const QList<PluginFamily> families = *families_;
    // Computed from the very list the layouts receive; empty when the families can't be reordered
    // by hand.
    const std::optional<FavoriteReorderContext> context = LibraryLayout::reorderContext(library_, favorites_, families);
    const bool touch = TouchMode::isOn(defaults_);
    header_->setCount(int(families.size()));
    if (families.isEmpty()) {
        // Known plug-ins rule out the scan page: with 200 of them and filters that match none, the
        // empty state shows even during a scan. Without any, the scan page shows while a scan runs
        // or until one has been recorded.
        const bool firstScan = library_.plugins().isEmpty() && (library_.isScanning() || !library_.lastScan());
        pages_->setCurrentWidget(firstScan ? scanning_ : static_cast<QWidget*>(emptyPage_));
        // The layouts aren't emptied; they keep their last families behind the page now shown.
        return;
    }
    // The stored choice is read at each refresh, so a switch of layout takes effect at the next
    // one. Only the chosen layout is filled; the other three keep what they last received until a
    // refresh selects them. Each is raised after it has been filled, so it doesn't appear with old
    // content.
    switch (LibraryLayout::stored(defaults_)) {
    case LibraryLayout::list:
        // The table takes the touch mode as an argument, whereas the rack and the grid are told to
        // refresh their own settings.
        table_->setFamilies(families, context, touch);
        pages_->setCurrentWidget(table_);
        break;
    case LibraryLayout::coverFlow:
        coverFlow_->setFamilies(families);
        coverFlow_->setReorderContext(context);
        pages_->setCurrentWidget(coverFlow_);
        break;
    case LibraryLayout::rack:
        // Brought up to date before the families arrive, so the rack takes them in under the
        // current mode.
        rack_->refreshTouchMode();
        rack_->setFamilies(families);
        rack_->setReorderContext(context);
        pages_->setCurrentWidget(rack_);
        break;
    case LibraryLayout::grid:
        // The settings come first here too, ahead of the families laid out with them.
        grid_->refreshSettings();
        grid_->setFamilies(families);
        grid_->setReorderContext(context);
        pages_->setCurrentWidget(grid_);
        break;
    }
}

} // namespace orvane
