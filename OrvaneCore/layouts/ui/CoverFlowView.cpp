/*
 * Lays out, paints and scrolls a row of cards in a single widget. The model decides which family
 * is centred and reports a change through centeredChanged(), which either starts a spring towards
 * the new card or jumps there. offset_ is the shared scroll position: painting, hit testing and
 * the star's place all derive from it through cardTransform(), and it changes only in setOffset().
 * Touchpad scrolling moves the offset directly and hands the nearest card back to the model once
 * the gesture rests. Card images and thumbnails are cached by family id and trimmed after each
 * paint.
 */
#include "OrvaneCore/layouts/ui/CoverFlowView.h"
#include "OrvaneCore/cards/FavoriteOrderArrows.h"
#include "OrvaneCore/cards/PluginThumbnail.h"
#include "OrvaneCore/cards/TextStyle.h"
#include "OrvaneCore/cards/TouchMode.h"
#include "OrvaneCore/cards/TypeBadge.h"
#include "OrvaneCore/cards/VariantCountBadge.h"
#include "OrvaneCore/cards/ui/CapsuleButton.h"
#include "OrvaneCore/cards/ui/FamilyFavoriteButtonView.h"
#include "OrvaneCore/cards/ui/FamilyPickerButton.h"
#include "OrvaneCore/cards/ui/FavoriteOrderArrowsView.h"
#include "OrvaneCore/cards/ui/PluginContextMenuSource.h"
#include "OrvaneCore/cards/ui/PluginDrag.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/layouts/ui/CoverFlowCard.h"
#include "OrvaneCore/layouts/ui/PluginMenuActions.h"
#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/looks/Palette.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "platform/UserDefaults.h"
#include "platform/ui/MenuAdapter.h"
#include "platform/ui/PaintCache.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

constexpr qreal favoriteSize = 16;
constexpr qreal favoritePadding = 8;
constexpr qreal favoriteInset = 10;
constexpr int captionFadeMilliseconds = 150;

// The star of the centred card on its dark disc.
class FavoriteDisc : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        platform::PaintCache::paint(painter, QRectF(rect()), QStringLiteral("coverflow-star-disc"),
                                    [](QPainter& drawing, const QRectF& area) {
                                        drawing.setPen(Qt::NoPen);
                                        drawing.setBrush(QColor::fromRgbF(0, 0, 0, 0.45f));
                                        drawing.drawEllipse(area);
                                    });
    }
};

// Plain text keeps a name that contains angle brackets from being read as markup. The label has no
// parent yet; the layout it is added to gives it one.
QLabel* captionLabel(const QString& text, const QFont& font, const QColor& color) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

CapsuleButton* badge(const CapsuleLabel& label, const QString& help = {}) {
    auto* button = new CapsuleButton;
    button->setLabel(label);
    button->setToolTip(help);
    return button;
}

} // namespace

// c_ is declared before model_, so the clock reference is ready when the model is built. The
// callbacks capture this and touch members that are initialised later, so they must not run until
// the constructor has created the caption and the disc.
CoverFlowView::CoverFlowView(Collaborators collaborators, QWidget* parent)
    : QWidget(parent), c_(std::move(collaborators)),
      model_(
          c_.clock, [this](const AudioPlugin& plugin) { c_.insertion.insert(plugin); },
          [this](bool animated) { centeredChanged(animated); }) {
    if (!c_.contextMenu)
        c_.contextMenu = PluginContextMenuSource(PluginMenuActions::completed({}));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // About 60 steps a second. The exact interval matters little, since stepSpring() measures the
    // time that really passed.
    springTimer_.setInterval(16);
    connect(&springTimer_, &QTimer::timeout, this, &CoverFlowView::stepSpring);
    restTimer_.setSingleShot(true);
    restTimer_.setInterval(scrollRestMilliseconds);
    connect(&restTimer_, &QTimer::timeout, this, &CoverFlowView::scrollRested);

    caption_ = new QWidget(this);
    captionLayout_ = new QVBoxLayout(caption_);
    captionLayout_->setContentsMargins(20, 0, 20, 0);
    captionLayout_->setSpacing(0);

    favoriteDisc_ = new FavoriteDisc(this);
    // 16 + 2 × 8 gives a disc of 32 points.
    const int discSide = qRound(favoriteSize + 2 * favoritePadding);
    favoriteDisc_->setFixedSize(discSide, discSide);
    favoriteDisc_->hide();
    // The identity in cardImage() records whether a card is hidden but not the reason, so the
    // images are dropped here to have a changed reason drawn too.
    connect(&c_.hidden, &HiddenItemsStore::changed, this, [this] {
        cards_.clear();
        update();
    });
}

