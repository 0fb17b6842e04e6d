/*
 * Builds the quick-search pop-up's content and keeps it in step with the search model. Typing,
 * pill clicks and mouse moves over the list go to the model; its signals come back and queue one
 * refresh, which reads the rows, the pills, the footer and the empty text anew. A new highlight
 * skips the refresh and only scrolls and repaints the list. Because refreshes are queued, the list
 * may briefly show older rows than the model has, so the mouse handlers work from the rows on
 * screen.
 */
#include "OrvaneCore/quick/ui/QuickSearchView.h"

#include "OrvaneCore/cards/FamilyFavoriteButton.h"
#include "OrvaneCore/cards/ui/CapsuleButton.h"
#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/favorites/PluginChainStore.h"
#include "OrvaneCore/insertion/AccessibilityPermission.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/layouts/ui/PluginMenuActions.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/looks/Palette.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/quick/QuickSearchModel.h"
#include "OrvaneCore/quick/ui/QuickPanel.h"
#include "OrvaneCore/quick/ui/QuickResultDelegate.h"
#include "OrvaneCore/quick/ui/QuickResultListModel.h"
#include "family/French.h"
#include "platform/X11Compositing.h"
#include "platform/ui/MenuAdapter.h"
#include "platform/ui/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Palette::border());
    line->setPalette(palette);
    return line;
}

// Sets three roles because widgets read different ones: labels use WindowText, tool buttons
// ButtonText and line edits Text.
void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

// Sizes are the design's points, one pixel each.
void setPixelSize(QWidget* widget, int size, QFont::Weight weight = QFont::Normal) {
    QFont font = widget->font();
    font.setPixelSize(size);
    font.setWeight(weight);
    widget->setFont(font);
}

// The footer's hints are many for the panel's width.
void condense(QWidget* widget) {
    QFont font = widget->font();
    font.setStretch(QFont::Condensed);
    widget->setFont(font);
}

// A horizontally scrolling strip without scroll bars, holding a row of pills.
QScrollArea* pillStrip(QWidget* parent, QHBoxLayout*& row) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip is stretched to the area's width when its pills are narrower, and keeps its
    // minimum width, and so scrolls, when they are wider.
    area->setWidgetResizable(true);
    area->setFixedHeight(28);
    area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* strip = new QWidget(area);
    strip->setAutoFillBackground(false);
    row = new QHBoxLayout(strip);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(6);
    area->setWidget(strip);
    return area;
}

