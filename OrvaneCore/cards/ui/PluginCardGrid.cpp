/*
 * Lays the listed families out in equal cells and turns mouse, tooltip and context-menu events
 * into plug-in actions by asking the card under the pointer which part was hit. A new list goes
 * into the model first, then its distinct badge rows are noted, and from these, the viewport width
 * and the touch mode comes one size for all cards. Store changes only set flags and post a job to
 * the main queue, which rechecks the badge rows when needed and then repaints. Hover is kept as an
 * entering row and a leaving row over one shared animation, which the delegate reads back while
 * painting.
 */
#include "OrvaneCore/cards/ui/PluginCardGrid.h"

#include "OrvaneCore/cards/FormatPicker.h"
#include "OrvaneCore/cards/TouchMode.h"
#include "OrvaneCore/cards/VariantPicker.h"
#include "OrvaneCore/cards/ui/PluginCardDelegate.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/library/PluginVariantStore.h"
#include "OrvaneCore/looks/Palette.h"
#include "OrvaneCore/model/PluginFormatPreference.h"
#include "platform/MainQueue.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolTip>
#include <QtMath>

namespace orvane {

// The order of the members matters here: pictures_ takes its thumbnails from actions_, so actions_
// has to stay declared before it.
PluginCardGrid::PluginCardGrid(const Collaborators& collaborators, QWidget* parent)
    : QListView(parent), actions_(collaborators, *this),
      defaults_(collaborators.defaults ? *collaborators.defaults : platform::UserDefaults::standard()),
      pictures_(PluginCardModel::pictureMaxPixel, actions_.thumbnails()) {
    delegate_ = new PluginCardDelegate({actions_.hidden(), actions_.favorites(), actions_.variants()}, pictures_, this);
    // The delegate stores no hover stage of its own; it asks for the current one at each painting,
    // so an animation step needs a repaint and nothing else.
    delegate_->setHover([this](int row) { return hover(row); });
    setItemDelegate(delegate_);
    setModel(&model_);

    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setLayoutMode(QListView::SinglePass);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the bar always there, the viewport's width does not depend on the number of rows, so a
    // longer or shorter list cannot change the columns and thereby its own height.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::NoFrame);
    // Without tracking, move events come only while a button is held, and no card would ever be
    // found hovered.
    setMouseTracking(true);
    setDragEnabled(false);
    viewport()->setAttribute(Qt::WA_Hover, false);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Palette::background());
    colours.setColor(QPalette::Window, Palette::background());
    setPalette(colours);
    setAutoFillBackground(true);

    hoverAnimation_.setDuration(150);
    hoverAnimation_.setEasingCurve(QEasingCurve::OutQuad);
    hoverAnimation_.setStartValue(0.0);
    hoverAnimation_.setEndValue(1.0);
    // Each step repaints the whole viewport, since the entering and the leaving card can lie
    // anywhere in it.
    connect(&hoverAnimation_, &QVariantAnimation::valueChanged, viewport(), qOverload<>(&QWidget::update));

    connect(&actions_.hidden(), &HiddenItemsStore::changed, this, &PluginCardGrid::scheduleRepaint);
    connect(&actions_.favorites(), &FavoritesStore::keysChanged, this, &PluginCardGrid::scheduleRepaint);
    // The representative each card shows comes from these.
    connect(&actions_.variants(), &PluginVariantStore::explicitVariantsChanged, this, &PluginCardGrid::forgetBadgeRows);
    connect(&actions_.variants(), &PluginVariantStore::lastUsedChanged, this, &PluginCardGrid::forgetBadgeRows);
    connect(&actions_.formats(), &PluginFormatPreference::preferredChanged, this, &PluginCardGrid::forgetBadgeRows);
    connect(&pictures_, &CardPictures::pictureChanged, this, [this](const QString& key) {
        const auto row = delegate_->paintedRows().constFind(key);
        if (row != delegate_->paintedRows().cend())
            viewport()->update(visualRect(model_.index(*row)));
    });
    // Comes last because it hands the touch mode and the first card size to delegate_, which must
    // exist by then.
    refreshSettings();
}