// Defined here because destroying the thumbnails needs the complete PluginThumbnail type, which
// the header only declares.
CoverFlowView::~CoverFlowView() = default;

bool CoverFlowView::touchMode() const {
    return TouchMode::isOn(c_.defaults);
}

CoverFlowMetrics CoverFlowView::metrics() const {
    return CoverFlowMetrics::of(QSizeF(size()), touchMode());
}

void CoverFlowView::setFamilies(const QList<PluginFamily>& families) {
    // The list shown already (lists share their data when copied), as on a switch back here.
    const QList<PluginFamily>& shown = model_.families();
    if (families.constData() == shown.constData() && families.size() == shown.size())
        return;
    model_.setFamilies(families);
    // The same family may still be centred with other variants or another position, and
    // rebuildCaption() skips an id it already shows. Forgetting the id makes it build the caption
    // again.
    captionFamilyID_.clear();
    rebuildCaption();
    placeFavoriteButton();
    update();
}

void CoverFlowView::setReorderContext(const std::optional<FavoriteReorderContext>& context) {
    if (reorderContext_ == context)
        return;
    reorderContext_ = context;
    // The arrows receive their context only while the caption is being built, so the caption of
    // the same family has to be made anew.
    captionFamilyID_.clear();
    rebuildCaption();
}

qreal CoverFlowView::targetOffset() const {
    return model_.families().isEmpty() ? 0 : model_.centeredIndex() * metrics().step;
}

// Clears the velocity as well as the timer, or the next spring would start with speed left over
// from this one.
void CoverFlowView::settle() {
    springTimer_.stop();
    velocity_ = 0;
    setOffset(targetOffset());
}

// The cards are painted but the star is a child widget, so it has to be moved with each change of
// the offset. Assigning offset_ directly would leave it behind.
void CoverFlowView::setOffset(qreal offset) {
    offset_ = offset;
    placeFavoriteButton();
    update();
}

// The velocity is kept, so a change of centre during a running spring bends the movement instead
// of restarting it from rest. scrollingByHand_ makes the row glide even when the model reports an
// unanimated change, because the hand has left it between two cards.
void CoverFlowView::centeredChanged(bool animated) {
    if (animated || scrollingByHand_) {
        springClock_.restart();
        springTimer_.start();
    } else {
        settle();
    }
    rebuildCaption();
}

// A damped spring of the given response and damping fraction, integrated per frame.
void CoverFlowView::stepSpring() {
    // The lower bound keeps a zero interval from stalling the step, and the upper one keeps a long
    // pause from throwing the row far past its target.
    const qreal dt = std::clamp(springClock_.restart() / 1000.0, 0.001, 1.0 / 30);
    // With a response of 0.38 the stiffness is about 273 and the damping about 28.4. From rest,
    // 200 points short of the target, a step of 16 ms brings the velocity to about 875 points a
    // second and moves the row by about 14 points.
    const qreal stiffness = std::pow(2 * M_PI / springResponse, 2);
    const qreal damping = 2 * springDamping * std::sqrt(stiffness);
    // Read anew in each step, so the spring follows a centre that changes on the way.
    const qreal target = targetOffset();
    const qreal acceleration = -stiffness * (offset_ - target) - damping * velocity_;
    velocity_ += acceleration * dt;
    // Uses the velocity just updated, not the old one; this order keeps the integration steadier
    // at these step sizes.
    const qreal next = offset_ + velocity_ * dt;
    // Both limits are needed: a damping fraction below 1 lets the row overshoot, so it can be
    // close to the target while still moving fast.
    if (std::abs(next - target) < 0.25 && std::abs(velocity_) < 2) {
        settle();
        return;
    }
    setOffset(next);
}

