/*
 * Draws one number-pad slot and turns mouse, menu and drop events into calls on its
 * NumpadSlotTile, which decides what they do. The tile model is fixed at construction: clearing or
 * dropping goes to the store, and the owner makes a new widget for the new content. Only hover,
 * drop target, the pressed button and the thumbnail's image change during its life, and the first
 * two and the image ask for a repaint. pictureRect() and the look's measures tie the size hints,
 * the clear button and the painting together.
 */
#include "OrvaneCore/layouts/ui/NumpadSlotTileView.h"

#include "OrvaneCore/cards/PluginThumbnail.h"
#include "OrvaneCore/cards/ui/PluginThumbnailPainter.h"
#include "platform/ui/ElidedLines.h"
#include "platform/ui/MenuAdapter.h"
#include "platform/ui/SymbolIcons.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QtMath>

namespace orvane {

namespace {

constexpr int clearSymbolSize = 11;
constexpr int thumbnailPixels = 200;

// The symbol in white at 85 % on a disc of black at 60 %.
QIcon clearIcon() {
    QPixmap pixmap(clearSymbolSize, clearSymbolSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.6f));
    painter.drawEllipse(QRectF(0, 0, clearSymbolSize, clearSymbolSize));
    painter.drawPixmap(0, 0,
                       platform::SymbolIcons::pixmap(QStringLiteral("xmark.circle.fill"), clearSymbolSize,
                                                     QColor::fromRgbF(1, 1, 1, 0.85f)));
    return QIcon(pixmap);
}

} // namespace

NumpadSlotTileView::NumpadSlotTileView(NumpadSlotTile tile, const NumpadBarLook& look, Context context, QWidget* parent)
    : QWidget(parent), tile_(std::move(tile)), look_(look), context_(std::move(context)),
      clearButton_(new QToolButton(this)) {
    setAcceptDrops(true);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setToolTip(tile_.tooltip());
    // thumbnail_ exists only when there is a plug-in, which lets paintEvent() dereference
    // tile_.plugin() after testing thumbnail_ alone.
    if (tile_.plugin()) {
        thumbnail_ = std::make_unique<PluginThumbnail>(*tile_.plugin(), thumbnailPixels, context_.thumbnails);
        // The image can change after the first paint; qOverload<> picks the update() without
        // arguments.
        connect(thumbnail_.get(), &PluginThumbnail::imageChanged, this, qOverload<>(&QWidget::update));
    }
    clearButton_->setAutoRaise(true);
    clearButton_->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; background: transparent; }"));
    clearButton_->setIcon(clearIcon());
    clearButton_->setIconSize(QSize(clearSymbolSize, clearSymbolSize));
    clearButton_->setFixedSize(clearSymbolSize, clearSymbolSize);
    clearButton_->setToolTip(tile_.clearTitle());
    clearButton_->hide();
    connect(clearButton_, &QToolButton::clicked, this, [this] { context_.store.clear(tile_.digit()); });
}

// Defaulted here, where PluginThumbnail is a complete type, as destroying thumbnail_ needs.
NumpadSlotTileView::~NumpadSlotTileView() = default;

// Put together at each call, so the menu shows the DAW name and the store's state at the time it
// opens.
QList<platform::MenuItem> NumpadSlotTileView::menuItems() const {
    return tile_.menu(context_.store, context_.library, context_.favorites, context_.dawName(), context_.insert);
}

QFont NumpadSlotTileView::nameFont() const {
    QFont font = this->font();
    font.setPointSizeF(look_.nameFontSize);
    font.setWeight(QFont::Medium);
    return font;
}

QSize NumpadSlotTileView::sizeHint() const {
    const QFontMetricsF metrics(nameFont());
    // Counts the full-size font and all name lines, even for a short name, so tiles of one look
    // ask for the same height. With padding 6, picture 50 and two lines of 14: 12 + 50 + 3 + 28 =
    // 93. The 3 is the gap paintEvent() leaves under the picture.
    const int height = qCeil(look_.padding * 2 + look_.pictureHeight + 3 + look_.nameLines * metrics.height());
    return {int(look_.pictureHeight * 1.4 + look_.padding * 2), height};
}

// Depends on the current width, so paintEvent() asks for it at each paint.
platform::ElidedLines::Shrunk NumpadSlotTileView::shownName() const {
    return platform::ElidedLines::shrunk(tile_.nameLine(), nameFont(), width() - look_.padding * 2, look_.nameLines,
                                         look_.leastNameScale);
}

QSize NumpadSlotTileView::minimumSizeHint() const {
    // Leaves room for the badge, not the name: badge 14 and padding 6 give 14 + 12 + 8 = 34. The
    // height does not shrink.
    return {int(look_.badgeMinimumSize.width() + look_.padding * 2 + 8), sizeHint().height()};
}

QRectF NumpadSlotTileView::pictureRect() const {
    return QRectF(look_.padding, look_.padding, width() - look_.padding * 2, look_.pictureHeight);
}

void NumpadSlotTileView::resizeEvent(QResizeEvent*) {
    const QRectF picture = pictureRect();
    // Sits 2 inside the picture's top right corner: at width 100 and padding 6 the picture ends at
    // 94, so the button goes to x 81, y 8.
    clearButton_->move(int(picture.right() - 2 - clearSymbolSize), int(picture.top() + 2));
}