PluginCardGrid::~PluginCardGrid() = default;

void PluginCardGrid::setFamilies(const QList<PluginFamily>& families) {
    // Compares storage, not contents, and must do so before the model takes the new list. An equal
    // list in other storage counts as new, which costs a recount but gives the same layout.
    const bool same = families.constData() == model_.families().constData();
    const bool reset = model_.setFamilies(families);
    if (!same)
        noteBadgeRows();
    if (!reset)
        return;
    // All of these hold row numbers, which may stand for other families after a reset. When the
    // model was not reset, the rows still mean the same families and a press under way survives.
    press_.reset();
    hoveredRow_.reset();
    leavingRow_.reset();
    delegate_->forgetPaintedRows();
}

void PluginCardGrid::setReorderContext(const std::optional<FavoriteReorderContext>& context) {
    if (delegate_->reorderContext() == context)
        return;
    delegate_->setReorderContext(context);
    scheduleRepaint();
}

void PluginCardGrid::refreshSettings() {
    metrics_ = CardGridMetrics{.cardWidth = CardGridMetrics::storedCardWidth(defaults_),
                               .touchMode = TouchMode::isOn(defaults_)};
    // The noted badge rows carry a touch mode too; layOutCells writes it into them before it
    // measures.
    delegate_->setTouchMode(metrics_.touchMode);
    layOutCells();
}

void PluginCardGrid::noteBadgeRows() {
    // Cleared first, so that a job already posted does not do the same work again once setFamilies
    // has led here.
    badgeRecheckPending_ = false;
    // The list of a moment ago again, as when Backspace brings the whole library back.
    for (const ListedBadgeRows& earlier : std::as_const(recentLists_)) {
        // A test of shared storage costs the same for one family or 20,000. The stored rows are
        // valid as long as the stores stand still; forgetBadgeRows empties the list when they
        // change.
        if (earlier.families.isSharedWith(model_.families())) {
            badgeRows_ = earlier.rows;
            layOutCells();
            return;
        }
    }
    const PluginCardModel::Stores stores{actions_.hidden(), actions_.favorites(), actions_.variants()};
    // One flag per index of knownBadgeRows_, telling whether that row is in badgeRows_ yet. It
    // grows along when badgeRow adds a row: with three known rows, a new one gets index 3 and the
    // flags are resized to four.
    std::vector<bool> listed(std::size_t(knownBadgeRows_.size()), false);
    badgeRows_.clear();
    for (const PluginFamily& family : model_.families()) {
        // The library hands the same member lists again while its records are unchanged: their
        // card's badge row is the one found before, until a store changes. A search that matches
        // some members only makes their list anew each time: it replaces no family found whole.
        const auto found = badgeRowOf_.constFind(family.id);
        int known = -1;
        if (found != badgeRowOf_.cend() && found->variants.isSharedWith(family.variants) &&
            found->matching.isSharedWith(family.matching) && found->preferredKey == family.preferredKey)
            known = found->row;
        if (known < 0) {
            known = badgeRow(family, stores);
            // Say a family of three variants was noted whole and a search now matches two of them.
            // The new row is used for this list, but the whole entry stays, so clearing the search
            // finds it again. A family first met through a search is stored as it is.
            const bool whole = family.matching.isSharedWith(family.variants) && !family.preferredKey;
            if (whole || found == badgeRowOf_.cend())
                badgeRowOf_.insert(family.id, {family.variants, family.matching, family.preferredKey, known});
        }
        const std::size_t row = std::size_t(known);
        if (row >= listed.size())
            listed.resize(row + 1, false);
        if (!listed[row]) {
            listed[row] = true;
            badgeRows_ << knownBadgeRows_.at(qsizetype(row));
        }
    }
    // These rows may hold an older touch mode when they are taken out again; that does no harm,
    // because layOutCells sets it anew each time.
    recentLists_.prepend({model_.families(), badgeRows_});
    if (recentLists_.size() > 2)
        recentLists_.removeLast();
    layOutCells();
}