void CoverFlowView::scrollRested() {
    const QList<PluginFamily>& families = model_.families();
    if (families.isEmpty())
        return;
    // Rounds to the nearest card: with a step of 200, an offset of 470 is 2.35 cards and picks
    // index 2.
    const int index = std::clamp(int(std::lround(offset_ / metrics().step)), 0, int(families.size()) - 1);
    // The flag is up only during this call, where centeredChanged() may read it.
    scrollingByHand_ = true;
    model_.scrolledTo(families[index].id);
    scrollingByHand_ = false;
    // Started here as well, without relying on the callback: if the nearest card is the one
    // already centred, the row still has to travel back to its exact place.
    springClock_.restart();
    springTimer_.start();
}

// Stacks a margin of 12, the row, a gap of 16, the caption and a margin of 12. Height left over is
// split into thirds: above the row, between row and caption, and below. With 90 points to spare
// the row starts at 42. In a window that is too low the spare height counts as 0 and the content
// runs past the bottom.
qreal CoverFlowView::rowCenterY() const {
    const CoverFlowMetrics m = metrics();
    const qreal rowHeight = m.cardHeight + CoverFlowMetrics::rowExtraHeight;
    const qreal extra = std::max<qreal>(0, height() - (12 + rowHeight + 16 + CoverFlowMetrics::captionHeight + 12));
    return 12 + extra / 3 + rowHeight / 2;
}

QRectF CoverFlowView::rowRect() const {
    const CoverFlowMetrics m = metrics();
    const qreal rowHeight = m.cardHeight + CoverFlowMetrics::rowExtraHeight;
    return {0, rowCenterY() - rowHeight / 2, qreal(width()), rowHeight};
}

// Repeats the sum in rowCenterY(); the two must change together, or the thirds no longer add up to
// the widget's height.
QRectF CoverFlowView::captionRect() const {
    const qreal extra =
        std::max<qreal>(0, height() - (12 + rowRect().height() + 16 + CoverFlowMetrics::captionHeight + 12));
    return {0, rowRect().bottom() + 16 + extra / 3, qreal(width()), CoverFlowMetrics::captionHeight};
}

QTransform CoverFlowView::cardTransform(int index) const {
    const CoverFlowMetrics m = metrics();
    // The signed distance from the centre, counted in cards: with a step of 200 and an offset of
    // 400, index 3 gives 1 and index 1 gives -1.
    const qreal t = index - offset_ / m.step;
    const CoverFlowMetrics::CardEffect e = m.effect(t);
    QTransform transform;
    // The calls take effect on a point in reverse order: the card's middle goes to the origin,
    // then the card is scaled, turned and finally moved into the row. This makes it turn and
    // shrink about its own middle rather than its corner.
    transform.translate(width() / 2.0 + (index * m.step - offset_) + e.offset, rowCenterY());
    transform.rotate(e.angle, Qt::YAxis);
    transform.scale(e.scale, e.scale);
    transform.translate(-m.cardWidth / 2, -m.cardHeight / 2);
    return transform;
}

QList<int> CoverFlowView::paintedIndexes() const {
    const QList<PluginFamily>& families = model_.families();
    if (families.isEmpty())
        return {};
    const CoverFlowMetrics m = metrics();
    const qreal centre = offset_ / m.step;
    // Half the width in steps, plus half a card. At a width of 1000 and a step of 200 this is 3,
    // so with card 5 in the middle the range is 2 to 8, widened by cardsBeyondView to 0 to 10 and
    // cut to the list.
    const qreal halfView = width() / 2.0 / m.step + 0.5;
    const int first = std::max(0, int(std::floor(centre - halfView)) - cardsBeyondView);
    const int last = std::min(int(families.size()) - 1, int(std::ceil(centre + halfView)) + cardsBeyondView);
    QList<int> indexes;
    for (int i = first; i <= last; ++i)
        indexes << i;
    const std::optional<QString>& centered = model_.centeredID();
    // Sorts from back to front: farther cards first, and the model's centred card last even while
    // the spring has not yet brought it to the middle. Cards at equal distance keep their list
    // order.
    std::stable_sort(indexes.begin(), indexes.end(), [&](int a, int b) {
        const bool aCentered = centered && families[a].id == *centered;
        const bool bCentered = centered && families[b].id == *centered;
        if (aCentered != bCentered)
            return bCentered;
        return std::abs(a - centre) > std::abs(b - centre);
    });
    return indexes;
}

