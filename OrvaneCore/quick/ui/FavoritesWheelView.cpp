/*
 * Paints the wheel from its model and keeps the animation progress and the centre's preview
 * itself. A model signal either repaints at once or, for hover and appearance, first restarts an
 * animation whose value drives hoverProgress_ or appearProgress_. Painting reads both, while
 * shape() builds the outline from the hovered slot and the hover progress alone. So hover changes
 * emit shapeChanged(), and the appearance does not.
 */
#include "OrvaneCore/quick/ui/FavoritesWheelView.h"

#include "OrvaneCore/cards/PluginThumbnail.h"
#include "OrvaneCore/looks/Palette.h"
#include "OrvaneCore/quick/AnnularSector.h"
#include "OrvaneCore/quick/FavoritesWheelModel.h"
#include "OrvaneCore/quick/WheelGeometry.h"
#include "OrvaneCore/quick/ui/WheelCenter.h"
#include "OrvaneCore/quick/ui/WheelSegment.h"

#include <QPainter>
#include <QRadialGradient>
#include <QVariantAnimation>

namespace orvane {

namespace {

// Leaves room for the shadow in the 528-point square: its centre lies at 264 + 4 and its radius is
// 260, so it ends exactly at the lower edge, 528.
constexpr double discDiameter = 500;
constexpr int hoverMilliseconds = 100;
constexpr int appearMilliseconds = 120;
constexpr int previewMaxPixel = 480;

} // namespace

FavoritesWheelView::FavoritesWheelView(FavoritesWheelModel& model, QWidget* parent)
    : QWidget(parent), model_(model), hoverAnimation_(new QVariantAnimation(this)),
      appearAnimation_(new QVariantAnimation(this)) {
    setFixedSize(int(WheelGeometry::size), int(WheelGeometry::size));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    // Both run from 0 to 1, so their values can be copied into the progress fields as they are.
    for (QVariantAnimation* animation : {hoverAnimation_, appearAnimation_}) {
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->setEasingCurve(QEasingCurve::OutCubic);
    }
    hoverAnimation_->setDuration(hoverMilliseconds);
    appearAnimation_->setDuration(appearMilliseconds);
    connect(hoverAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        hoverProgress_ = value.toDouble();
        update();
        emit shapeChanged();
    });
    connect(appearAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        appearProgress_ = value.toDouble();
        update();
    });
    const auto redraw = [this] { update(); };
    for (const auto signal : {&FavoritesWheelModel::contentChanged, &FavoritesWheelModel::sourceChanged,
                              &FavoritesWheelModel::familiesChanged, &FavoritesWheelModel::chainsChanged,
                              &FavoritesWheelModel::numpadItemsChanged, &FavoritesWheelModel::pageChanged,
                              &FavoritesWheelModel::storesChanged})
        connect(&model_, signal, this, redraw);
    connect(&model_, &FavoritesWheelModel::hoveredSlotChanged, this, &FavoritesWheelView::hoverChanged);
    connect(&model_, &FavoritesWheelModel::appearedChanged, this, &FavoritesWheelView::appearedChanged);
    // The signals report later changes only, so the state the model already has is taken over
    // here, without animation.
    appearProgress_ = model_.appeared() ? 1 : 0;
    shownHover_ = model_.hoveredSlot();
    refreshPreview();
}

FavoritesWheelView::~FavoritesWheelView() = default;

void FavoritesWheelView::setReduceMotion(bool reduce) {
    reduceMotion_ = reduce;
    update();
}

double FavoritesWheelView::scale() const {
    return reduceMotion_ ? 1 : 0.92 + 0.08 * appearProgress_;
}

double FavoritesWheelView::opacity() const {
    return reduceMotion_ ? 1 : appearProgress_;
}

void FavoritesWheelView::hoverChanged() {
    // The old run must stop before the progress is reset, or it would go on writing its own
    // values.
    hoverAnimation_->stop();
    // Saved before shownHover_ is overwritten. When the pointer goes from slot 2 to slot 5,
    // leftSlot_ is 2 and shownHover_ is 5, and one progress value moves 5 out while 2 returns.
    leftSlot_ = shownHover_;
    shownHover_ = model_.hoveredSlot();
    if (reduceMotion_) {
        // At 1 the new segment stands fully out and the left one, drawn at 1 - 1 = 0, is back in
        // place.
        hoverProgress_ = 1;
    } else {
        hoverProgress_ = 0;
        hoverAnimation_->start();
    }
    refreshPreview();
    update();
    emit shapeChanged();
}