// Builds the family's card without reorder context or touch mode, as neither enters the key. The
// key is the type and three parts, each after a bar, and a missing part stays as an empty place: a
// card with no variant picker gives type||format|version, which cannot be taken for one with no
// format picker.
int PluginCardGrid::badgeRow(const PluginFamily& family, const PluginCardModel::Stores& stores) {
    const PluginCardModel card = PluginCardModel::make(family, stores, std::nullopt, false);
    QString key = card.type.rawValue();
    for (const QString& part :
         {card.showsVariantPicker ? VariantPicker::text(family) : QString(),
          card.showsFormatPicker ? FormatPicker::text(family) : QString(), card.versionText.value_or(QString())})
        key += QLatin1Char('|') + part;
    // Thousands of families share a few rows of badges: each is kept once.
    const auto known = badgeRowIndex_.constFind(key);
    if (known != badgeRowIndex_.cend())
        return *known;
    // Rows are only appended until all are forgotten together, so an index once handed out stays
    // valid in badgeRowOf_ and badgeRowIndex_.
    knownBadgeRows_ << card;
    badgeRowIndex_.insert(key, int(knownBadgeRows_.size() - 1));
    return int(knownBadgeRows_.size() - 1);
}

// The caches go together, because the numbers in two of them point into knownBadgeRows_.
// badgeRows_ itself stays until the posted job runs, so a resize in between still has rows to
// measure.
void PluginCardGrid::forgetBadgeRows() {
    recentLists_.clear();
    badgeRowOf_.clear();
    knownBadgeRows_.clear();
    badgeRowIndex_.clear();
    // The library may have handed its list before this store change reached the grid.
    badgeRecheckPending_ = true;
    scheduleRepaint();
}

void PluginCardGrid::layOutCells() {
    // The whole width beside the scroll bar, the inset included.
    const CardGridMetrics::Columns columns = metrics_.columns(viewport()->width() + viewportMargins().left());
    const qreal spacing = metrics_.spacing();
    int lines = 1;
    // The row that needs the most lines decides for every card: needs of 1, 2 and 1 give 2. An
    // empty list keeps one line.
    for (PluginCardModel& row : badgeRows_) {
        row.touchMode = metrics_.touchMode;
        lines = std::max(lines, PluginCardView::badgeLines(row, columns.cellWidth));
    }
    const QSizeF card(columns.cellWidth, PluginCardView::height(columns.cellWidth, metrics_.touchMode, lines));
    // Each grid cell holds its card with half the spacing on every side.
    const QSize cell(qCeil(card.width() + spacing), qCeil(card.height() + spacing));
    // The cell already brings half the spacing to the left of the first card, so only the rest
    // becomes margin: an inset of 16 with a spacing of 12 leaves 16 - 6 = 10. It is held at 0 when
    // the half spacing is the larger.
    const int inset = std::max(0, qFloor(columns.leftInset - spacing / 2));
    // The line count needs no test of its own, since it is part of the card's height.
    const bool changed = delegate_->cardSize() != card || gridSize() != cell || viewportMargins().left() != inset;
    if (!changed)
        return;
    delegate_->setCardSize(card, lines);
    setSpacing(0);
    setGridSize(cell);
    // New margins resize the viewport, which can lead back here through resizeEvent. The card and
    // cell sizes are set before, so that inner call finds nothing changed and returns.
    setViewportMargins(inset, 0, 0, 0);
    scheduleDelayedItemsLayout();
}

// visualRect follows the scroll offset, so the card comes in viewport coordinates. The point may
// still lie in the gap around the card or outside its rounded corners; callers must ask hit()
// before they act.
std::optional<std::pair<int, PluginCardView>> PluginCardGrid::cardAt(const QPoint& position) const {
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return std::nullopt;
    return std::pair<int, PluginCardView>(index.row(), delegate_->card(model_.family(index.row()), visualRect(index)));
}