// Walks the drawing order backwards, so the card seen on top wins where cards overlap. The point
// is mapped back into flat card coordinates and tested against the rounded outline, so shadows and
// cut corners do not count. A card turned exactly edge-on has no inverse and is passed over.
std::optional<int> CoverFlowView::cardAt(const QPointF& point) const {
    const QList<int> indexes = paintedIndexes();
    const QPainterPath outline = CoverFlowCard::outline(QSizeF(metrics().cardWidth, metrics().cardHeight));
    for (auto it = indexes.crbegin(); it != indexes.crend(); ++it) {
        bool invertible = false;
        const QTransform inverse = cardTransform(*it).inverted(&invertible);
        if (invertible && outline.contains(inverse.map(point)))
            return *it;
    }
    return std::nullopt;
}

CoverFlowCard CoverFlowView::card(int index) const {
    const PluginFamily& family = model_.families()[index];
    return CoverFlowCard(family, model_.isCentered(family), c_.hidden.hiddenReasonForFamily(family.variants));
}

// Returns the family's cached picture, creating it on first use. An existing one is pointed at the
// current visual representative, which may differ from the plug-in it was created for. The
// reference holds until trimCaches() drops the entry.
PluginThumbnail& CoverFlowView::thumbnail(int index) {
    const PluginFamily& family = model_.families()[index];
    auto found = thumbnails_.find(family.id);
    if (found == thumbnails_.end()) {
        auto picture = std::make_unique<PluginThumbnail>(family.visualRepresentative(), CoverFlowCard::pictureMaxPixel,
                                                         c_.thumbnails);
        connect(picture.get(), &PluginThumbnail::imageChanged, this, qOverload<>(&QWidget::update));
        found = thumbnails_.emplace(family.id, std::move(picture)).first;
    } else {
        found->second->setPlugin(family.visualRepresentative());
    }
    return *found->second;
}

// Caches in two stages. The identity covers what the flat image depends on, including the cache
// key of the picture, so a picture that arrives later causes a new render. Darkness stays out of
// it, because it changes with each scroll step and then only the veil has to be redone. The
// reference points into cards_, and another insertion may move it, so use it before asking for the
// next card.
const QImage& CoverFlowView::cardImage(int index, qreal darkness) {
    const CoverFlowCard flat = card(index);
    PluginThumbnail& picture = thumbnail(index);
    const CoverFlowMetrics m = metrics();
    const qreal ratio = devicePixelRatioF();
    const QString identity = QStringLiteral("%1|%2|%3|%4x%5@%6|%7")
                                 .arg(picture.loadIdentity())
                                 .arg(flat.isCentered())
                                 .arg(flat.isHidden())
                                 .arg(m.cardWidth)
                                 .arg(m.cardHeight)
                                 .arg(ratio)
                                 .arg(picture.image() ? picture.image()->cacheKey() : 0);
    CachedCard& cached = cards_[flat.family().id];
    const QSizeF size(m.cardWidth, m.cardHeight);
    if (cached.identity != identity) {
        cached.image = flat.render(size, picture.image(), ratio);
        cached.identity = identity;
        // The old veiled copy was made from the previous flat image, so it must not outlive it.
        cached.darkened = QImage();
    }
    if (darkness <= 0)
        return cached.image;
    if (cached.darkened.isNull() || cached.darkness != darkness) {
        cached.darkened = flat.darkened(cached.image, size, darkness);
        cached.darkness = darkness;
    }
    return cached.darkened;
}

