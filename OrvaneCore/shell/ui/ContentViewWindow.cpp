/*
 * Builds the library window once, then keeps its widgets in step with the library, the settings
 * and the current driver. The constructor fills in the missing collaborators, then makes the
 * sidebar, the two screens and the toolbar. The toolbar's controls write to the library, the
 * settings or the view, and refresh() reads the state back into the widgets, run through a
 * coalescer when ContentView reports a change. The capture sheet has its own signal and goes
 * through followCaptureRequest(). refresh() dereferences the toolbar and screen widgets, so it
 * must not run before they are built.
 */
#include "OrvaneCore/shell/ui/ContentViewWindow.h"

#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/capture/ui/CaptureSheet.h"
#include "OrvaneCore/cards/ui/PluginCardGrid.h"
#include "OrvaneCore/cards/ui/SidebarView.h"
#include "OrvaneCore/favorites/PluginChainStore.h"
#include "OrvaneCore/insertion/AccessibilityPermission.h"
#include "OrvaneCore/insertion/DAWWarningCenter.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/layouts/ui/AccessibilityBanner.h"
#include "OrvaneCore/layouts/ui/ChainsView.h"
#include "OrvaneCore/layouts/ui/ManufacturerAliasView.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/looks/Palette.h"
#include "OrvaneCore/matching/FormatLinkStore.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/shell/LibraryDisplaySettings.h"
#include "OrvaneCore/shell/ui/InsertionStatusBar.h"
#include "OrvaneCore/shell/ui/LibraryScreen.h"
#include "OrvaneCore/shell/ui/UnsizedPage.h"
#include "platform/Prompter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/MenuAdapter.h"
#include "platform/ui/SegmentedButtons.h"
#include "platform/ui/SymbolIcons.h"

#include <QAction>
#include <QButtonGroup>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Logical sizes: symbolIcon() also takes the pixel ratio, so that a 16-pixel icon stays sharp on a
// screen with a ratio of 2.
constexpr int regularIcon = 16;
constexpr int largeIcon = 22;
constexpr int searchWidth = 240;
constexpr int searchMinimumWidth = 120;

// The light grey is drawn into the pixmap, so the icon does not follow a later change of palette.
QIcon symbolIcon(const QString& symbol, int size, qreal devicePixelRatio) {
    return QIcon(platform::SymbolIcons::pixmap(symbol, size, QColor(235, 235, 240), devicePixelRatio));
}

// An item without a symbol leaves the button's present icon in place. The label is set as text
// even on icon-only buttons, which do not draw it; the hidden items button, with its text beside
// the icon, does.
void apply(QToolButton& button, const ContentViewToolbar::Item& item) {
    const int size = item.large ? largeIcon : regularIcon;
    if (!item.symbol.isEmpty())
        button.setIcon(symbolIcon(item.symbol, size, button.devicePixelRatioF()));
    button.setIconSize(QSize(size, size));
    button.setText(item.label);
    button.setToolTip(item.help);
    button.setAccessibleName(item.label);
}

// The button has no parent yet: the toolbar takes ownership when the button is added to it.
QToolButton* toolButton(const ContentViewToolbar::Item& item) {
    auto* button = new QToolButton;
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    apply(*button, item);
    return button;
}

// Installs the layout on `owner` without margins or spacing, so that the banner, the content and
// the status bar of a screen touch each other and the window's edges.
QVBoxLayout* stack(QWidget* owner) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

ContentViewWindow::ContentViewWindow(PluginLibrary& library, QWidget* parent)
    : ContentViewWindow(library, Collaborators{}, parent) {}