// An item taken out of a layout belongs to the caller, and deleting it does not delete its widget,
// so both are deleted. A stretch has no widget, and deleting null does nothing. takeAt() returns
// null once the layout is empty, which ends the loop.
void clear(QHBoxLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace

QuickSearchView::QuickSearchView(QuickSearchModel& model, QWidget* parent)
    : QuickSearchView(model, Collaborators{}, parent) {}

// A null permission or insertions pointer selects the shared instance. The view keeps references
// to the model and the permission object, so both must outlive it.
QuickSearchView::QuickSearchView(QuickSearchModel& model, Collaborators collaborators, QWidget* parent)
    : QWidget(parent), model_(model),
      permission_(collaborators.permission ? *collaborators.permission : AccessibilityPermission::shared()),
      contextMenu_(
          PluginMenuActions::completed(collaborators.contextMenu, collaborators.numpad.store, &model.library())) {
    setAttribute(Qt::WA_TranslucentBackground);
    setTextColor(this, Qt::white);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Search row.
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(18, 16, 18, 16);
    searchRow->setSpacing(12);
    auto* magnifier = new QLabel(this);
    magnifier->setPixmap(platform::SymbolIcons::pixmap(QStringLiteral("magnifyingglass"), 20, Palette::secondaryText(),
                                                       devicePixelRatioF()));
    searchField_ = new QLineEdit(this);
    searchField_->setFrame(false);
    searchField_->setPlaceholderText(QStringLiteral("Rechercher un plugin…"));
    setPixelSize(searchField_, 22);
    QPalette fieldPalette = searchField_->palette();
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    fieldPalette.setColor(QPalette::Text, Qt::white);
    fieldPalette.setColor(QPalette::PlaceholderText, Palette::secondaryText());
    searchField_->setPalette(fieldPalette);
    auto* libraryButton = new QToolButton(this);
    libraryButton->setAutoRaise(true);
    libraryButton->setIcon(QIcon(
        platform::SymbolIcons::pixmap(QStringLiteral("macwindow"), 18, Palette::secondaryText(), devicePixelRatioF())));
    libraryButton->setIconSize(QSize(18, 18));
    libraryButton->setToolTip(QStringLiteral("Ouvrir la bibliothèque complète"));
    connect(libraryButton, &QToolButton::clicked, this, [this] { model_.openLibrary(); });
    searchRow->addWidget(magnifier);
    searchRow->addWidget(searchField_, 1);
    searchRow->addWidget(libraryButton);
    column->addLayout(searchRow);
    // textEdited fires for the user's typing only, not for setText(), so the queryChanged handler
    // below can write the field without sending the text back to the model.
    connect(searchField_, &QLineEdit::textEdited, this, [this](const QString& text) { model_.setQuery(text); });

    // Scope rows.
    pillRows_ = new QWidget(this);
    auto* pillColumn = new QVBoxLayout(pillRows_);
    pillColumn->setContentsMargins(0, 0, 0, 10);
    pillColumn->setSpacing(6);
    pillColumn->addWidget(pillStrip(pillRows_, firstRow_));
    secondRowHolder_ = new QWidget(pillRows_);
    auto* secondLine = new QHBoxLayout(secondRowHolder_);
    secondLine->setContentsMargins(16, 0, 0, 0);
    secondLine->setSpacing(6);
    auto* secondStrip = pillStrip(secondRowHolder_, secondRow_);
    // Replaces the strip's own left margin of 16, which the holder already gives; with both, the
    // second row would be indented by 32.
    secondRow_->setContentsMargins(0, 0, 16, 0);
    secondLine->addWidget(secondStrip, 1);
    pillColumn->addWidget(secondRowHolder_);
    column->addWidget(pillRows_);
    column->addWidget(divider(this));

    // Results.
    results_ = new QStackedWidget(this);
    scanningLabel_ = new QLabel(QStringLiteral("Analyse des plugins…"), results_);
    scanningLabel_->setAlignment(Qt::AlignCenter);
    setTextColor(scanningLabel_, Palette::secondaryText());
    setPixelSize(scanningLabel_, 13);
    rows_ = new QuickResultListModel(this);
    delegate_ = new QuickResultDelegate(model_, *rows_, this);
    list_ = new QListView(results_);
    list_->setModel(rows_);
    list_->setItemDelegate(delegate_);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSpacing(1); // 2 between rows
    list_->setUniformItemSizes(true);
    // The highlight is the model's selected index, painted by the delegate, so the view keeps no
    // selection of its own. Refusing focus leaves the keyboard to the search field.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    // Moves must arrive with no button held, or hovering could not change the highlight.
    list_->setMouseTracking(true);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; padding: 7px; }"));
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->viewport()->setAutoFillBackground(false);
    list_->setAutoFillBackground(false);
    // Mouse events of a scroll area go to its viewport, so the filter has to sit there and not on
    // the list.
    list_->viewport()->installEventFilter(this);
    emptyState_ = new QWidget(results_);
    emptyState_->setObjectName(QStringLiteral("emptyState"));
    auto* emptyColumn = new QVBoxLayout(emptyState_);
    emptyColumn->setSpacing(8);
    emptyColumn->addStretch(1);
    auto* emptySymbol = new QLabel(emptyState_);
    emptySymbol->setObjectName(QStringLiteral("emptySymbol"));
    emptySymbol->setPixmap(platform::SymbolIcons::pixmap(QStringLiteral("magnifyingglass"), 28,
                                                         Palette::secondaryText(), devicePixelRatioF()));
    emptySymbol->setAlignment(Qt::AlignCenter);
    emptyLabel_ = new QLabel(emptyState_);
    emptyLabel_->setAlignment(Qt::AlignCenter);
    emptyLabel_->setWordWrap(true);
    // The typed query goes into making this text, and angle brackets in it could otherwise be
    // taken for markup.
    emptyLabel_->setTextFormat(Qt::PlainText);
    setTextColor(emptyLabel_, Palette::secondaryText());
    setPixelSize(emptyLabel_, 13);
    emptyColumn->addWidget(emptySymbol);
    emptyColumn->addWidget(emptyLabel_);
    emptyColumn->addStretch(1);
    results_->addWidget(scanningLabel_);
    results_->addWidget(list_);
    results_->addWidget(emptyState_);
    column->addWidget(results_, 1);
    column->addWidget(divider(this));

    // Number pad.
    auto* numpad = new NumpadBarView(
        model_.library(), NumpadBarStyle::compact, [this] { model_.dismiss(); }, collaborators.numpad, this);
    auto* numpadBox = new QVBoxLayout;
    numpadBox->setContentsMargins(12, 8, 12, 8);
    numpadBox->addWidget(numpad);
    column->addLayout(numpadBox);

    // Clean-ups, where the driver offers them.
    const QList<StripCleanup> cleanups = Orvane::driver()->stripCleanups();
    if (!cleanups.isEmpty()) {
        column->addWidget(divider(this));
        cleanupBar_ = new StripCleanupBar([this] { model_.dismiss(); }, cleanups, collaborators.cleanup, this);
        auto* cleanupBox = new QVBoxLayout;
        cleanupBox->setContentsMargins(16, 6, 16, 6);
        cleanupBox->addWidget(cleanupBar_);
        column->addLayout(cleanupBox);
    }
    column->addWidget(divider(this));

    // Footer.
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 9, 16, 9);
    footer->setSpacing(9);
    permissionButton_ = new QToolButton(this);
    permissionButton_->setAutoRaise(true);
    permissionButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    permissionButton_->setIcon(QIcon(
        platform::SymbolIcons::pixmap(QStringLiteral("lock.shield"), 14, QColor(255, 149, 0), devicePixelRatioF())));
    setTextColor(permissionButton_, QColor(255, 149, 0));
    connect(permissionButton_, &QToolButton::clicked, this, [this] { permission_.openSettings(); });
    countLabel_ = new QLabel(this);
    setTextColor(countLabel_, Palette::secondaryText());
    setPixelSize(countLabel_, 11);
    setPixelSize(permissionButton_, 11);
    footer->addWidget(permissionButton_);
    footer->addWidget(countLabel_);
    footer->addStretch(1);
    for (const QuickSearchContent::KeyHint& hint : QuickSearchContent::keyHints(Orvane::driver()->shortName())) {
        auto* keys = new QLabel(hint.keys, this);
        setPixelSize(keys, 11, QFont::DemiBold);
        condense(keys);
        setTextColor(keys, Palette::secondaryText());
        keys->setStyleSheet(QStringLiteral("background: rgba(255,255,255,26); border-radius: 4px; padding: 1px 4px;"));
        auto* label = new QLabel(hint.label, this);
        setPixelSize(label, 11);
        condense(label);
        setTextColor(label, Palette::secondaryText());
        auto* pair = new QHBoxLayout;
        pair->setSpacing(4);
        pair->addWidget(keys);
        pair->addWidget(label);
        footer->addLayout(pair);
    }
    column->addLayout(footer);

    // Everything the view shows comes from these; a new highlight only paints the list again.
    for (auto signal : {&QuickSearchModel::queryChanged, &QuickSearchModel::scopeChanged,
                        &QuickSearchModel::variantChoiceChanged, &QuickSearchModel::sourcesChanged})
        connect(&model_, signal, this, &QuickSearchView::scheduleRefresh);
    connect(&permission_, &AccessibilityPermission::isTrustedChanged, this, &QuickSearchView::scheduleRefresh);
    InsertionCenter& insertions = collaborators.insertions ? *collaborators.insertions : InsertionCenter::shared();
    connect(&insertions, &InsertionCenter::statusChanged, this, &QuickSearchView::scheduleRefresh);
    connect(&model_, &QuickSearchModel::focusTokenChanged, this, [this] {
        searchField_->setFocus(Qt::OtherFocusReason);
        // Selecting the whole text lets the next typed character replace the old query.
        searchField_->selectAll();
    });
    connect(&model_, &QuickSearchModel::queryChanged, this, [this] {
        // Writing only a differing text leaves the cursor alone while the user types, since
        // setText() would move it to the end.
        if (searchField_->text() != model_.query())
            searchField_->setText(model_.query());
        list_->scrollToTop();
    });
    connect(&model_, &QuickSearchModel::selectedIndexChanged, this, &QuickSearchView::scrollToSelection);
    refreshNow();
}

