#include "OrvaneCore/layouts/ui/CoverFlowCard.h"
#include "OrvaneCore/cards/Palette.h"
#include "OrvaneCore/cards/PluginTypeColor.h"
#include "OrvaneCore/cards/ui/CapsulePainter.h"
#include "OrvaneCore/cards/ui/PluginThumbnailPainter.h"

#include <QPainter>

namespace orvane {

CoverFlowCard::CoverFlowCard(const PluginFamily& family, bool centered, std::optional<HiddenItemsStore::Reason> hidden)
    : family_(family), centered_(centered), hidden_(hidden) {}

std::optional<HiddenBadge> CoverFlowCard::hiddenBadge() const {
    if (!hidden_)
        return std::nullopt;
    return HiddenBadge{.plugin = family_.representative(), .reason = *hidden_, .compact = false, .family = family_};
}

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

QImage CoverFlowCard::render(const QSizeF& size, const std::optional<QImage>& picture, qreal devicePixelRatio) const {
    QImage image((size * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF rect(QPointF(0, 0), size);
    painter.setClipPath(outline(size));
    const AudioPlugin representative = family_.representative();
    PluginThumbnailPainter::paint(painter, rect, picture, family_.visualRepresentative().effectiveType());
    painter.setClipping(false);

    QColor border = Palette::border();
    qreal width = 1;
    if (centered_) {
        border = PluginTypeColor::of(representative.effectiveType());
        border.setAlphaF(0.75f);
        width = 2;
    }
    painter.setPen(QPen(border, width));
    painter.setBrush(Qt::NoBrush);
    const qreal inset = width / 2;
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), cornerRadius - inset, cornerRadius - inset);

    if (const std::optional<HiddenBadge> badge = hiddenBadge())
        CapsulePainter::paint(painter, *hiddenBadgeRect(), badge->label());
    return image;
}

} // namespace orvane