// Only makeCaptureSheet is moved out of `collaborators`; the other members are read again below,
// by the sidebar's defaults and by both screens. view_ comes first because all of these use it.
ContentViewWindow::ContentViewWindow(PluginLibrary& library, Collaborators collaborators, QWidget* parent)
    : QMainWindow(parent), view_(new ContentView(library, collaborators.content, this)),
      makeCaptureSheet_(std::move(collaborators.makeCaptureSheet)) {
    if (!makeCaptureSheet_) {
        // Captures the thumbnails alone. The library and the capture service come from the view
        // given at each call, so the sheet works on the same ones as the window.
        makeCaptureSheet_ = [thumbnails = collaborators.content.thumbnails](
                                ContentView& view, const CaptureSheetRequest& request, QWidget* parent) -> QDialog* {
            return new CaptureSheet(view.library(), request, {.thumbnails = thumbnails, .service = &view.capture()},
                                    parent);
        };
    }
    setMinimumSize(minimumContentSize);

    // The defaults go into a copy, so the screens built later read collaborators.sidebar as the
    // caller left it, with its null members still null.
    SidebarModel::Collaborators sidebar = collaborators.sidebar;
    if (!sidebar.capture)
        sidebar.capture = &view_->capture();
    if (!sidebar.journal)
        sidebar.journal = &view_->insertions();
    // The queue and the window opener may stay unset after this, since they are copied from the
    // content collaborators as they stand.
    if (!sidebar.queue)
        sidebar.queue = collaborators.content.queue;
    // The default callbacks below keep raw pointers to the view or its capture service, so both
    // must live as long as the sidebar can call them.
    if (!sidebar.onCaptureVisuals)
        sidebar.onCaptureVisuals = [view = view_](const QString& maker) { view->openCapture(maker); };
    if (!sidebar.openWindow)
        sidebar.openWindow = collaborators.content.openWindow;
    if (!sidebar.openAliasPanel)
        sidebar.openAliasPanel = [view = view_](const QString& maker) {
            ManufacturerAliasView::openPanel(maker, view->library(), FormatLinkStore::shared(), view->insertions());
        };
    if (!sidebar.clearManufacturerVisuals) {
        sidebar.clearManufacturerVisuals = [capture = &view_->capture()](const QString& maker,
                                                                         const QList<AudioPlugin>& visible,
                                                                         const QList<AudioPlugin>& hidden) {
            capture->confirmClearManufacturerVisuals(maker, visible, hidden);
        };
    }
    sidebar_ = new SidebarView(library, sidebar);

    detail_ = new QStackedWidget;
    // The detail fits in what the widest sidebar leaves of the smallest window, whatever its
    // screen asks for: otherwise a wide screen (the chains) pushes the sidebar below its ideal
    // width and the splitter keeps it there on the way back.
    detail_->setMinimumWidth(minimumContentSize.width() - SidebarView::maximumColumnWidth);
    // Without this the stack would let its parent's background show through, and the Window colour
    // set below would not be painted.
    detail_->setAutoFillBackground(true);
    QPalette dark = detail_->palette();
    dark.setColor(QPalette::Window, Palette::background());
    detail_->setPalette(dark);
    // The view and detail_ exist by now, but not yet the toolbar. buildLibraryScreen() also sets
    // libraryBody_, numpadSection_ and numpadBar_, which the connections and refresh() below need.
    chainsScreen_ = buildChainsScreen(collaborators);
    libraryScreen_ = buildLibraryScreen(collaborators);
    // Hidden behind the library, the chains screen's wrapped texts would be measured at each
    // relayout of the window.
    chainsPage_ = new UnsizedPage(chainsScreen_, UnsizedPage::Sizing::whileShown);
    detail_->addWidget(chainsPage_);
    detail_->addWidget(libraryScreen_);

    split_ = new QSplitter(Qt::Horizontal);
    // The sidebar can be dragged down to its minimum width but not to nothing.
    split_->setChildrenCollapsible(false);
    split_->addWidget(sidebar_);
    split_->addWidget(detail_);
    // Index 1 is the detail: it takes the width gained when the window grows, while the sidebar
    // keeps its own.
    split_->setStretchFactor(1, 1);
    setCentralWidget(split_);

    buildToolbar();
    // Several changes within one turn of the event loop give a single refresh().
    refreshes_ = new platform::TurnCoalescer([this] { refresh(); }, this);
    connect(view_, &ContentView::changed, refreshes_, &platform::TurnCoalescer::request);
    // Capture requests skip the coalescer, so the sheet is replaced or closed as soon as the
    // request changes.
    connect(view_, &ContentView::captureRequestChanged, this, &ContentViewWindow::followCaptureRequest);
    // The number-pad bar needs its own connection, because refresh() only shows or hides the
    // section around it.
    connect(&view_->settings(), &LibraryDisplaySettings::touchModeChanged, numpadBar_, &NumpadBarView::refresh);
    // Sets the first state directly, without waiting for a change to be signalled.
    refresh();
}

void ContentViewWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The sidebar starts at its ideal width once the window has its own.
    if (placedSidebar_)
        return;
    // Set once, so that hiding and showing the window again keeps the width the user has dragged
    // to.
    placedSidebar_ = true;
    const int sidebar = sidebar_->idealWidth();
    // In a window 1200 wide with an ideal sidebar of 260, the detail gets 940. qMax() keeps its
    // share from going negative when the window is narrower than the sidebar's ideal.
    split_->setSizes({sidebar, qMax(0, width() - sidebar)});
}

QWidget* ContentViewWindow::buildChainsScreen(const Collaborators& collaborators) {
    auto* screen = new QWidget;
    QVBoxLayout* layout = stack(screen);
    layout->addWidget(new AccessibilityBanner(
        collaborators.permission ? *collaborators.permission : AccessibilityPermission::shared(),
        collaborators.warnings ? *collaborators.warnings : DAWWarningCenter::shared()));
    // The chain store comes from the sidebar's collaborators, so a store given there serves both
    // places. The stretch of 1 gives this view the height left by the banner and the status bar.
    layout->addWidget(
        new ChainsView({collaborators.sidebar.chains ? *collaborators.sidebar.chains : PluginChainStore::shared(),
                        view_->library(), view_->insertions(),
                        collaborators.prompter ? *collaborators.prompter : platform::Prompter::shared()},
                       collaborators.chainDefaults ? *collaborators.chainDefaults : platform::UserDefaults::standard()),
        1);
    layout->addWidget(new InsertionStatusBar(view_->insertions(), collaborators.content.openWindow));
    return screen;
}

QWidget* ContentViewWindow::buildLibraryScreen(const Collaborators& collaborators) {
    auto* screen = new QWidget;
    QVBoxLayout* layout = stack(screen);
    // Each screen has its own banner and status bar, because a widget has one parent and cannot
    // sit on both pages of the stack.
    layout->addWidget(new AccessibilityBanner(
        collaborators.permission ? *collaborators.permission : AccessibilityPermission::shared(),
        collaborators.warnings ? *collaborators.warnings : DAWWarningCenter::shared()));

    // The screen shows its header above the first scan's progress as above the plug-ins.
    libraryBody_ = new LibraryScreen(
        view_->library(), view_->insertions(),
        {.favorites = collaborators.sidebar.favorites,
         .groups = collaborators.sidebar.groups,
         .capture = &view_->capture(),
         .defaults = &view_->settings().defaults(),
         .showCaptureProgress = [view = view_](const std::optional<CaptureFilter>&) { view->showCaptureProgress(); }});
    // The screen reads the layout, the card width and touch mode from the settings it shares.
    for (auto changed : {&LibraryDisplaySettings::layoutModeChanged, &LibraryDisplaySettings::cardWidthChanged,
                         &LibraryDisplaySettings::touchModeChanged})
        connect(&view_->settings(), changed, libraryBody_, [screen = libraryBody_] {
            // Runs at each of the three signals, not once per turn. The grid rereads its settings
            // first, so the screen's refresh finds them up to date.
            screen->grid().refreshSettings();
            screen->refresh();
        });
    layout->addWidget(libraryBody_, 1);

    numpadSection_ = new QWidget;
    // The name is what the style sheet below selects: without it the fill and the border would
    // also reach the widgets inside the section.
    numpadSection_->setObjectName(QStringLiteral("numpadSection"));
    numpadSection_->setAttribute(Qt::WA_StyledBackground);
    QColor fill = Palette::surface();
    // alpha() gives this back as 153 on the 0 to 255 scale, the same scale as the 18 of the
    // border.
    fill.setAlphaF(0.6f);
    numpadSection_->setStyleSheet(QStringLiteral("#numpadSection { background: rgba(%1, %2, %3, %4); "
                                                 "border-top: 1px solid rgba(255, 255, 255, 18); }")
                                      .arg(fill.red())
                                      .arg(fill.green())
                                      .arg(fill.blue())
                                      .arg(fill.alpha()));
    auto* numpadLayout = new QVBoxLayout(numpadSection_);
    numpadLayout->setContentsMargins(16, 10, 16, 10);
    numpadBar_ = new NumpadBarView(view_->library(), NumpadBarStyle::regular, {}, collaborators.numpad);
    numpadLayout->addWidget(numpadBar_);
    layout->addWidget(numpadSection_);
    // Below everything else, on both screens.
    layout->addWidget(new InsertionStatusBar(view_->insertions(), collaborators.content.openWindow));
    return screen;
}