void NumpadSlotTileView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect());

    QPainterPath outline;
    outline.addRoundedRect(frame, look_.cornerRadius, look_.cornerRadius);
    painter.fillPath(outline, tile_.fill(hovering_));

    const QRectF picture = pictureRect();
    // save() and restore() confine the rounded clip to the picture; the badge, name and border
    // that follow must not be cut by it.
    painter.save();
    QPainterPath pictureClip;
    pictureClip.addRoundedRect(picture, 4, 4);
    painter.setClipPath(pictureClip);
    if (thumbnail_) {
        PluginThumbnailPainter::paint(painter, picture, thumbnail_->image(), tile_.plugin()->effectiveType());
    } else {
        painter.fillRect(picture, QColor::fromRgbF(1, 1, 1, 0.03f));
        if (tile_.showsMissingSymbol()) {
            // Half the picture's height, at most 22: a height of 30 gives 15, and 50 gives 22.
            const int size = int(qMin(picture.height() * 0.5, 22.0));
            painter.drawPixmap(
                QPointF(picture.center().x() - size / 2.0, picture.center().y() - size / 2.0),
                platform::SymbolIcons::pixmap(QStringLiteral("exclamationmark.triangle"), size, QColor(255, 149, 0)));
        }
    }
    painter.restore();

    // The digit badge, over the picture's top-leading corner.
    QFont badgeFont = font();
    badgeFont.setPointSizeF(look_.badgeFontSize);
    badgeFont.setWeight(QFont::Black);
    const QFontMetricsF badgeMetrics(badgeFont);
    // The badge grows with its text but not below its minimum: with a minimum width of 14, text 8
    // wide stays at 14 and text 20 wide gives 24.
    const QSizeF badgeSize(
        qMax<qreal>(look_.badgeMinimumSize.width(), badgeMetrics.horizontalAdvance(tile_.badgeText()) + 4),
        qMax<qreal>(look_.badgeMinimumSize.height(), badgeMetrics.height()));
    const QRectF badge(picture.topLeft() + QPointF(2, 2), badgeSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tile_.badgeFill());
    painter.drawRoundedRect(badge, 3, 3);
    painter.setFont(badgeFont);
    painter.setPen(tile_.badgeTextColor());
    painter.drawText(badge, Qt::AlignCenter, tile_.badgeText());

    const platform::ElidedLines::Shrunk name = shownName();
    painter.setFont(name.font);
    painter.setPen(tile_.nameColor());
    // The name gets what is left below the picture: at height 93, padding 6 and picture bottom 56,
    // that is 93 - 56 - 3 - 6 = 28, the two lines of 14 sizeHint() counted.
    const QRectF nameRect(look_.padding, picture.bottom() + 3, frame.width() - look_.padding * 2,
                          frame.height() - picture.bottom() - 3 - look_.padding);
    painter.drawText(nameRect, Qt::AlignHCenter | Qt::AlignTop, name.lines.join(QLatin1Char('\n')));

    // The border is drawn inside the outline.
    const NumpadSlotTile::Border border = tile_.border(hovering_, dropTarget_);
    QPen pen(border.accent ? palette().color(QPalette::Highlight) : border.color, border.width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    // Dash lengths count in pen widths, so dividing by the width keeps them at 3 pixels: a width
    // of 1.5 gives 2 units.
    if (border.dashed)
        pen.setDashPattern({3.0 / border.width, 3.0 / border.width});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its path, so the path moves in by half the width and its radius shrinks as
    // much: width 2 and radius 8 give inset 1 and radius 7.
    const qreal inset = border.width / 2;
    painter.drawRoundedRect(frame.adjusted(inset, inset, -inset, -inset), look_.cornerRadius - inset,
                            look_.cornerRadius - inset);
}

void NumpadSlotTileView::setHovering(bool hovering) {
    hovering_ = hovering;
    clearButton_->setVisible(tile_.showsClearButton(hovering_));
    update();
}

void NumpadSlotTileView::setDropTarget(bool dropTarget) {
    dropTarget_ = dropTarget;
    update();
}

void NumpadSlotTileView::enterEvent(QEnterEvent*) {
    setHovering(true);
}

// Moving onto clearButton_ sends no leave here, because it is a child, so the button stays visible
// under the pointer.
void NumpadSlotTileView::leaveEvent(QEvent*) {
    setHovering(false);
}

void NumpadSlotTileView::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void NumpadSlotTileView::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs the left button pressed and released on the tile; dragging off before the
    // release cancels it.
    const bool clicked = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before click(), which may lead the bar to replace this tile.
    pressed_ = false;
    event->accept();
    if (clicked)
        tile_.click(context_.insert);
}

void NumpadSlotTileView::contextMenuEvent(QContextMenuEvent* event) {
    platform::MenuAdapter::popup(menuItems(), event->globalPos());
}

void NumpadSlotTileView::dragEnterEvent(QDragEnterEvent* event) {
    // Any text is let in here; whether it names something the slot can take is decided by
    // tile_.drop().
    if (!event->mimeData()->hasText())
        return event->ignore();
    setDropTarget(true);
    event->acceptProposedAction();
}

void NumpadSlotTileView::dragLeaveEvent(QDragLeaveEvent*) {
    setDropTarget(false);
}

void NumpadSlotTileView::dropEvent(QDropEvent* event) {
    // No leave event follows a drop, so the highlight has to end here, whether or not the drop is
    // taken.
    setDropTarget(false);
    if (!tile_.drop(event->mimeData()->text(), context_.store, context_.library))
        return event->ignore();
    event->acceptProposedAction();
}

} // namespace orvane
