/*
 * Shows a long list of plugin families as a scrolling column, with visible widgets only for the
 * rows in or next to the viewport. Changes of list, size, scroll position, selection or stores
 * lead to relayout, which turns the scroll bar's value into a range of rows, moves the modules
 * that stay and hands the others to new rows through a pool. Clicks and keys change the selection
 * first, then the modules, and then scroll or insert. The viewport itself paints the rails and the
 * shadows under the modules.
 */
#include "OrvaneCore/layouts/ui/RackStudioView.h"
#include "OrvaneCore/cards/TouchMode.h"
#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/layouts/RackColor.h"
#include "OrvaneCore/layouts/RackModuleLayout.h"
#include "OrvaneCore/layouts/RackRailsBackground.h"
#include "OrvaneCore/library/HiddenItemsStore.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace orvane {

RackStudioView::RackStudioView(Collaborators collaborators, QWidget* parent)
    : QAbstractScrollArea(parent), c_(std::move(collaborators)) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumWidth(int(minimumWidth));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    // The viewport's rails and the scroll bar cover the whole view: nothing behind them is painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    touchMode_ = TouchMode::isOn(c_.defaults);
    groupIndex_ = RackModuleContent::groupIndex(c_.groups);

    scrollAnimation_ = new QVariantAnimation(this);
    scrollAnimation_->setDuration(scrollMilliseconds);
    scrollAnimation_->setEasingCurve(QEasingCurve::OutCubic);
    // Moving the bar is enough: its change arrives in scrollContentsBy, which places the modules.
    connect(scrollAnimation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { verticalScrollBar()->setValue(qRound(value.toReal())); });

    connect(&c_.hidden, &HiddenItemsStore::changed, this, [this] { relayout(true); });
    connect(&c_.groups, &FavoriteGroupsStore::groupsChanged, this, [this] {
        // Rebuilt before relayout, which passes the index to the content of each module it
        // refreshes.
        groupIndex_ = RackModuleContent::groupIndex(c_.groups);
        relayout(true);
    });
}

RackStudioView::~RackStudioView() = default;

void RackStudioView::setFamilies(const QList<PluginFamily>& families) {
    // The list shown already (lists share their data when copied), as on a switch back to the rack.
    const QList<PluginFamily>& shown = selection_.families();
    if (families.constData() == shown.constData() && families.size() == shown.size())
        return;
    selection_.setFamilies(families);
    // The range comes first because it clamps the scroll position that relayout reads; a shorter
    // list could otherwise leave the view past its end.
    updateScrollRange();
    relayout(true);
}

void RackStudioView::setReorderContext(const std::optional<FavoriteReorderContext>& context) {
    if (reorder_ == context)
        return;
    reorder_ = context;
    relayout(true);
}

void RackStudioView::refreshTouchMode() {
    const bool touch = TouchMode::isOn(c_.defaults);
    if (touch == touchMode_)
        return;
    touchMode_ = touch;
    // Touch mode changes the row height and the gap, so the range is stale as well as the modules.
    updateScrollRange();
    relayout(true);
}

qreal RackStudioView::moduleHeight() const {
    return RackModuleLayout::height(touchMode_);
}

qreal RackStudioView::gap() const {
    return touchMode_ ? 12 : 6;
}

// In content coordinates; the scroll offset is taken off by relayout.
qreal RackStudioView::rowTop(int index) const {
    return verticalInset + index * (moduleHeight() + gap());
}