// Adds the controls in the order they appear. Those that depend on the state start from
// placeholders (false, 0, an empty name) which the constructor's refresh() replaces.
void ContentViewWindow::buildToolbar() {
    QToolBar* bar = addToolBar(QStringLiteral("Bibliothèque"));
    bar->setMovable(false);
    bar->setFloatable(false);
    // The event stops here; otherwise it would pass to the main window, whose own context menu
    // offers to hide the toolbar.
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    // These are references, so the lambdas that capture them by reference reach the library and
    // the settings themselves, which outlast this function. Both must outlive the controls.
    PluginLibrary& library = view_->library();
    LibraryDisplaySettings& settings = view_->settings();

    search_ = new QLineEdit;
    search_->setPlaceholderText(QString::fromUtf8("Rechercher un plugin, un fabricant…"));
    search_->setClearButtonEnabled(true);
    // In the smallest window the field narrows, so that every item of the bar stays on it.
    search_->setMinimumWidth(searchMinimumWidth);
    search_->setMaximumWidth(searchWidth);
    search_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // textEdited() is emitted for the user's edits and not for setText(), so the text refresh()
    // puts in the field is not sent back to the library.
    connect(search_, &QLineEdit::textEdited, this, [&library](const QString& text) { library.setSearchText(text); });
    bar->addWidget(search_);
    // The empty expanding widget pushes the controls added after it to the far end of the bar.
    auto* spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);

    quickSearch_ = toolButton(ContentViewToolbar::quickSearch());
    connect(quickSearch_, &QToolButton::clicked, this, [this] {
        if (view_->collaborators().showQuickSearch)
            view_->collaborators().showQuickSearch();
    });
    // A widget in a toolbar is shown or hidden through the action addWidget() returns, not by its
    // own setVisible(). This is decided once: refresh() does not look at showQuickSearch again.
    bar->addWidget(quickSearch_)->setVisible(bool(view_->collaborators().showQuickSearch));

    favorites_ = toolButton(ContentViewToolbar::favoritesToggle(false, false));
    favorites_->setCheckable(true);
    // The click flips the library's value, whatever the button shows, and refresh() then sets the
    // check mark from the library. The number-pad and touch mode buttons work the same way with
    // the settings.
    connect(favorites_, &QToolButton::clicked, this,
            [&library] { library.setFavoritesOnly(!library.favoritesOnly()); });
    bar->addWidget(favorites_);

    hiddenItems_ = toolButton(ContentViewToolbar::hiddenItems(0, false));
    hiddenItems_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The button has two parts: its body switches the display of hidden items, its arrow opens
    // their menu. The InstantPopup buttons further on open their menu wherever they are clicked.
    hiddenItems_->setPopupMode(QToolButton::MenuButtonPopup);
    auto* hiddenMenu = new QMenu(hiddenItems_);
    platform::MenuAdapter::attach(*hiddenMenu, [this] { return view_->hiddenItemsMenu(); });
    hiddenItems_->setMenu(hiddenMenu);
    connect(hiddenItems_, &QToolButton::clicked, this, [&library] { library.setShowHidden(!library.showHidden()); });
    bar->addWidget(hiddenItems_);

    numpad_ = toolButton(ContentViewToolbar::numpadToggle(false));
    numpad_->setCheckable(true);
    connect(numpad_, &QToolButton::clicked, this,
            [&settings] { settings.setShowNumpadBar(!settings.showNumpadBar()); });
    bar->addWidget(numpad_);

    stripCleanup_ = toolButton(ContentViewToolbar::stripCleanup(QString(), false));
    stripCleanup_->setPopupMode(QToolButton::InstantPopup);
    auto* cleanupMenu = new QMenu(stripCleanup_);
    platform::MenuAdapter::attach(*cleanupMenu, [this] { return view_->stripCleanupMenu(); });
    stripCleanup_->setMenu(cleanupMenu);
    // Kept so that refresh() can hide the button when the driver offers no strip cleanup.
    stripCleanupAction_ = bar->addWidget(stripCleanup_);

    touchMode_ = toolButton(ContentViewToolbar::touchModeToggle(false));
    touchMode_->setCheckable(true);
    connect(touchMode_, &QToolButton::clicked, this, [&settings] { settings.setTouchMode(!settings.touchMode()); });
    bar->addWidget(touchMode_);

    auto* picker = new QWidget;
    picker->setToolTip(ContentViewToolbar::display().help);
    picker->setAccessibleName(ContentViewToolbar::display().label);
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    layouts_ = new QButtonGroup(this);
    layouts_->setExclusive(true);
    for (const LibraryLayout layout : LibraryLayout::allCases) {
        const ContentViewToolbar::Item item = ContentViewToolbar::layoutSegment(layout);
        auto* segment = new QToolButton;
        segment->setCheckable(true);
        segment->setIcon(symbolIcon(item.symbol, regularIcon, devicePixelRatioF()));
        segment->setToolTip(item.label);
        segment->setAccessibleName(item.label);
        // The layout's value serves as the button's id: idClicked() casts it back to a layout, and
        // refresh() and layoutButtons() find the segment by it.
        layouts_->addButton(segment, int(LibraryLayout::Value(layout)));
        segments->addWidget(segment);
    }
    platform::SegmentedButtons::apply(layouts_->buttons());
    // idClicked() is emitted for clicks alone, so the setChecked() in refresh() does not write the
    // layout back to the settings.
    connect(layouts_, &QButtonGroup::idClicked, this,
            [&settings](int id) { settings.setLayoutMode(LibraryLayout::Value(id)); });
    bar->addWidget(picker);

    cardWidth_ = new QSlider(Qt::Horizontal);
    cardWidth_->setRange(int(LibraryDisplaySettings::minimumCardWidth), int(LibraryDisplaySettings::maximumCardWidth));
    cardWidth_->setFixedWidth(110);
    cardWidth_->setToolTip(ContentViewToolbar::thumbnailSize().help);
    cardWidth_->setAccessibleName(ContentViewToolbar::thumbnailSize().label);
    // Follows the handle during a drag. Keys and clicks on the groove come through
    // actionTriggered() below, which leaves out SliderMove because a drag is handled here.
    connect(cardWidth_, &QSlider::sliderMoved, this, [&settings](int width) { settings.setCardWidth(width); });
    // This signal comes before value() is updated, so the new width is read from sliderPosition();
    // value() would give the width before the step.
    connect(cardWidth_, &QSlider::actionTriggered, this, [this, &settings](int action) {
        if (action != QAbstractSlider::SliderMove)
            settings.setCardWidth(cardWidth_->sliderPosition());
    });
    cardWidthAction_ = bar->addWidget(cardWidth_);

    visuals_ = toolButton(ContentViewToolbar::visuals());
    visuals_->setPopupMode(QToolButton::InstantPopup);
    auto* visualsMenu = new QMenu(visuals_);
    platform::MenuAdapter::attach(*visualsMenu, [this] { return view_->visualsMenuContent(); });
    visuals_->setMenu(visualsMenu);
    bar->addWidget(visuals_);

    rescan_ = toolButton(ContentViewToolbar::rescan());
    // The action appears in no menu: adding it to the window is what makes Ctrl+R work while the
    // window is active.
    auto* rescan = new QAction(this);
    rescan->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    rescan->setShortcutContext(Qt::WindowShortcut);
    connect(rescan, &QAction::triggered, this, [this] { view_->rescan(); });
    addAction(rescan);
    connect(rescan_, &QToolButton::clicked, this, [this] { view_->rescan(); });
    bar->addWidget(rescan_);
    // Should the bar ever overflow, its menu's button reads in the dark palette.
    if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setIcon(symbolIcon(QStringLiteral("chevron.right"), regularIcon, devicePixelRatioF()));
}

