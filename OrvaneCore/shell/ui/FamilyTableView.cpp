/*
 * Shows plugin families in a table: the model supplies rows and columns, the delegate paints and
 * hit-tests the cells, and mouse, key and menu events become calls on actions_. New data enters
 * through setFamilies, which updates the delegate and the model, lays the columns out again where
 * needed and brings back selection and scroll position. Column widths take two steps in a fixed
 * order: layOutColumns finds what each column wants, then fitColumns shares out the viewport.
 * fitting_ is set during both, so that the view's own resizing is not taken for the user's.
 */
#include "OrvaneCore/shell/ui/FamilyTableView.h"

#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/shell/ui/FamilyTableDelegate.h"
#include "platform/MainQueue.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QtMath>

#include <algorithm>

namespace orvane {

namespace {

// Some pages of rows: the picture store's cache answers a longer scroll back at once.
constexpr int picturesKept = 64;

} // namespace

// actions_ has to exist before the two picture stores, which take its thumbnails, and all of them
// before the delegate, which keeps references to them.
FamilyTableView::FamilyTableView(const Collaborators& collaborators, QWidget* parent)
    : QTableView(parent), actions_(collaborators, *this), smallPictures_(120, actions_.thumbnails(), picturesKept),
      largePictures_(200, actions_.thumbnails(), picturesKept) {
    delegate_ = new FamilyTableDelegate(actions_.hidden(), actions_.favorites(), actions_.variants(), smallPictures_,
                                        largePictures_, this);
    setItemDelegate(delegate_);
    // Comes before the header is set up: the header has no sections, and the view no selection
    // model of use, until the model is in place.
    setModel(&model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setMouseTracking(true);
    // Links the header's indicator to the table's sorting ahead of the handler connected below, so
    // the model has already been asked to sort when that handler runs.
    setSortingEnabled(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setSortIndicator(*model_.section(FamilyTableModel::Column::name), Qt::AscendingOrder);
    // The window's background shows through.
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTableView { background: transparent; }"));
    // Only "Nom" and "Fabricant" sort; any other header keeps the indicator where it was.
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this](int section, Qt::SortOrder) {
        const std::optional<FamilyTableModel::Column> column = model_.column(section);
        if (column && column != FamilyTableModel::Column::name && column != FamilyTableModel::Column::manufacturer) {
            // Without the blocker, putting the indicator back would emit the signal again and run
            // this handler inside itself.
            QSignalBlocker blocker(horizontalHeader());
            horizontalHeader()->setSortIndicator(*model_.section(model_.sortColumn()), model_.sortOrder());
        }
        // The sorted column now shows the indicator.
        applyColumns();
    });
    // Records a width the user drags and fits the other columns around it. The name and the fixed
    // columns have no natural width, so a resize of theirs is not recorded.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (fitting_ || !naturalWidths_.contains(section))
            return;
        naturalWidths_[section] = size;
        sizedByHand_.insert(section);
        fitColumns();
    });
    // Hidden state, stars and pictures are looked up while painting, so a repaint of the viewport
    // is enough and the model need not be told.
    connect(&actions_.hidden(), &HiddenItemsStore::changed, viewport(), qOverload<>(&QWidget::update));
    connect(&actions_.favorites(), &FavoritesStore::keysChanged, viewport(), qOverload<>(&QWidget::update));
    connect(&smallPictures_, &CardPictures::pictureChanged, viewport(), qOverload<>(&QWidget::update));
    connect(&largePictures_, &CardPictures::pictureChanged, viewport(), qOverload<>(&QWidget::update));
    applyColumns();
}

FamilyTableView::~FamilyTableView() = default;