std::optional<PluginCardView> PluginCardGrid::card(int row) const {
    if (row < 0 || row >= model_.rowCount())
        return std::nullopt;
    return delegate_->card(model_.family(row), visualRect(model_.index(row)));
}

// One animation drives both rows in opposite directions. A card left at stage 0.6 is at 0.6 * (1 -
// 0.25) = 0.45 when the progress is 0.25.
qreal PluginCardGrid::hover(int row) const {
    const qreal progress = hoverAnimation_.currentValue().toReal();
    if (hoveredRow_ == row)
        return progress;
    if (leavingRow_ == row)
        return leavingFrom_ * (1 - progress);
    return 0;
}

void PluginCardGrid::setHoveredRow(std::optional<int> row) {
    if (row == hoveredRow_)
        return;
    if (hoveredRow_) {
        // Read before the row and the animation change, so that a card left halfway through its
        // fade goes back from the stage it had and does not jump to full.
        leavingFrom_ = hover(*hoveredRow_);
        leavingRow_ = hoveredRow_;
    }
    hoveredRow_ = row;
    hoverAnimation_.stop();
    hoverAnimation_.setCurrentTime(0);
    hoverAnimation_.start();
    viewport()->update();
}

// Only notes the card and part pressed; the action waits for the release. A press in a gap leaves
// press_ empty, so neither a drag nor a click can follow from it.
void PluginCardGrid::mousePressEvent(QMouseEvent* event) {
    event->accept();
    press_.reset();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    if (const auto found = cardAt(at)) {
        const PluginCardView::Part part = found->second.hit(at);
        if (part != PluginCardView::Part::none)
            press_ = Press{found->first, at, part};
    }
}

void PluginCardGrid::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    const QPoint at = event->position().toPoint();
    if (!(event->buttons() & Qt::LeftButton)) {
        const auto found = cardAt(at);
        const bool inside = found && found->second.hit(at) != PluginCardView::Part::none;
        setHoveredRow(inside ? std::optional<int>(found->first) : std::nullopt);
        return;
    }
    if (!press_ || (at - press_->position).manhattanLength() < QApplication::startDragDistance())
        return;
    const Press press = *press_;
    // From here on the press is spent: the coming release clicks nothing, even when the pointer
    // went too far from a button and no drag starts.
    press_.reset();
    // The star, the arrows, the pickers and the badge are buttons: dragging from them drags nothing.
    if (press.part != PluginCardView::Part::card && press.part != PluginCardView::Part::userMark)
        return;
    if (const std::optional<PluginCardView> pressed = card(press.row))
        actions_.drag(pressed->model().representative);
}

void PluginCardGrid::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !press_)
        return;
    const Press press = *press_;
    // Copied and emptied before click(), so that nothing the action sets off can meet the same
    // press again.
    press_.reset();
    const QPoint at = event->position().toPoint();
    const auto found = cardAt(at);
    // A click counts only when it ends on the part it began on: pressing the star and letting go
    // on the card's body does nothing.
    if (!found || found->first != press.row || found->second.hit(at) != press.part)
        return;
    click(press.row, press.part);
}

void PluginCardGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first click of the pair has inserted already; the second does nothing.
    event->accept();
    // The release that follows finds no press. This holds for all parts, so the second of two
    // quick clicks on the star is dropped as well.
    press_.reset();
}