// Keeps the painted range and two more cards on each side: painted indexes 4 to 12 keep 2 to 14.
// The indexes come in drawing order, so the ends have to be searched for. With nothing painted,
// both caches are emptied.
void CoverFlowView::trimCaches() {
    const QList<int> indexes = paintedIndexes();
    QSet<QString> kept;
    const QList<PluginFamily>& families = model_.families();
    if (!indexes.isEmpty()) {
        const auto [low, high] = std::minmax_element(indexes.begin(), indexes.end());
        for (int i = std::max(0, *low - 2); i <= std::min(int(families.size()) - 1, *high + 2); ++i)
            kept.insert(families[i].id);
    }
    for (auto it = thumbnails_.begin(); it != thumbnails_.end();)
        it = kept.contains(it->first) ? std::next(it) : thumbnails_.erase(it);
    for (auto it = cards_.begin(); it != cards_.end();)
        it = kept.contains(it.key()) ? std::next(it) : cards_.erase(it);
}

void CoverFlowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const CoverFlowMetrics m = metrics();
    const QSizeF size(m.cardWidth, m.cardHeight);
    for (const int index : paintedIndexes()) {
        const CoverFlowMetrics::CardEffect effect = m.effect(index - offset_ / m.step);
        const CoverFlowCard flat = card(index);
        const QTransform transform = cardTransform(index);
        // Includes the shadow margins, so a card stays painted while only its shadow still reaches
        // into the widget.
        const QRectF target = flat.imageRect(size);
        // The cards beyond the edges cost nothing to prepare.
        if (!transform.mapRect(target).intersects(rect()))
            continue;
        // Brightness is zero or negative for a dimmed card; its negation is the strength of the
        // veil.
        const QImage& image = cardImage(index, -effect.brightness);
        painter.setTransform(transform);
        painter.setOpacity(effect.opacity * flat.opacity());
        // The centred card at rest only moves: it is copied, not resampled.
        if (platform::PaintCache::onlyTranslates(painter))
            platform::PaintCache::blit(painter, target.topLeft(), image);
        else
            painter.drawImage(target, image);
    }
    painter.resetTransform();
    painter.setOpacity(1);
    // Runs after the loop, when no reference to a cached image is in use any more.
    trimCaches();
}

void CoverFlowView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The step depends on the widget's size, so the old offset no longer matches the centred card:
    // card 3 rests at 600 with a step of 200 but at 660 with 220. A running spring ends here too.
    settle();
    caption_->setGeometry(captionRect().toRect());
}

// A centre is ensured before settling, so the row appears at its place without a spring. Taking
// the focus lets the arrow and Return keys work at once.
void CoverFlowView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_.ensureCentered();
    settle();
    setFocus(Qt::OtherFocusReason);
    rebuildCaption();
}

void CoverFlowView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        model_.move(-1);
        break;
    case Qt::Key_Right:
        model_.move(+1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        model_.insertCentered();
        break;
    default:
        // Unhandled keys go to the base class, which leaves them for the parent widgets; only the
        // handled ones are accepted below.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Only notes which card was pressed; selecting waits for the release, because the press may still
// become a drag. A click on the hidden badge acts at once and returns before pressedCard_ is set,
// so its release selects nothing.
void CoverFlowView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    pressedCard_.reset();
    dragStarted_ = false;
    if (event->button() != Qt::LeftButton)
        return;
    const std::optional<int> index = cardAt(event->position());
    if (!index)
        return;
    const CoverFlowCard flat = card(*index);
    if (const std::optional<QRectF> badgeRect = flat.hiddenBadgeRect()) {
        // The badge rectangle is in card coordinates, so the pointer is mapped back through the
        // card's transform. cardAt() has already found this transform invertible.
        if (badgeRect->contains(cardTransform(*index).inverted().map(event->position()))) {
            flat.hiddenBadge()->click(c_.hidden);
            return;
        }
    }
    pressedCard_ = index;
    pressPoint_ = event->position();
}

void CoverFlowView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressedCard_ || !(event->buttons() & Qt::LeftButton) ||
        (event->position() - pressPoint_).manhattanLength() < QApplication::startDragDistance())
        return;
    const AudioPlugin plugin = model_.families()[*pressedCard_].representative();
    // The press is used up before the drag starts, so neither further moves nor a release can act
    // on it again.
    pressedCard_.reset();
    dragStarted_ = true;
    PluginDrag::start(*this, plugin);
}

void CoverFlowView::mouseReleaseEvent(QMouseEvent* event) {
    const std::optional<int> pressed = pressedCard_;
    pressedCard_.reset();
    // Counts as a click only if the release falls on the card that was pressed; sliding to another
    // card cancels it.
    if (!pressed || dragStarted_ || cardAt(event->position()) != pressed)
        return;
    model_.select(model_.families()[*pressed], touchMode());
}