// Pulls the whole state rather than receiving what changed, so one call covers several changes at
// once. Apart from the record present() keeps, nothing is carried from one call to the next.
void ContentViewWindow::refresh() {
    PluginLibrary& library = view_->library();
    const LibraryDisplaySettings& settings = view_->settings();
    const bool touch = settings.touchMode();

    // Only a change from elsewhere reaches the field, so typing is never disturbed.
    if (search_->text() != library.searchText())
        search_->setText(library.searchText());
    present(*favorites_, ContentViewToolbar::favoritesToggle(library.favoritesOnly(), touch));
    favorites_->setChecked(library.favoritesOnly());
    present(*hiddenItems_, ContentViewToolbar::hiddenItems(view_->hiddenFamilyCount(), library.showHidden()));
    present(*numpad_, ContentViewToolbar::numpadToggle(touch));
    numpad_->setChecked(settings.showNumpadBar());
    // The shared pointer keeps this driver alive for the uses below, which thus concern the same
    // driver.
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    present(*stripCleanup_, ContentViewToolbar::stripCleanup(driver->displayName(), touch));
    stripCleanupAction_->setVisible(!driver->stripCleanups().isEmpty());
    // Disabled while an insertion is under way, though its action may keep it visible.
    stripCleanup_->setEnabled(!view_->insertions().isBusy());
    present(*touchMode_, ContentViewToolbar::touchModeToggle(touch));
    touchMode_->setChecked(touch);
    const LibraryLayout layout = settings.layoutMode();
    // button() returns null for an id with no segment. Checking one segment unchecks the others,
    // since the group is exclusive.
    if (QAbstractButton* segment = layouts_->button(int(LibraryLayout::Value(layout))))
        segment->setChecked(true);
    cardWidthAction_->setVisible(layout == LibraryLayout::grid);
    // During a drag the handle stays where the user holds it. Otherwise the value is set with
    // signals blocked; a width of 180.5 shows as 180 and stays unchanged in the settings.
    if (!cardWidth_->isSliderDown()) {
        const QSignalBlocker quiet(cardWidth_);
        cardWidth_->setValue(int(settings.cardWidth()));
    }
    rescan_->setEnabled(!library.isScanning());

    // The stack holds chainsPage_, the wrapper, and not chainsScreen_, which would not be found
    // there.
    detail_->setCurrentWidget(library.showChains() ? static_cast<QWidget*>(chainsPage_) : libraryScreen_);
    numpadSection_->setVisible(settings.showNumpadBar());
}

