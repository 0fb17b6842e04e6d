/*
 * Composes the round centre of the wheel in two steps: the model's state becomes a list of
 * elements, then paint() measures and draws them. middle() chooses between the hovered family, the
 * hovered chain and a header for the current content. paint() lays out the footer first, from the
 * bottom of the disc upwards, because the room it leaves decides where the middle block is
 * centred. The model is held by reference, so it must outlive this object and stay unchanged
 * during a paint, in which middle() and previewPlugin() each ask for the hovered slot.
 */
#include "OrvaneCore/quick/ui/WheelCenter.h"

#include "OrvaneCore/cards/PluginTypeColor.h"
#include "OrvaneCore/cards/ui/PluginThumbnailPainter.h"
#include "OrvaneCore/looks/Palette.h"
#include "OrvaneCore/model/Plural.h"
#include "OrvaneCore/quick/FavoritesWheelModel.h"
#include "platform/ui/SymbolIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace orvane {

namespace {

// Distances in the same units as the diameter: 12 kept free at the top and bottom of the disc, 5
// between the middle block and the footer, 4 between the rows of the footer.
constexpr double padding = 12;
constexpr double spacing = 5;
constexpr double footerSpacing = 4;
constexpr QSizeF thumbnailSize(156, 88);
constexpr int shownChainItems = 6;

QColor white(double alpha) {
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

// paint() uses this for the total height and again for the step to the next element; the block is
// centred only while the two agree. A symbol takes 1.2 times its points, so 16 gives 19.2.
double heightOf(const WheelCenter::Element& element) {
    switch (element.kind) {
    case WheelCenter::Element::Kind::symbol:
        return element.symbolPoints * 1.2;
    case WheelCenter::Element::Kind::thumbnail:
        return thumbnailSize.height();
    case WheelCenter::Element::Kind::label:
        return element.label.size().height();
    }
    return 0;
}

} // namespace

WheelCenter::WheelCenter(const FavoritesWheelModel& model) : model_(model) {}

WheelCenter::Element WheelCenter::symbol(const QString& name, double points, const QColor& color) {
    return {.kind = Element::Kind::symbol, .symbol = name, .symbolPoints = points, .color = color};
}

// Each label gets the full column width. A maxLines of 0 lifts the line limit, and a minScale of 1
// rules out shrinking, so an overlong text is cut at once.
WheelCenter::Element WheelCenter::text(const QString& text, double points, QFont::Weight weight, const QColor& color,
                                       int maxLines, double minScale) {
    return {.kind = Element::Kind::label,
            .label = WheelLabel{text, points, weight, color, columnWidth, maxLines, minScale}};
}

// The item picks the plug-in to show from the thumbnails at hand. A hovered chain gives none,
// since its preview has no thumbnail element.
std::optional<AudioPlugin> WheelCenter::previewPlugin() const {
    if (const std::optional<WheelItem> item = model_.hoveredItem())
        return item->visualPlugin(model_.thumbnails());
    return std::nullopt;
}

// A hovered slot takes over the whole block, a family being asked for before a chain. The
// thumbnail element carries just its outline colour, the type's tint at half opacity, because
// paint() gets the picture from its caller.
QList<WheelCenter::Element> WheelCenter::middle() const {
    if (const std::optional<WheelItem> item = model_.hoveredItem()) {
        const QColor tint = PluginTypeColor::of(item->plugin.effectiveType());
        QColor outline = tint;
        outline.setAlphaF(0.5f);
        return {{.kind = Element::Kind::thumbnail, .color = outline},
                text(item->title, 13, QFont::DemiBold, Qt::white, 2, 0.8)};
    }
    if (model_.hoveredChain())
        return chainPreview();
    return contentHeader();
}

// Needs a hovered chain, as the optional is dereferenced at once; middle() tests it before
// calling.
QList<WheelCenter::Element> WheelCenter::chainPreview() const {
    const PluginChain chain = model_.hoveredChain()->chain;
    QList<Element> elements = {symbol(chain.displaySymbol(), 15, chain.tint()),
                               text(chain.name, 13, QFont::DemiBold, Qt::white, 2, 0.8)};
    // The first line keeps the usual gap of 5 below the name, and the following ones sit 1 apart
    // so that they read as one list.
    const auto line = [&elements](const QString& content, bool first) {
        Element element = text(content, 9.5, QFont::Normal, Palette::secondaryText(), 1, 0.8);
        element.spacingBefore = first ? spacing : 1;
        elements << element;
    };
    for (int i = 0; i < chain.items.size() && i < shownChainItems; ++i)
        line(QStringLiteral("%1. %2").arg(i + 1).arg(chain.items[i].name), i == 0);
    // Negative for a chain of fewer than six effects. Nine effects give six lines and a remainder
    // of 3 for the closing line; exactly six give 0 and no closing line.
    const qsizetype more = chain.items.size() - shownChainItems;
    if (more > 0)
        line(QStringLiteral("… et %1").arg(
                 Plural::counted(more, QStringLiteral("autre effet"), QStringLiteral("autres effets"))),
             false);
    return elements;
}

// The hints for an empty state pass 0 as their line limit, so that whole sentences wrap instead of
// ending in an ellipsis.
QList<WheelCenter::Element> WheelCenter::contentHeader() const {
    const QColor secondary = Palette::secondaryText();
    switch (model_.content()) {
    case WheelContent::chains:
        if (!model_.chains().isEmpty())
            return {
                symbol(QStringLiteral("link"), 16, secondary),
                text(QStringLiteral("Chaînes d'effets"), 13, QFont::DemiBold, Qt::white),
                text(Plural::counted(model_.chains().size(), QStringLiteral("chaîne")), 10, QFont::Normal, secondary)};
        return {symbol(QStringLiteral("link"), 16, secondary),
                text(QStringLiteral("Aucune chaîne d'effets"), 12, QFont::DemiBold, Qt::white),
                text(QStringLiteral("Créez-en dans la bibliothèque › « Chaînes d'effets »."), 9.5, QFont::Normal,
                     secondary, 0)};
    case WheelContent::favorites: {
        if (model_.hasNoFavorites())
            return {symbol(QStringLiteral("star"), 18, secondary),
                    text(QStringLiteral("Aucun favori.\nCliquez l'étoile ☆ d'une carte dans la bibliothèque."), 10,
                         QFont::Normal, secondary, 0)};
        QList<Element> elements = {
            symbol(model_.source().isFavorites() ? QStringLiteral("star.fill") : QStringLiteral("folder.fill"), 16,
                   secondary),
            text(model_.sourceTitle(), 13, QFont::DemiBold, Qt::white, 2, 0.75)};
        // The case of no favourites at all has returned above, so this is a source that is empty
        // on its own: it keeps its icon and title and gains a second line.
        if (model_.families().isEmpty())
            elements << text(QStringLiteral("Groupe vide"), 10, QFont::Normal, secondary);
        return elements;
    }
    case WheelContent::numpad:
        // Three assigned slots read "3/10 emplacements"; none at all falls through to the hint on
        // how to assign one.
        if (const int assigned = model_.assignedSlotCount(); assigned >= 1)
            return {symbol(QStringLiteral("keyboard"), 16, secondary),
                    text(QStringLiteral("Pavé numérique"), 13, QFont::DemiBold, Qt::white),
                    text(QStringLiteral("%1/10 emplacements").arg(assigned), 10, QFont::Normal, secondary)};
        return {symbol(QStringLiteral("keyboard"), 16, secondary),
                text(QStringLiteral("Aucun emplacement assigné.\nGlissez un plugin sur un emplacement de la barre "
                                    "en bas de la bibliothèque."),
                     9.5, QFont::Normal, secondary, 0)};
    }
    return {};
}

// The page is counted from zero, as paint() compares it with the index of each dot.
std::optional<std::pair<int, int>> WheelCenter::pageDots() const {
    if (model_.content() == WheelContent::numpad || model_.pageCount() < 2)
        return std::nullopt;
    return std::pair(model_.pageCount(), model_.page());
}

std::optional<QString> WheelCenter::sourceCounter() const {
    if (model_.content() != WheelContent::favorites)
        return std::nullopt;
    // The index is printed as it comes, with nothing added. A single source needs no counter, as
    // there is nothing to switch to.
    const auto [index, total] = model_.sourcePosition();
    if (total < 2)
        return std::nullopt;
    return QStringLiteral("%1/%2").arg(index).arg(total);
}

// Names the content that comes after the current one, so the hint tells where Tab leads and not
// what is on show.
QString WheelCenter::tabHint() const {
    return QStringLiteral("Tab → ") + model_.content().next().shortTitle();
}

void WheelCenter::paint(QPainter& painter, QPointF centre, const std::optional<QImage>& picture) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::background());
    painter.drawEllipse(disc);
    painter.setPen(QPen(Palette::border(), 1));
    painter.setBrush(Qt::NoBrush);
    // Moved half a unit inwards, so that the pen of width 1 stays inside the filled disc.
    painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));

    // The footer, from the bottom padding up: Tab hint, source counter, page dots.
    double bottom = disc.bottom() - padding;
    const WheelLabel hint{tabHint(), 8.5, QFont::Medium, white(0.32), columnWidth};
    // bottom is the top edge of the highest footer row so far. Each row moves it up by its own
    // height, plus a gap of 4 from the second row on, and then draws downwards from it.
    bottom -= hint.size().height();
    hint.paint(painter, {centre.x(), bottom});
    if (const std::optional<QString> counter = sourceCounter()) {
        const WheelLabel label{*counter, 9, QFont::Medium, Palette::secondaryText(), columnWidth};
        const QSizeF size = label.size();
        bottom -= footerSpacing + size.height();
        label.paint(painter, {centre.x(), bottom});
        // The chevrons are 80 % of the label's height and centred on it: a height of 11 gives a
        // side of 9, placed 1 below the label's top. They stand 6 away from the measured text, not
        // from the edges of the column.
        const int chevron = qRound(size.height() * 0.8);
        const double chevronY = bottom + (size.height() - chevron) / 2;
        painter.drawPixmap(
            QPointF(centre.x() - size.width() / 2 - 6 - chevron, chevronY),
            platform::SymbolIcons::pixmap(QStringLiteral("chevron.left"), chevron, Palette::secondaryText()));
        painter.drawPixmap(
            QPointF(centre.x() + size.width() / 2 + 6, chevronY),
            platform::SymbolIcons::pixmap(QStringLiteral("chevron.right"), chevron, Palette::secondaryText()));
    }
    if (const auto dots = pageDots()) {
        const auto [count, current] = *dots;
        bottom -= footerSpacing + 5;
        // Dots of 5 with gaps of 4: three take 15 + 8 = 23, and each starts 9 after the one
        // before.
        const double width = count * 5 + (count - 1) * 4;
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < count; ++i) {
            painter.setBrush(white(i == current ? 0.9 : 0.22));
            painter.drawEllipse(QRectF(centre.x() - width / 2 + i * 9, bottom, 5, 5));
        }
    }

    // The middle block, centred between the top padding and the footer.
    const QList<Element> elements = middle();
    double height = 0;
    // The first element's spacingBefore is left out here and in the drawing loop alike, or the
    // block would sit off centre.
    for (int i = 0; i < elements.size(); ++i)
        height += heightOf(elements[i]) + (i > 0 ? elements[i].spacingBefore : 0);
    const double top = disc.top() + padding;
    // Measured from the disc's centre, top is at -102. A footer with just a hint 10 high puts
    // bottom at 92, so 92 - 5 + 102 = 189 is free and a block of 100 starts 44.5 below top. A
    // block higher than the free room starts at top itself.
    const double free = bottom - spacing - top;
    double y = top + qMax(0.0, (free - height) / 2);
    for (int i = 0; i < elements.size(); ++i) {
        const Element& element = elements[i];
        if (i > 0)
            y += element.spacingBefore;
        switch (element.kind) {
        case Element::Kind::symbol: {
            // The pixmap needs a whole side while the step to the next element keeps the fraction:
            // 16 points draw a side of 19 and advance by 19.2.
            const int side = qRound(element.symbolPoints * 1.2);
            painter.drawPixmap(QPointF(centre.x() - side / 2.0, y),
                               platform::SymbolIcons::pixmap(element.symbol, side, element.color));
            break;
        }
        case Element::Kind::thumbnail: {
            const QRectF rect(centre.x() - thumbnailSize.width() / 2, y, thumbnailSize.width(), thumbnailSize.height());
            QPainterPath clip;
            clip.addRoundedRect(rect, 6, 6);
            // This inner save confines the clip to the picture, so the outline drawn after the
            // restore is not cut by it.
            painter.save();
            painter.setClipPath(clip);
            // Supplies the type passed along with the picture; without a plug-in the unknown type
            // stands in.
            const std::optional<AudioPlugin> plugin = previewPlugin();
            PluginThumbnailPainter::paint(painter, rect, picture,
                                          plugin ? plugin->effectiveType() : PluginType(PluginType::unknown));
            painter.restore();
            painter.setPen(QPen(element.color, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            break;
        }
        case Element::Kind::label:
            element.label.paint(painter, {centre.x(), y});
            break;
        }
        y += heightOf(element);
    }
    painter.restore();
}

} // namespace orvane