// In touch mode the second tap of a double tap is one more tap.
void CoverFlowView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (touchMode()) {
        mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // Qt sends one more release after a double click. With no pressed card, that release does not
    // select the card a second time.
    pressedCard_.reset();
    if (event->button() != Qt::LeftButton)
        return;
    if (const std::optional<int> index = cardAt(event->position()))
        model_.activate(model_.families()[*index]);
}

void CoverFlowView::wheelEvent(QWheelEvent* event) {
    // Only continuous devices send pixels or a gesture phase.
    const bool precise =
        !event->pixelDelta().isNull() || event->phase() != Qt::NoScrollPhase ||
        (event->pointingDevice() && event->pointingDevice()->type() == QInputDevice::DeviceType::TouchPad);
    // A usual wheel notch reports 120, so this counts notches. The model is asked first, and only
    // what it does not consume can scroll the row freely.
    const QPointF lines = QPointF(event->angleDelta()) / 120.0;
    const bool hovering = rect().contains(event->position().toPoint());
    if (model_.wheel(lines.x(), lines.y(), precise, hovering) == CoverFlowModel::Wheel::consumed) {
        event->accept();
        return;
    }
    if (!precise || model_.families().isEmpty()) {
        event->ignore();
        return;
    }
    // Without pixel values the angle, given in eighths of a degree, is turned into degrees and
    // used as points: 120 becomes 15. The stronger axis wins, so a vertical swipe moves the row
    // too.
    const QPointF pixels =
        event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 8.0 : QPointF(event->pixelDelta());
    const qreal delta = std::abs(pixels.x()) > std::abs(pixels.y()) ? pixels.x() : pixels.y();
    // A running spring would pull against the fingers, so it stops and loses its speed before the
    // offset is set.
    springTimer_.stop();
    velocity_ = 0;
    // Five cards with a step of 200 end at 800. The check for an empty list above also keeps this
    // from going negative, which std::clamp does not allow.
    const qreal end = (model_.families().size() - 1) * metrics().step;
    setOffset(std::clamp(offset_ - delta, 0.0, end));
    // A reported end of the gesture centres a card at once; otherwise each event restarts the
    // timer, and the pause after the last one does it.
    if (event->phase() == Qt::ScrollEnd)
        scrollRested();
    else
        restTimer_.start();
    event->accept();
}

void CoverFlowView::contextMenuEvent(QContextMenuEvent* event) {
    const std::optional<int> index = cardAt(event->pos());
    if (!index || !c_.contextMenu)
        return;
    const PluginFamily& family = model_.families()[*index];
    platform::MenuAdapter::popup(c_.contextMenu(family.representative(), family), event->globalPos(), this);
}

void CoverFlowView::enterEvent(QEnterEvent* event) {
    hovering_ = true;
    QWidget::enterEvent(event);
}

void CoverFlowView::leaveEvent(QEvent* event) {
    hovering_ = false;
    QWidget::leaveEvent(event);
}

