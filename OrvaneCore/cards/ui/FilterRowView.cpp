/*
 * Lays out and paints a sidebar row by hand, with icon, elided title, optional hidden mark and
 * count, and turns mouse events into a click, a drag, a menu or a drop. The row value supplies
 * looks and action, while the host's callbacks supply the rest. A left press starts a gesture that
 * ends either as a drag, once the pointer has moved far enough, or as a click on release. Title
 * and hidden mark are placed from the measured count, so painting and tooltips agree.
 */
#include "OrvaneCore/cards/ui/FilterRowView.h"

#include "OrvaneCore/cards/TextStyle.h"
#include "OrvaneCore/looks/Palette.h"
#include "platform/ui/SymbolIcons.h"

#include <QApplication>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace orvane {

namespace {

constexpr int horizontalPadding = 8;
constexpr int verticalPadding = 5;
constexpr int spacing = 8;
constexpr int iconFrame = 18;
constexpr int iconSize = 14;
constexpr int hiddenMarkSize = 12;

// The count is measured and painted with this one font; a different font in either place would
// misplace the title and the hidden mark.
QFont countFont() {
    return TextStyle(TextStyle::caption).font(QFont::Normal, true);
}

} // namespace

FilterRowView::FilterRowView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FilterRowView::setRow(FilterRow row) {
    // Compared before the old row is replaced. The new row is stored even when it looks the same,
    // because its action may differ; only the repaint is skipped.
    const bool same = row.looksLike(row_);
    row_ = std::move(row);
    if (!same)
        update();
}

void FilterRowView::setContextMenu(platform::MenuAdapter::Builder build) {
    menu_ = std::move(build);
}

void FilterRowView::setDragSource(std::function<QString()> payload, std::function<QPixmap()> preview) {
    dragPayload_ = std::move(payload);
    dragPreview_ = std::move(preview);
}

void FilterRowView::setDropZone(DropZone zone) {
    dropZone_ = std::move(zone);
    // Without a drop callback the widget refuses drags altogether, so entered and left are not
    // called either.
    setAcceptDrops(bool(dropZone_.drop));
}

QStringList FilterRowView::droppedItems(const QString& text) {
    QStringList items;
    // Each line is a copy, so its trailing carriage return can be cut: "a\r\n\r\nb" gives "a" and
    // "b".
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.isEmpty())
            items.append(line);
    }
    return items;
}

QSize FilterRowView::sizeHint() const {
    // The tallest of the two fonts and the icon sets the height: a 17 point text gives 17 + 2 * 5
    // = 27, and fonts lower than the icon give 14 + 10 = 24.
    const int textHeight = qMax(fontMetrics().height(), QFontMetrics(countFont()).height());
    return {120, qMax(textHeight, iconSize) + 2 * verticalPadding};
}

QSize FilterRowView::minimumSizeHint() const {
    return {60, sizeHint().height()};
}

int FilterRowView::countWidth() const {
    return QFontMetrics(countFont()).horizontalAdvance(row_.countText());
}

// For a rectangle 200 wide at 0, with an icon and a trailing width of 20, the left edge is 8 + 18
// + 8 = 34 and the right edge 199 - 8 - 20 - 8 - 4 = 159.
QRect FilterRowView::titleRect(const FilterRow& row, const QRect& rect, int trailingWidth) {
    QRect inner = rect.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    if (!row.symbol.isEmpty())
        inner.setLeft(inner.left() + iconFrame + spacing);
    // The flexible space keeps at least 4 points before what follows.
    inner.setRight(inner.right() - trailingWidth - spacing - 4);
    return inner;
}

QRect FilterRowView::hiddenMarkRect() const {
    // Counts back from the right edge: at width 200 with a count 20 wide, the mark ends at 164 and
    // starts at 152.
    const int right = width() - horizontalPadding - countWidth() - spacing;
    return {right - hiddenMarkSize, (height() - hiddenMarkSize) / 2, hiddenMarkSize, hiddenMarkSize};
}

void FilterRowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(row_.opacity());
    const qreal dpr = devicePixelRatioF();

    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor fill = row_.fill(hovering_);
    if (fill.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(frame, FilterRow::cornerRadius, FilterRow::cornerRadius);
    }
    if (row_.borderWidth() > 0) {
        // A pen is centred on its path, so the path moves in by half the border to keep the line
        // inside the widget. A border of 2 moves it by 1 and takes 1 off the radius, which keeps
        // the outer curve at cornerRadius.
        const qreal half = row_.borderWidth() / 2;
        painter.setPen(QPen(row_.tint, row_.borderWidth()));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), FilterRow::cornerRadius - half,
                                FilterRow::cornerRadius - half);
    }

    if (!row_.symbol.isEmpty()) {
        const QPixmap icon = platform::SymbolIcons::pixmap(row_.symbol, iconSize, row_.tint, dpr);
        const QRect iconRect(horizontalPadding + (iconFrame - iconSize) / 2, (height() - iconSize) / 2, iconSize,
                             iconSize);
        painter.drawPixmap(iconRect, icon);
    }

    // The title must end before the mark as well: a count of 20 becomes 20 + 12 + 8 = 40 when the
    // row is hidden.
    int trailing = countWidth();
    if (row_.isHidden)
        trailing += hiddenMarkSize + spacing;
    const QRect title = titleRect(row_, rect(), trailing);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(title, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(row_.title, Qt::ElideRight, title.width()));

    if (row_.isHidden) {
        painter.drawPixmap(hiddenMarkRect(), platform::SymbolIcons::pixmap(FilterRow::hiddenSymbol, hiddenMarkSize,
                                                                           Palette::secondaryText(), dpr));
    }
    painter.setFont(countFont());
    painter.setPen(Palette::secondaryText());
    painter.drawText(rect().adjusted(0, 0, -horizontalPadding, 0), Qt::AlignVCenter | Qt::AlignRight, row_.countText());
}

bool FilterRowView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Three points are added on each side, so the small mark answers over 18 by 18.
        if (row_.isHidden && hiddenMarkRect().adjusted(-3, -3, 3, 3).contains(help->pos()))
            QToolTip::showText(help->globalPos(), FilterRow::hiddenHelp, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void FilterRowView::enterEvent(QEnterEvent*) {
    hovering_ = true;
    update();
    emit hoverChanged(true);
}

void FilterRowView::leaveEvent(QEvent*) {
    hovering_ = false;
    update();
    emit hoverChanged(false);
}

void FilterRowView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // A click needs its press here too; the position is the start for the drag distance.
        pressed_ = true;
        pressedAt_ = event->position().toPoint();
    }
}

void FilterRowView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || !dragPayload_ || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag runs, so a release that reaches the row afterwards is not taken for
    // a click.
    pressed_ = false;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setText(dragPayload_());
    drag->setMimeData(data);
    if (dragPreview_)
        drag->setPixmap(dragPreview_());
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void FilterRowView::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (event->button() != Qt::LeftButton || !wasPressed || !rect().contains(event->position().toPoint()))
        return;
    // The action may set a new row on this view.
    if (const std::function<void()> action = row_.action)
        action();
}

void FilterRowView::contextMenuEvent(QContextMenuEvent* event) {
    if (!menu_)
        return;
    // The menu is built at each opening, so its items reflect the state at that moment.
    QMenu menu(this);
    platform::MenuAdapter::fill(menu, menu_());
    menu.exec(event->globalPos());
}

void FilterRowView::dragEnterEvent(QDragEnterEvent* event) {
    // A drag without text is left unaccepted, and the host's entered callback stays silent.
    if (!event->mimeData()->hasText())
        return;
    event->acceptProposedAction();
    if (dropZone_.entered)
        dropZone_.entered();
}

void FilterRowView::dragLeaveEvent(QDragLeaveEvent*) {
    if (dropZone_.left)
        dropZone_.left();
}

void FilterRowView::dropEvent(QDropEvent* event) {
    const bool accepted = dropZone_.drop && dropZone_.drop(droppedItems(event->mimeData()->text()));
    if (accepted)
        event->acceptProposedAction();
    else
        event->ignore();
    // Qt sends no leave event after a drop, so left is called here, accepted or not, to pair with
    // entered.
    if (dropZone_.left)
        dropZone_.left();
}

} // namespace orvane