void FavoritesWheelView::appearedChanged() {
    appearAnimation_->stop();
    if (model_.appeared() && !reduceMotion_) {
        appearProgress_ = 0;
        appearAnimation_->start();
    } else {
        // Disappearing is never animated: the progress drops to 0 at once. With reduced motion the
        // appearance jumps to 1 in the same way.
        appearProgress_ = model_.appeared() ? 1 : 0;
    }
    update();
}

void FavoritesWheelView::refreshPreview() {
    const std::optional<AudioPlugin> plugin = WheelCenter(model_).previewPlugin();
    if (!plugin) {
        preview_.reset();
        return;
    }
    // An existing thumbnail is given the new plug-in instead of being replaced, which keeps its
    // imageChanged connection.
    if (preview_) {
        preview_->setPlugin(*plugin);
        return;
    }
    preview_ = std::make_unique<PluginThumbnail>(*plugin, previewMaxPixel, model_.thumbnails());
    connect(preview_.get(), &PluginThumbnail::imageChanged, this, [this] { update(); });
}

QRegion FavoritesWheelView::shape() const {
    const double c = WheelGeometry::size / 2;
    QRegion region(QRect(int(c - discDiameter / 2), int(c - discDiameter / 2), int(discDiameter), int(discDiameter)),
                   QRegion::Ellipse);
    if (const std::optional<int> hovered = model_.hoveredSlot()) {
        const WheelSegment segment = WheelSegment::of(model_, *hovered);
        const QRectF frame(0, 0, WheelGeometry::size, WheelGeometry::size);
        // The outline is shifted by the same progress that paintEvent passes for the hovered
        // segment, so at 0.5 it stands half of the hover offset out. The radius has one point to
        // spare beyond the segment's edge.
        const QPolygonF outline =
            AnnularSector{*hovered, model_.slotCount(), WheelGeometry::innerRadius, WheelGeometry::outerRadius + 1}
                .path(frame)
                .translated(segment.hoverOffset() * hoverProgress_);
        region += QRegion(outline.toPolygon());
    }
    return region;
}

void FavoritesWheelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(WheelGeometry::size / 2, WheelGeometry::size / 2);
    painter.setOpacity(opacity());
    // Moving the centre to the origin and back makes the wheel grow about its middle: the point
    // (264, 264) stays put at any scale.
    painter.translate(centre);
    painter.scale(scale(), scale());
    painter.translate(-centre);

    // The disc's shadow: black at 0.45, blurred over 10 points, 4 points below.
    const double r = discDiameter / 2;
    QRadialGradient shadow(centre + QPointF(0, 4), r + 10);
    // With r = 250 this stop lies at 240 / 260, about 0.92: the shadow keeps its full strength up
    // to radius 240 and fades to nothing at 260.
    shadow.setColorAt((r - 10) / (r + 10), QColor::fromRgbF(0, 0, 0, 0.45f));
    shadow.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(centre + QPointF(0, 4), r + 10, r + 10);

    QColor disc = Palette::background();
    disc.setAlphaF(0.82f);
    painter.setBrush(disc);
    painter.drawEllipse(centre, r, r);
    painter.setPen(QPen(Palette::border(), 1));
    painter.setBrush(Qt::NoBrush);
    // Half the pen's width inside, so that the one-point line ends at the disc's edge.
    painter.drawEllipse(centre, r - 0.5, r - 0.5);

    for (int slot = 0; slot < model_.slotCount(); ++slot) {
        const WheelSegment segment = WheelSegment::of(model_, slot);
        // The hovered segment is tested first, so a slot that is both hovered and last left moves
        // outwards. Segments that are neither stay at 0.
        const double moved = segment.isHovered() ? hoverProgress_ : slot == leftSlot_ ? 1 - hoverProgress_ : 0;
        segment.paint(painter, moved);
    }
    WheelCenter(model_).paint(painter, centre, preview_ ? preview_->image() : std::nullopt);
}

} // namespace orvane