QuickSearchView::~QuickSearchView() = default;

// The panel takes the view and the caller gets the panel; the model is only referenced and must
// outlive both.
std::unique_ptr<FloatingPanel> QuickSearchView::makePanel(QuickSearchModel& model, QSize size) {
    auto panel = std::make_unique<QuickPanel>(size);
    panel->setContent(new QuickSearchView(model));
    return panel;
}

// Folds the signals of one turn of the event loop into a single refresh. The delay also matters to
// the pills: a click runs the pill's action, which sets the scope, and an immediate refresh would
// delete that button while its action is still running.
void QuickSearchView::scheduleRefresh() {
    if (refreshPending_)
        return;
    refreshPending_ = true;
    QTimer::singleShot(0, this, [this] {
        // A direct refreshNow() in the meantime has cleared the flag, so the work is not done
        // twice.
        if (refreshPending_)
            refreshNow();
    });
}

void QuickSearchView::refreshNow() {
    refreshPending_ = false;
    const QList<QuickItem> items = model_.items();
    rows_->setItems(items);
    const PluginLibrary& library = model_.library();
    // The order of the tests matters: the scanning text shows only while no plug-in is known yet.
    // During a rescan with 200 known plug-ins, matching rows still appear, and a query without
    // matches gives the empty text.
    if (library.isScanning() && library.plugins().isEmpty())
        results_->setCurrentWidget(scanningLabel_);
    else if (!items.isEmpty())
        results_->setCurrentWidget(list_);
    else {
        emptyLabel_->setText(French::tied(QuickSearchContent::emptyText(model_.query(), model_.effectiveScope())));
        results_->setCurrentWidget(emptyState_);
    }
    // The permission button and the row count share one place in the footer: the count shows
    // exactly when no permission text comes back.
    const std::optional<QString> permission = QuickSearchContent::permissionButton(
        Orvane::driver()->requiresAccessibility(), permission_.isTrusted(), permission_.settingName());
    permissionButton_->setVisible(permission.has_value());
    permissionButton_->setText(permission.value_or(QString()));
    countLabel_->setVisible(!permission);
    countLabel_->setText(QuickSearchContent::countText(items.size()));
    rebuildPills();
    scrollToSelection();
}