bool CoverFlowView::event(QEvent* event) {
    // The cards are drawings and not widgets, so the help text is looked up by position. Returning
    // true keeps QWidget from showing its own tooltip instead.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const std::optional<int> index = cardAt(help->pos())) {
            const PluginFamily& family = model_.families()[*index];
            QToolTip::showText(
                help->globalPos(),
                CoverFlowModel::cardHelp(family, model_.isCentered(family), Orvane::driver()->displayName()), this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(event);
}

// Puts the star near the top right corner of the centred card, or hides it when no card is
// centred. The button is made on first use, while the disc is still hidden, so showing the disc
// shows it as well.
void CoverFlowView::placeFavoriteButton() {
    QWidget* disc = favoriteDisc_;
    const std::optional<QString>& centered = model_.centeredID();
    const std::optional<int> index = centered ? model_.indexOf(*centered) : std::nullopt;
    if (!index) {
        disc->hide();
        return;
    }
    const PluginFamily& family = model_.families()[*index];
    if (!favoriteButton_) {
        favoriteButton_ = new FamilyFavoriteButtonView(family, favoriteSize, FavoritesStore::shared(),
                                                       PluginVariantStore::shared(), c_.defaults, disc);
    } else {
        favoriteButton_->setFamily(family);
    }
    const QSize hint = favoriteButton_->sizeHint();
    favoriteButton_->setGeometry((disc->width() - hint.width()) / 2, (disc->height() - hint.height()) / 2, hint.width(),
                                 hint.height());
    // The disc's centre lies 10 + 16 = 26 points from the card's top and right edges. Only this
    // point goes through the transform; the disc keeps its size while the card is turned or
    // scaled.
    const qreal radius = disc->width() / 2.0;
    const QPointF centre =
        cardTransform(*index).map(QPointF(metrics().cardWidth - favoriteInset - radius, favoriteInset + radius));
    disc->move((centre - QPointF(radius, radius)).toPoint());
    disc->show();
    disc->raise();
}

void CoverFlowView::rebuildCaption() {
    // Set before the early return below, since the widget's layout may have changed while the
    // centred family is the same.
    caption_->setGeometry(captionRect().toRect());
    const std::optional<PluginFamily> family = model_.centeredFamily();
    const QString id = family ? family->id : QString();
    if (id == captionFamilyID_ && captionLayout_->count() > 0)
        return;
    captionFamilyID_ = id;
    // takeAt() only unlinks an item, and a layout item does not own its widget, so both are
    // deleted. A fade still running is a child of the old content and goes with it.
    while (QLayoutItem* item = captionLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!family)
        return;
    const AudioPlugin plugin = family->representative();
    const int displayVariants = int(family->displayVariants().size());

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addStretch();
    titleRow->addWidget(captionLabel(family->displayName(), TextStyle(TextStyle::title2).font(QFont::Bold), Qt::white));
    if (displayVariants >= 2) {
        const VariantCountBadge count{displayVariants};
        titleRow->addWidget(badge(count.label(), count.help()));
    }
    titleRow->addStretch();
    column->addLayout(titleRow);

    auto* maker = captionLabel(plugin.manufacturer, TextStyle(TextStyle::headline).font(), Palette::secondaryText());
    maker->setAlignment(Qt::AlignCenter);
    column->addWidget(maker);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(8);
    controls->addStretch();
    controls->addWidget(badge(TypeBadge{plugin.effectiveType()}.label()));
    if (displayVariants >= 2)
        controls->addWidget(new FamilyPickerButton(FamilyPickerButton::Kind::variant, *family, Qt::white,
                                                   PluginVariantStore::shared(), PluginFormatPreference::shared(),
                                                   c_.insertion));
    if (family->formats().size() >= 2)
        controls->addWidget(new FamilyPickerButton(FamilyPickerButton::Kind::format, *family, Qt::white,
                                                   PluginVariantStore::shared(), PluginFormatPreference::shared(),
                                                   c_.insertion));
    if (const std::optional<QString> position = model_.positionText(*family))
        controls->addWidget(
            captionLabel(*position, TextStyle(TextStyle::caption).font(QFont::Normal, true), Palette::secondaryText()));
    if (reorderContext_) {
        auto* arrows =
            new FavoriteOrderArrowsView(FavoritesStore::shared(), FavoriteGroupsStore::shared(), c_.defaults);
        arrows->setArrows(FavoriteOrderArrows{.family = *family,
                                              .axis = FavoriteOrderArrows::Axis::horizontal,
                                              .onImage = false,
                                              .context = reorderContext_,
                                              .touchMode = touchMode()});
        controls->addWidget(arrows);
    }
    controls->addStretch();
    column->addLayout(controls);
    captionLayout_->addWidget(content);

    auto* fade = new QGraphicsOpacityEffect(content);
    content->setGraphicsEffect(fade);
    auto* animation = new QPropertyAnimation(fade, "opacity", content);
    animation->setDuration(captionFadeMilliseconds);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // Removing the effect, which also deletes it, spares later repaints the detour through an
    // offscreen pixmap. With content as the context, a caption replaced during the fade never gets
    // this call.
    connect(animation, &QPropertyAnimation::finished, content, [content] { content->setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace orvane