// The record starts empty, so the first call applies the item. The pixel ratio is part of the
// comparison: after a move from a ratio of 1 to 2, the next call draws the icon again even if the
// item is the same.
void ContentViewWindow::present(QToolButton& button, const ContentViewToolbar::Item& item) {
    std::pair<ContentViewToolbar::Item, qreal> shown{item, button.devicePixelRatioF()};
    auto found = presented_.find(&button);
    if (found != presented_.end() && *found == shown)
        return;
    apply(button, item);
    presented_.insert(&button, std::move(shown));
}

// The order matters: sheet_ is changed before the old sheet closes, because closing emits
// finished(), whose handler dismisses the request only for the sheet still in sheet_. Closed
// first, a replaced sheet would dismiss the new request. With no request, sheet_ stays null and
// the old sheet just closes.
void ContentViewWindow::followCaptureRequest() {
    const std::optional<CaptureSheetRequest>& request = view_->captureRequest();
    // A QPointer, because a sheet deletes itself on closing and may already be gone.
    QPointer<QDialog> previous = sheet_;
    sheet_ = nullptr;
    if (request) {
        // A new request replaces the sheet on screen.
        QDialog* sheet = makeCaptureSheet_(*view_, *request, this);
        sheet->setWindowModality(Qt::WindowModal);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        connect(sheet, &QDialog::finished, this, [this, sheet] {
            if (sheet_ == sheet)
                view_->dismissCapture();
        });
        sheet_ = sheet;
    }
    if (previous)
        previous->close();
    // Shown only after the old one has closed, so two window-modal sheets are never on screen
    // together.
    if (sheet_)
        sheet_->show();
}

// In the order of allCases, like the toolbar. The cast holds because buildToolbar() adds only
// QToolButtons to the group, one for each layout.
QList<QToolButton*> ContentViewWindow::layoutButtons() const {
    QList<QToolButton*> buttons;
    for (const LibraryLayout layout : LibraryLayout::allCases)
        buttons.append(static_cast<QToolButton*>(layouts_->button(int(LibraryLayout::Value(layout)))));
    return buttons;
}

bool ContentViewWindow::showsCardWidthSlider() const {
    // The action tells what refresh() decided even before the window is shown, when the slider's
    // own isVisible() would be false.
    return cardWidthAction_->isVisible();
}

QWidget* ContentViewWindow::currentScreen() const {
    QWidget* page = detail_->currentWidget();
    // Unwraps the page, so that callers can compare the result with chainsScreen() or
    // libraryScreen().
    return page == chainsPage_ ? chainsScreen_ : page;
}

} // namespace orvane