// Selection, current row and scroll position are read first, because a model reset discards them.
// They are remembered by family id, since the same family may return at another row.
void FamilyTableView::setFamilies(const QList<PluginFamily>& families,
                                  const std::optional<FavoriteReorderContext>& context, bool touchMode) {
    const QStringList selected = selectedIDs();
    const QModelIndex current = currentIndex();
    const std::optional<QString> currentID =
        current.isValid() ? std::optional(model_.family(current.row()).id) : std::nullopt;
    const int scroll = verticalScrollBar()->value();
    // Has to be read before the new mode overwrites it in the delegate.
    const bool wasTouch = delegate_->touchMode();
    context_ = context;
    delegate_->setReorderContext(context);
    delegate_->setTouchMode(touchMode);
    const FamilyTableModel::Change change = model_.setFamilies(families, context.has_value(), touchMode);
    // A change of touch mode takes the long way even without a reset, as the row height differs.
    // Otherwise the columns are laid out again only when the measured widths differ, so widths
    // dragged by hand outlast an update that needs no other room.
    if (change != FamilyTableModel::Change::reset && wasTouch == touchMode) {
        // The same rows, their values perhaps changed: a maker's displayed name, a version.
        if (change == FamilyTableModel::Change::data && delegate_->contentWidths(model_) != content_)
            applyColumns();
        viewport()->update();
        return;
    }
    applyColumns();
    // The selection and the place in the list outlive the reset.
    QItemSelection selection;
    // Families that are gone are skipped. Each range spans all columns, because selectedRows
    // reports a row only when the whole of it is selected.
    for (const QString& id : selected) {
        if (const std::optional<int> row = model_.row(id))
            selection.select(model_.index(*row, 0), model_.index(*row, model_.columnCount() - 1));
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // The old index is stale after a reset; just its column number is still used. NoUpdate keeps
    // the selection restored above.
    if (currentID) {
        if (const std::optional<int> row = model_.row(*currentID))
            selectionModel()->setCurrentIndex(model_.index(*row, current.column()), QItemSelectionModel::NoUpdate);
    }
    // Comes last, since making a row current can scroll to it. The scroll bar limits the value to
    // its new range if the list became shorter.
    verticalScrollBar()->setValue(scroll);
}

QStringList FamilyTableView::selectedIDs() const {
    QStringList ids;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        ids << model_.family(index.row()).id;
    return ids;
}

// A change of the viewport's size needs only the second step, which is why updateGeometries calls
// fitColumns alone.
void FamilyTableView::applyColumns() {
    layOutColumns();
    fitColumns();
}

void FamilyTableView::layOutColumns() {
    const bool touch = delegate_->touchMode();
    verticalHeader()->setDefaultSectionSize(FamilyTableDelegate::rowHeight(touch));
    {
        // Columns come and go with the context: the indicator stays on the sorted column.
        QSignalBlocker blocker(horizontalHeader());
        // Unblocked, the signal would reach the handler that calls applyColumns and lead back
        // here.
        horizontalHeader()->setSortIndicator(*model_.section(model_.sortColumn()), model_.sortOrder());
    }
    QHeaderView& header = *horizontalHeader();
    // A drag on the header stops at 20 pixels, even for a column whose own minimum is larger.
    header.setMinimumSectionSize(20);
    const QList<FamilyTableModel::ColumnSpec>& columns = model_.columns();
    // Kept so that setFamilies can tell whether later data needs other widths.
    content_ = delegate_->contentWidths(model_);
    // Widths dragged by hand are forgotten here: each full layout, one after a change of sorting
    // included, starts from measured widths.
    naturalWidths_.clear();
    sizedByHand_.clear();
    const QScopedValueRollback quiet(fitting_, true);
    for (int section = 0; section < columns.size(); ++section) {
        const FamilyTableModel::ColumnSpec& spec = columns[section];
        // A fixed width above 0 takes the column out of the fitting: it gets no natural width and
        // the user cannot drag it.
        if (spec.fixedWidth > 0) {
            header.setSectionResizeMode(section, QHeaderView::Fixed);
            header.resizeSection(section, qCeil(spec.fixedWidth));
            continue;
        }
        header.setSectionResizeMode(section, QHeaderView::Interactive);
        // The largest of three needs wins: a minimum of 60, contents of 96 and a header of 82 give
        // 96. The name is left out because fitColumns gives it the remainder.
        if (spec.column != FamilyTableModel::Column::name)
            naturalWidths_.insert(
                section, qCeil(std::max({spec.minimumWidth, content_.of(spec.column),
                                         qreal(headerWidth(section, section == header.sortIndicatorSection()))})));
    }
}

// Asks the style for the section's size, measured with the bold title so that selecting a row does
// not cut it. The indicator is allowed a square as high as the header plus the margin: a title 70
// wide and 24 high with a margin of 4 needs 98 when sorted.
int FamilyTableView::headerWidth(int section, bool sorted) const {
    const QHeaderView& header = *horizontalHeader();
    QStyleOptionHeader option;
    option.initFrom(&header);
    option.orientation = Qt::Horizontal;
    option.section = section;
    option.text = model_.columns().at(section).title;
    // A selected row highlights every section, whose title then turns bold.
    QFont bold = header.font();
    bold.setBold(true);
    option.fontMetrics = QFontMetrics(bold);
    const QSize size = header.style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &header);
    // The sorted column shows its indicator beside the title.
    return sorted
               ? size.width() + size.height() + header.style()->pixelMetric(QStyle::PM_HeaderMargin, &option, &header)
               : size.width();
}