void RackStudioView::updateScrollRange() {
    const int count = int(selection_.families().size());
    // Three rows of 100 with gaps of 6 and an inset of 10 make 20 + 300 + 12 = 332, so a viewport
    // of 300 scrolls from 0 to 32. An empty list is set apart because its count - 1 would yield a
    // negative gap.
    const qreal content = count == 0 ? 0 : 2 * verticalInset + count * moduleHeight() + (count - 1) * gap();
    verticalScrollBar()->setRange(0, std::max(0, qCeil(content) - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(qRound(moduleHeight() / 3));
}

QList<RackModuleView*> RackStudioView::liveModules() const {
    QList<RackModuleView*> modules = live_.values();
    // The hash has no order, so the modules are sorted from top to bottom.
    std::sort(modules.begin(), modules.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    return modules;
}

RackModuleView* RackStudioView::moduleOf(const QString& familyID) const {
    // Null for a family whose row has no module at present.
    return live_.value(familyID);
}

// Refreshing all gives each module its content again, for changes in stores, touch mode or list;
// otherwise modules that stay only get their place and selection.
void RackStudioView::relayout(bool refreshAll) {
    const QList<PluginFamily>& families = selection_.families();
    const qreal offset = verticalScrollBar()->value();
    const qreal row = moduleHeight() + gap();
    const int count = int(families.size());
    // One spare row is added at either end. With rows of 100, an inset of 10, an offset of 260 and
    // a height of 300, first is floor(2.5) - 1 = 1 and last is ceil(5.5) + 1 = 7, if the list is
    // that long. An empty list gives last = -1, so both loops are skipped and the live modules go
    // to the pool.
    const int first = std::max(0, int(std::floor((offset - verticalInset) / row)) - 1);
    const int last = std::min(count - 1, int(std::ceil((offset + viewport()->height() - verticalInset) / row)) + 1);

    // The modules that stay are taken out first, so that what remains in the live set is what
    // scrolled away and can be reused in this same pass.
    QHash<QString, RackModuleView*> kept;
    for (int i = first; i <= last; ++i) {
        const QString& id = families[i].id;
        if (RackModuleView* module = live_.take(id))
            kept.insert(id, module);
    }
    for (RackModuleView* module : std::as_const(live_)) {
        module->hide();
        pool_.push_back(module);
    }
    live_.clear();

    const int width = std::max(int(RackModuleLayout::minimumWidth), qRound(viewport()->width() - 2 * sideInset));
    for (int i = first; i <= last; ++i) {
        const PluginFamily& family = families[i];
        RackModuleView* module = kept.take(family.id);
        const bool fresh = module == nullptr;
        if (fresh) {
            if (!pool_.empty()) {
                module = pool_.back();
                pool_.pop_back();
            } else {
                module = new RackModuleView(c_, viewport());
                connect(module, &RackModuleView::clicked, this, &RackStudioView::moduleClicked);
                connect(module, &RackModuleView::doubleClicked, this, &RackStudioView::moduleDoubleClicked);
            }
        }
        module->setGeometry(qRound(sideInset), qRound(rowTop(i) - offset), width, qRound(moduleHeight()));
        const bool selected = selection_.isSelected(family);
        // A pooled module still holds its former family and needs the full content. One that kept
        // its family gets the cheaper selection update, which is also the animated one.
        if (fresh || refreshAll)
            module->setFamily(RackModuleContent::make(family, c_.hidden, c_.groups, groupIndex_), selected, touchMode_,
                              reorder_);
        else
            module->setSelected(selected);
        module->show();
        live_.insert(family.id, module);
    }
    // The shadows belong to the viewport's painting, so they must be redrawn whenever the modules
    // move.
    viewport()->update();
}

int RackStudioView::scrollTarget() const {
    // During a scroll this is where it will end, so quick key presses build on the destination and
    // not on a position halfway.
    return scrollAnimation_->state() == QAbstractAnimation::Running ? qRound(scrollAnimation_->endValue().toReal())
                                                                    : verticalScrollBar()->value();
}

void RackStudioView::finishScrolling() {
    if (scrollAnimation_->state() != QAbstractAnimation::Running)
        return;
    // Read before stopping: once stopped, scrollTarget gives the bar's current value and the rest
    // of the way would be lost.
    const int target = scrollTarget();
    scrollAnimation_->stop();
    verticalScrollBar()->setValue(target);
}

void RackStudioView::scrollToShow(int index) {
    // The row is widened by the inset on both sides, so the first row starts at 0 and the last
    // ends at the content's end, which keeps the margin visible there.
    const qreal target = RackSelection::scrollToShow(scrollTarget(), viewport()->height(),
                                                     rowTop(index) - verticalInset, moduleHeight() + 2 * verticalInset);
    const int clamped = std::clamp(qRound(target), 0, verticalScrollBar()->maximum());
    // Already there or on the way: a running animation goes on undisturbed.
    if (clamped == scrollTarget())
        return;
    scrollAnimation_->stop();
    // Starts at the bar's present value, so a change of target in mid-scroll does not jump.
    scrollAnimation_->setStartValue(qreal(verticalScrollBar()->value()));
    scrollAnimation_->setEndValue(qreal(clamped));
    scrollAnimation_->start();
}

void RackStudioView::moveSelection(int delta) {
    // Without an index there is nothing to show or scroll to.
    if (const std::optional<int> index = selection_.moveSelection(delta)) {
        relayout(false);
        scrollToShow(*index);
    }
}

void RackStudioView::insertSelected() {
    if (const std::optional<PluginFamily> family = selection_.selectedFamily())
        insert(*family);
}

void RackStudioView::insert(const PluginFamily& family) {
    c_.insertion.insert(family.representative());
}

void RackStudioView::moduleClicked(const QString& familyID) {
    setFocus(Qt::MouseFocusReason);
    selection_.select(familyID);
    relayout(false);
    // In touch mode one click both selects and inserts; the selection must be set by now, since
    // insertSelected reads it.
    if (touchMode_)
        insertSelected();
}

void RackStudioView::moduleDoubleClicked(const QString& familyID) {
    // A single click already inserts in touch mode, so a double click must not insert again.
    if (touchMode_)
        return;
    setFocus(Qt::MouseFocusReason);
    selection_.select(familyID);
    relayout(false);
    insertSelected();
}

// The rails stay still, on an opaque background: drawn once per size.
const QImage& RackStudioView::rails(const QSize& size, qreal devicePixelRatio) {
    static QImage cached; // an image, which may outlive the application object
    // Only the last size and ratio are kept. A call with others overwrites the image behind the
    // returned reference, so it should be used at once.
    if (cached.size() == size * devicePixelRatio && cached.devicePixelRatio() == devicePixelRatio)
        return cached;
    cached = QImage(size * devicePixelRatio, QImage::Format_RGB32);
    cached.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&cached);
    RackRailsBackground::paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return cached;
}

// The modules' shadow, 3 down and 3 around: stacked rounded rectangles, the same for every
// module of a size.
const QImage& RackStudioView::shadow(const QSize& moduleSize, qreal devicePixelRatio) {
    static QImage cached; // an image, which may outlive the application object
    const QSize size = moduleSize + QSize(2 * shadowSpread, 2 * shadowSpread);
    if (cached.size() == size * devicePixelRatio && cached.devicePixelRatio() == devicePixelRatio)
        return cached;
    cached = QImage(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    cached.setDevicePixelRatio(devicePixelRatio);
    // A new image's pixels are uninitialised, and the rings are blended onto them.
    cached.fill(Qt::transparent);
    QPainter painter(&cached);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF module(QPointF(shadowSpread, shadowSpread), QSizeF(moduleSize));
    // Each ring is one layer of 0.1375 opacity. Where two overlap they reach 1 - 0.8625² ≈ 0.256,
    // so the shade deepens towards the module. The radius grows with the ring, 5 + 2 = 7 for ring
    // 2, which keeps the corners concentric.
    for (int ring = shadowSpread; ring >= 1; --ring) {
        painter.setBrush(RackColor::black(0.55 / 4));
        painter.drawRoundedRect(module.adjusted(-ring, -ring, ring, ring), RackModuleView::cornerRadius + ring,
                                RackModuleView::cornerRadius + ring);
    }
    return cached;
}

void RackStudioView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const qreal ratio = viewport()->devicePixelRatioF();
    painter.drawImage(QPointF(0, 0), rails(viewport()->size(), ratio));
    // The modules' shadows, 3 down, under them. An opaque module hides the middle of its shadow,
    // which is left out; a dimmed one shows it.
    for (const RackModuleView* module : std::as_const(live_)) {
        const QImage& image = shadow(module->size(), ratio);
        const QPoint origin = module->pos() + QPoint(-shadowSpread, shadowDrop - shadowSpread);
        const QSize size = image.deviceIndependentSize().toSize();
        if (module->graphicsEffect()) {
            painter.drawImage(origin, image);
            continue;
        }
        // The module covers its whole width between its rounded corners, and its whole height
        // inside its outer columns.
        const int corner = int(RackModuleView::cornerRadius) + 1;
        // The module's rectangle in the shadow image's coordinates, less one column at each side
        // and the corner rows. With a spread and drop of 3, a 400 by 100 module covers x 4 to 401
        // and y 6 to 93 of a 406 by 106 image.
        const QRect covered =
            QRect(QPoint(shadowSpread, shadowSpread - shadowDrop), module->size()).adjusted(1, corner, -1, -corner);
        // Top, bottom, left and right of the covered part, without overlap, since translucent
        // pixels drawn twice would darken. In the same example the top band is 6 high, the bottom
        // one 12, and the side ones 4 wide. QRect's right and bottom are the last pixel inside,
        // hence the + 1.
        const QRect bands[] = {
            {0, 0, size.width(), covered.top()},
            {0, covered.bottom() + 1, size.width(), size.height() - covered.bottom() - 1},
            {0, covered.top(), covered.left(), covered.height()},
            {covered.right() + 1, covered.top(), size.width() - covered.right() - 1, covered.height()}};
        // The target is in logical units but the source in the image's own pixels, so only the
        // source is multiplied by the ratio.
        for (const QRect& band : bands)
            painter.drawImage(QRectF(origin + band.topLeft(), QSizeF(band.size())), image,
                              QRectF(QPointF(band.topLeft()) * ratio, QSizeF(band.size()) * ratio));
    }
}

void RackStudioView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    refreshTouchMode();
    updateScrollRange();
    // Modules that stay get their new width through their geometry, so their content need not be
    // made again.
    relayout(false);
}

void RackStudioView::scrollContentsBy(int, int) {
    // The deltas are not needed: relayout places rows from the bar's absolute value, so rounding
    // errors cannot add up.
    relayout(false);
}

void RackStudioView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        moveSelection(-1);
        break;
    case Qt::Key_Down:
        moveSelection(+1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        insertSelected();
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        // Returns before accept, so that keys not used here keep the state the base class gave
        // them and can travel on to a parent.
        return;
    }
    event->accept();
}

void RackStudioView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    refreshTouchMode();
    // Lets the arrows and Return work as soon as the rack appears, without a click.
    setFocus(Qt::OtherFocusReason);
}

bool RackStudioView::viewportEvent(QEvent* event) {
    // The arrows belong to the selection, not to the scroll bar.
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return event->isAccepted();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace orvane