// The pill is made without a parent; the layout it is added to gives it one. The scope is captured
// by value because the Pill may be gone by the time of the click.
QWidget* QuickSearchView::makePill(const QuickSearchContent::Pill& pill) {
    auto* button = new CapsuleButton;
    button->setLabel(pill.label());
    button->setToolTip(pill.help);
    button->setCursor(Qt::PointingHandCursor);
    button->setAction([this, scope = pill.scope] {
        model_.setScope(scope);
        model_.requestFocus();
    });
    pills_.append(button);
    return button;
}

void QuickSearchView::rebuildPills() {
    clear(firstRow_);
    clear(secondRow_);
    // Emptied together with the rows, since clear() has just deleted the buttons listed here.
    pills_.clear();
    QWidget* selected = nullptr;
    for (const QuickSearchContent::Pill& pill : QuickSearchContent::firstRow(model_)) {
        QWidget* made = makePill(pill);
        firstRow_->addWidget(made);
        if (pill.scope == model_.effectiveScope())
            selected = made;
    }
    firstRow_->addStretch(1);
    const std::optional<QuickSearchContent::SecondRow> second = QuickSearchContent::secondRow(model_);
    secondRowHolder_->setVisible(second.has_value());
    if (second) {
        if (second->up)
            secondRow_->addWidget(makePill(*second->up));
        auto* arrow = new QLabel;
        arrow->setPixmap(platform::SymbolIcons::pixmap(QStringLiteral("arrow.turn.down.right"), 10,
                                                       Palette::secondaryText(), devicePixelRatioF()));
        secondRow_->addWidget(arrow);
        for (const QuickSearchContent::Pill& pill : second->pills) {
            QWidget* made = makePill(pill);
            secondRow_->addWidget(made);
            // A match here replaces one from the first row, so when both hold the effective scope
            // only the second strip is scrolled.
            if (pill.scope == model_.effectiveScope())
                selected = made;
        }
        secondRow_->addStretch(1);
    }
    if (selected) {
        // The selected pill stays in view in its strip.
        QTimer::singleShot(0, selected, [selected] {
            for (QWidget* up = selected->parentWidget(); up; up = up->parentWidget()) {
                if (auto* area = qobject_cast<QScrollArea*>(up)) {
                    // A margin of half the strip's width on each side, 300 in a strip 600 wide,
                    // asks for more than fits, so Qt centres the pill as far as the scroll range
                    // allows.
                    area->ensureWidgetVisible(selected, area->width() / 2, 0);
                    return;
                }
            }
        });
    }
}