void PluginCardGrid::click(int row, PluginCardView::Part part) {
    // The view is a copy held through the whole switch, and model refers into it, so an action
    // that changes the list does not pull the card away.
    const std::optional<PluginCardView> view = card(row);
    if (!view)
        return;
    const PluginCardModel& model = view->model();
    using Part = PluginCardView::Part;
    switch (part) {
    case Part::star:
        if (model.star.action)
            model.star.action();
        break;
    case Part::arrowUp:
        actions_.move(model.arrows, -1);
        break;
    case Part::arrowDown:
        actions_.move(model.arrows, 1);
        break;
    case Part::hiddenBadge:
        if (model.hiddenReason)
            actions_.clickHiddenBadge(model.representative, *model.hiddenReason, model.family);
        break;
    case Part::variantPicker:
    case Part::formatPicker:
        // The picker's rectangle is in viewport coordinates, hence the viewport as the widget that
        // goes with it.
        actions_.openPicker(part == Part::variantPicker ? PluginViewActions::Picker::variant
                                                        : PluginViewActions::Picker::format,
                            model.family, view->partRect(part), *viewport());
        break;
    case Part::card:
    case Part::userMark:
        actions_.insert(model.representative);
        break;
    // The ground of the arrows outside both buttons takes the click without inserting the plug-in.
    case Part::arrows:
    case Part::none:
        break;
    }
}

void PluginCardGrid::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    const auto found = cardAt(event->pos());
    if (!found || found->second.hit(event->pos()) == PluginCardView::Part::none)
        return;
    const PluginCardModel& model = found->second.model();
    actions_.openContextMenu(model.representative, model.family, event->globalPos());
}

void PluginCardGrid::leaveEvent(QEvent* event) {
    QListView::leaveEvent(event);
    setHoveredRow(std::nullopt);
}

void PluginCardGrid::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    layOutCells();
}

void PluginCardGrid::hideEvent(QHideEvent* event) {
    QListView::hideEvent(event);
    if (event->spontaneous())
        return; // the window itself went
    // The first card of the top line in view, even when that line is partly scrolled away.
    firstInView_ = QString();
    // A single point may meet no item, so points two pixels apart are tried down one cell's
    // height, in the middle of the first column. If none is found, the id stays empty and the grid
    // opens at the top.
    for (int y = 0; y < gridSize().height(); y += 2) {
        if (const QModelIndex first = indexAt(QPoint(gridSize().width() / 2, y)); first.isValid()) {
            firstInView_ = model_.family(first.row()).id;
            break;
        }
    }
}

void PluginCardGrid::showEvent(QShowEvent* event) {
    QListView::showEvent(event);
    if (!firstInView_)
        return;
    // Taken out at once, so that a later show without a hide of the grid itself leaves the scroll
    // position alone.
    const QString id = *std::exchange(firstInView_, std::nullopt);
    // Cells may have been resized while hidden; scrollTo needs the new positions, not those of the
    // layout still waiting.
    executeDelayedItemsLayout();
    if (const std::optional<int> row = id.isEmpty() ? std::nullopt : model_.row(id))
        scrollTo(model_.index(*row), QAbstractItemView::PositionAtTop);
    else
        verticalScrollBar()->setValue(0);
}

bool PluginCardGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto found = cardAt(help->pos());
        const QString text = found ? found->second.help(found->second.hit(help->pos())) : QString();
        // An empty text also takes away a tip still open from another part. Returning true keeps
        // the view from asking the delegate for a tip of its own.
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport());
        return true;
    }
    if (event->type() == QEvent::Leave)
        setHoveredRow(std::nullopt);
    return QListView::viewportEvent(event);
}

// Further calls before the job runs add nothing, but a recheck flagged meanwhile is still seen,
// because the job reads the flag only when it runs. The guarded pointer covers a grid destroyed
// before that.
void PluginCardGrid::scheduleRepaint() {
    if (repaintPending_)
        return;
    repaintPending_ = true;
    actions_.queue().post([self = QPointer<PluginCardGrid>(this)] {
        if (!self)
            return;
        // Cleared before the work, so that a change arriving during it can post a job of its own.
        self->repaintPending_ = false;
        if (self->badgeRecheckPending_)
            self->noteBadgeRows();
        self->viewport()->update();
    });
}

} // namespace orvane
