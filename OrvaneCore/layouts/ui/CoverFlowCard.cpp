/*
 * Draws one card into a transparent image, in point coordinates whose origin is the card's
 * top-left corner. imageRect() sets how far the image reaches beyond the card, and both render()
 * and darkened() shift their painters by that rectangle, so that shadow, picture, border, badge
 * and veil line up. render() paints from back to front, and darkened() veils a copy of its result.
 * The centred flag and hidden reason have no setters, so a change of either takes a new card and a
 * new image.
 */
#include "OrvaneCore/layouts/ui/CoverFlowCard.h"
#include "OrvaneCore/cards/PluginTypeColor.h"
#include "OrvaneCore/cards/ui/CapsulePainter.h"
#include "OrvaneCore/cards/ui/PluginThumbnailPainter.h"
#include "OrvaneCore/looks/Palette.h"
#include "platform/ui/PaintCache.h"

#include <QPainter>
#include <QtMath>

namespace orvane {

CoverFlowCard::CoverFlowCard(const PluginFamily& family, bool centered, std::optional<HiddenItemsStore::Reason> hidden)
    : family_(family), centered_(centered), hidden_(hidden) {}

std::optional<HiddenBadge> CoverFlowCard::hiddenBadge() const {
    if (!hidden_)
        return std::nullopt;
    return HiddenBadge{.plugin = family_.representative(), .reason = *hidden_, .compact = false, .family = family_};
}

// Painting and the click test in CoverFlowView::mousePressEvent() both use this rectangle, so the
// clickable area follows the drawn badge.
std::optional<QRectF> CoverFlowCard::hiddenBadgeRect() const {
    const std::optional<HiddenBadge> badge = hiddenBadge();
    if (!badge)
        return std::nullopt;
    return QRectF(QPointF(badgeInset, badgeInset), CapsulePainter::size(badge->label()));
}

QPainterPath CoverFlowCard::outline(const QSizeF& size) {
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), size), cornerRadius, cornerRadius);
    return path;
}

// Must enclose the widest shadow ring that render() draws, or the shadow is cut off. When centred,
// the radius 22 spreads 11 points each way and the drop is 10, giving margins of 11 at the sides,
// 1 above and 21 below. Otherwise they are 5, 0 and 15.
QRectF CoverFlowCard::imageRect(const QSizeF& size) const {
    const qreal side = qCeil(shadowRadius() / 2);
    const qreal above = qCeil(std::max<qreal>(0, shadowRadius() / 2 - shadowDrop));
    return QRectF(QPointF(0, 0), size).adjusted(-side, -above, side, side + shadowDrop);
}

QImage CoverFlowCard::render(const QSizeF& size, const std::optional<QImage>& picture, qreal devicePixelRatio) const {
    const QRectF bounds = imageRect(size);
    QImage image((bounds.size() * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.translate(-bounds.topLeft());
    const QRectF rect(QPointF(0, 0), size);

    // A soft shadow as rings fading outwards, shadowDrop points down; the same for every card of
    // a size and kind, so drawn once.
    const qreal radius = shadowRadius();
    const qreal opacity = shadowOpacity();
    platform::PaintCache::paint(
        painter, bounds,
        QStringLiteral("coverflow-shadow|%1|%2|%3x%4").arg(radius).arg(opacity).arg(size.width()).arg(size.height()),
        [&](QPainter& drawing, const QRectF& area) {
            drawing.translate(area.topLeft() - bounds.topLeft()); // the card's origin
            drawing.setPen(Qt::NoPen);
            const int rings = 4;
            // The rings overlap, so their alphas build up towards the card. When centred, the
            // spreads are 22, 16.5, 11 and 5.5 at alpha 0.12 each, about 0.4 where all four lie on
            // top of each other.
            for (int ring = rings; ring >= 1; --ring) {
                const qreal spread = radius * ring / rings;
                drawing.setBrush(QColor::fromRgbF(0, 0, 0, opacity / (rings + 1)));
                drawing.drawRoundedRect(
                    rect.translated(0, shadowDrop).adjusted(-spread / 2, -spread / 2, spread / 2, spread / 2),
                    cornerRadius + spread / 2, cornerRadius + spread / 2);
            }
        });

    painter.save();
    painter.setClipPath(outline(size));
    const AudioPlugin representative = family_.representative();
    PluginThumbnailPainter::paint(painter, rect, picture, family_.visualRepresentative().effectiveType());
    painter.restore();

    QColor border = Palette::border();
    qreal width = 1;
    if (centered_) {
        border = PluginTypeColor::of(representative.effectiveType());
        border.setAlphaF(0.75f);
        width = 2;
    }
    platform::PaintCache::paint(
        painter, rect,
        QStringLiteral("coverflow-border|%1|%2").arg(QString::number(quint64(border.rgba64()), 16)).arg(width),
        [&](QPainter& drawing, const QRectF& area) {
            drawing.setPen(QPen(border, width));
            drawing.setBrush(Qt::NoBrush);
            // A pen straddles its path, so the path moves in by half the width to keep the stroke
            // inside the card. At width 2 the path radius is 15, and the stroke's outer edge meets
            // the 16 point corner.
            const qreal inset = width / 2;
            drawing.drawRoundedRect(area.adjusted(inset, inset, -inset, -inset), cornerRadius - inset,
                                    cornerRadius - inset);
        });

    // Both calls depend on hidden_ alone, so the rectangle has a value whenever the badge does.
    if (const std::optional<HiddenBadge> badge = hiddenBadge())
        CapsulePainter::paint(painter, *hiddenBadgeRect(), badge->label());
    return image;
}

QImage CoverFlowCard::darkened(const QImage& image, const QSizeF& size, qreal darkness) const {
    // A deep copy, because the caller keeps the unveiled image to darken again at another
    // strength.
    QImage veiled = image.copy();
    QPainter painter(&veiled);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(darkness);
    painter.translate(-imageRect(size).topLeft());
    // The veil is one drawing per size, blended at once rather than filled as a shape each time.
    platform::PaintCache::paint(
        painter, QRectF(QPointF(0, 0), size), QStringLiteral("coverflow-veil"),
        [](QPainter& drawing, const QRectF& area) { drawing.fillPath(outline(area.size()), Qt::black); });
    return veiled;
}

} // namespace orvane