// Shares the viewport's width without changing naturalWidths_, so columns that gave way regain
// their width when the window grows. A call that arrives while widths are being set does nothing.
void FamilyTableView::fitColumns() {
    const std::optional<int> name = model_.section(FamilyTableModel::Column::name);
    if (!name || fitting_)
        return;
    const QScopedValueRollback quiet(fitting_, true);
    QHeaderView& header = *horizontalHeader();
    const QList<FamilyTableModel::ColumnSpec>& columns = model_.columns();
    int room = viewport()->width();
    int asked = 0;
    int givable = 0;
    for (int section = 0; section < columns.size(); ++section) {
        if (columns[section].fixedWidth > 0)
            room -= header.sectionSize(section);
        // Present only for the columns that can give way or were dragged; the name and the fixed
        // ones have no entry.
        if (const auto natural = naturalWidths_.constFind(section); natural != naturalWidths_.cend()) {
            asked += *natural;
            // A column sized by hand keeps its width, so it counts in what is asked but not in
            // what can be given.
            if (!sizedByHand_.contains(section))
                givable += *natural - qCeil(columns[section].minimumWidth);
        }
    }
    // The name takes what the others leave; only to keep it at its minimum do they give room, in
    // proportion to what each can give.
    const int nameLeast = qCeil(columns.at(*name).minimumWidth);
    // Natural widths start at or above the rounded minimum, so givable is not negative and the
    // clamp's bounds are in order. With 500 of room, 350 asked and a name minimum of 200, the name
    // would get 150, so the others give 50.
    const int given = std::clamp(nameLeast - (room - asked), 0, givable);
    // Shares rounded as they add up, so that the others give all of it.
    int others = 0;
    // Running total of given times what each column can spare, in 64 bits as these are products of
    // widths. If 50 is to come from columns that can spare 100 and 50, the totals 5000 and 7500
    // over 150 round to 33 and 50, so the shares are 33 and 17. The last total divides to exactly
    // the amount given, whatever the order of the columns.
    qint64 spread = 0;
    int spent = 0;
    for (auto natural = naturalWidths_.cbegin(); natural != naturalWidths_.cend(); ++natural) {
        int width = *natural;
        // given is at most givable, so a positive value also rules out a division by zero.
        if (given > 0 && !sizedByHand_.contains(natural.key())) {
            spread += qint64(given) * (width - qCeil(columns[natural.key()].minimumWidth));
            const int share = int((spread + givable / 2) / givable) - spent;
            spent += share;
            width -= share;
        }
        header.resizeSection(natural.key(), width);
        others += width;
    }
    // When the others have given all they can and it is still not enough, the name stays at its
    // minimum and the columns together become wider than the viewport.
    header.resizeSection(*name, std::max(nameLeast, room - others));
}

void FamilyTableView::updateGeometries() {
    // Called as the viewport's size changes, scroll bars included.
    fitColumns();
    // After the fitting, so that the scroll bars are worked out from the new widths.
    QTableView::updateGeometries();
}

// A row outside the model, -1 included, is ignored. What gets inserted is the family's
// representative, the member whose version and place the row shows.
void FamilyTableView::insertRow(int row) {
    if (row >= 0 && row < model_.rowCount())
        actions_.insert(model_.family(row).representative());
}