// The selected index can be ahead of the rows while a refresh is queued, so one out of range is
// not scrolled to; refreshNow() calls this again once the rows are replaced.
void QuickSearchView::scrollToSelection() {
    const int row = model_.selectedIndex();
    if (row >= 0 && row < rows_->rowCount())
        list_->scrollTo(rows_->index(row), QAbstractItemView::EnsureVisible);
    // The delegate reads the highlight from the model, so no row data changes and the view has to
    // be told to repaint.
    list_->viewport()->update();
}

// Right presses and left releases are consumed here, so the list does not see them; moves and
// everything else pass on. A left click acts on release, on the part under the pointer at that
// moment, wherever the press began.
bool QuickSearchView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport()) {
        if (event->type() == QEvent::MouseMove)
            listHovered(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::MouseButtonPress &&
                 static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            listMenu(static_cast<QMouseEvent*>(event)->position().toPoint());
            return true;
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            listClicked(static_cast<QMouseEvent*>(event)->position().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Setting the index only when the row differs spares needless calls for each move within a row.
// Off the rows, the last highlight stays.
void QuickSearchView::listHovered(QPoint at) {
    const QModelIndex index = list_->indexAt(at);
    if (index.isValid() && index.row() != model_.selectedIndex())
        model_.setSelectedIndex(index.row());
}

void QuickSearchView::listMenu(QPoint at) {
    const QModelIndex index = list_->indexAt(at);
    if (!index.isValid() || index.row() >= rows_->rowCount())
        return;
    // A copy, not a reference: a refresh that ran while the item is in use would replace the
    // model's list, and a reference into it would dangle.
    const QuickItem item = rows_->item(index.row());
    const PluginFamily* family = item.family();
    if (!family)
        return;
    platform::MenuAdapter::popup(contextMenu_(model_.chosenVariant(*family), *family),
                                 list_->viewport()->mapToGlobal(at), this);
}

void QuickSearchView::listClicked(QPoint at) {
    const QModelIndex index = list_->indexAt(at);
    if (!index.isValid() || index.row() >= rows_->rowCount())
        return;
    const QuickItem item = rows_->item(index.row());
    // The row's rectangle and the point are both in viewport coordinates, as hit() requires. It
    // lays the row out again with the code that paint() uses, so nothing has to be remembered from
    // the last paint.
    const QuickResultDelegate::Hit hit = delegate_->hit(item, QRectF(list_->visualRect(index)), QPointF(at));
    switch (hit.part) {
    case QuickResultDelegate::Hit::Part::chip:
        if (hit.variant)
            model_.insertPlugin(*hit.variant);
        return;
    case QuickResultDelegate::Hit::Part::star:
        if (const PluginFamily* family = item.family()) {
            // The star is built again here just for its action, which may be empty.
            const FavoriteStar star =
                FamilyFavoriteButton::star(*family, 13, false, model_.favorites(), model_.variantStore());
            if (star.action)
                star.action();
        }
        return;
    case QuickResultDelegate::Hit::Part::row:
        model_.pick(item, false);
        return;
    }
}

void QuickSearchView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side puts the 1 pixel pen on whole pixels: in a view 700 wide the
    // left edge covers 0 to 1 and the right 699 to 700.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    // The radius is the panel's own, so the card matches the panel's default outline.
    outline.addRoundedRect(card, QuickPanel::cornerRadius, QuickPanel::cornerRadius);
    // No blur of what lies behind exists here: a dark fill, opaque where nothing composites.
    painter.fillPath(outline, QColor(28, 28, 30, platform::X11Compositing::needsShapedWindows() ? 255 : 235));
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.12f), 1));
    painter.drawPath(outline);
}

} // namespace orvane