// Controls act on the press itself and return before the base class sees it, so using one leaves
// the selection as it is. Only a press on the free part of a cell selects and can begin a drag.
void FamilyTableView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    // Any press, whatever its button, ends the wait for an earlier drag.
    dragStart_.reset();
    if (event->button() == Qt::LeftButton && index.isValid()) {
        const auto [part, rect] = delegate_->hit(model_, index, visualRect(index), at);
        const PluginFamily& family = model_.family(index.row());
        using Part = FamilyTableDelegate::Part;
        switch (part) {
        case Part::star:
            // A star without an action still takes the click, so the row is not selected by it.
            if (const FavoriteStar star = delegate_->star(family); star.action)
                star.action();
            event->accept();
            return;
        case Part::arrowUp:
        case Part::arrowDown:
            // -1 moves the family up and 1 down; the case then goes on to accept the event like a
            // click between the arrows.
            actions_.move(delegate_->arrows(family), part == Part::arrowUp ? -1 : 1);
            [[fallthrough]];
        case Part::arrows:
            event->accept();
            return;
        case Part::variantPicker:
        case Part::formatPicker:
            // The rectangle is in the viewport's coordinates, so the viewport goes with it as the
            // widget to place the picker against.
            actions_.openPicker(part == Part::variantPicker ? PluginViewActions::Picker::variant
                                                            : PluginViewActions::Picker::format,
                                family, rect, *viewport());
            event->accept();
            return;
        case Part::hiddenBadge:
            // The reason is read anew at the click; if the family is no longer hidden, the click
            // is taken without effect.
            if (const auto reason = actions_.hidden().hiddenReasonForFamily(family.variants))
                actions_.clickHiddenBadge(family.representative(), *reason, family);
            event->accept();
            return;
        case Part::none:
            break;
        }
        dragStart_ = std::pair(index.row(), at);
    }
    QTableView::mousePressEvent(event);
    // Checked after the base class has updated the selection: a press that leaves several rows
    // selected, with a modifier key for example, inserts nothing.
    if (event->button() == Qt::LeftButton && index.isValid() && delegate_->touchMode() &&
        selectionModel()->selectedRows().size() == 1) {
        // A tap inserts once; the selection empties afterwards so the next tap is a change again.
        insertRow(index.row());
        // The view may be destroyed before the posted task runs, in which case the pointer is null
        // and nothing is done.
        actions_.queue().post([self = QPointer<FamilyTableView>(this)] {
            if (self)
                self->clearSelection();
        });
    }
}

void FamilyTableView::mouseMoveEvent(QMouseEvent* event) {
    // While a drag may still begin, the base class is not told of the moves, so sweeping across
    // rows does not extend the selection.
    if (!(event->buttons() & Qt::LeftButton) || !dragStart_) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    // Horizontal and vertical travel are added: 3 to the right and 4 down count as 7, which stays
    // a click if the threshold is 10.
    if ((event->position().toPoint() - dragStart_->second).manhattanLength() < QApplication::startDragDistance())
        return;
    const AudioPlugin plugin = model_.family(dragStart_->first).representative();
    // Cleared before the drag starts, so that moves arriving during or after it do not start a
    // second one.
    dragStart_.reset();
    actions_.drag(plugin);
}

void FamilyTableView::mouseReleaseEvent(QMouseEvent* event) {
    dragStart_.reset();
    QTableView::mouseReleaseEvent(event);
}

// Qt sends the second press of a quick pair here rather than to mousePressEvent. On a control it
// is taken without effect, so a fast double click runs the control's action once.
void FamilyTableView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The clicked row, whatever else is selected; the selection stays.
    const QModelIndex index = indexAt(event->position().toPoint());
    event->accept();
    if (event->button() == Qt::LeftButton && index.isValid() &&
        delegate_->hit(model_, index, visualRect(index), event->position()).first == FamilyTableDelegate::Part::none)
        insertRow(index.row());
}

// Inserts the current row, even when other rows are selected. The key is accepted without a
// current row too, so it does not travel on to a parent widget.
void FamilyTableView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        if (currentIndex().isValid())
            insertRow(currentIndex().row());
        return;
    }
    QTableView::keyPressEvent(event);
}

void FamilyTableView::contextMenuEvent(QContextMenuEvent* event) {
    // The row under the pointer, whatever is selected; off any row, no menu.
    event->accept();
    // The event's position is already in viewport coordinates, as indexAt expects; the menu itself
    // is placed by the global position.
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid())
        return;
    const PluginFamily& family = model_.family(index.row());
    actions_.openContextMenu(family.representative(), family, event->globalPos());
}

} // namespace orvane
