/*
 * Draws one tile and turns mouse events into calls on the model. The content is computed afresh
 * from the status and the model for each paint and each tooltip, so the widget keeps only what
 * drawing needs: the hover flag, the spinner's angle and timer, and the place of the capture
 * label. Model signals and setStatus ask for a repaint; a click, a menu choice or a launch goes to
 * the model, and its effect comes back through those same paths.
 */
#include "OrvaneHub/ui/TileView.h"

#include "OrvaneHub/TileContent.h"
#include "platform/ui/MenuAdapter.h"
#include "platform/ui/SymbolIcons.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>
#include <QToolTip>

namespace orvane::hub {

namespace {

constexpr int margin = 14;
constexpr int rowSpacing = 6;
const QColor orange(255, 159, 10);
const QColor green(48, 209, 88);

QFont captionFont(const QWidget& widget, bool semibold = false) {
    QFont font = widget.font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    if (semibold)
        font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

TileView::TileView(family::MemberStatus status, HubModel& model, QWidget* parent)
    : QWidget(parent), status_(std::move(status)), model_(model) {
    setMouseTracking(true);
    setMinimumHeight(minimumTileHeight);
    setAttribute(Qt::WA_Hover);
    // Shared by the four signals below. The timer runs only while this member is launching, so an
    // idle tile costs no wake-ups; 0 means no timer, which prevents starting a second one and lets
    // the timer be stopped just once.
    const auto redraw = [this] {
        const bool launching = model_.launching().contains(status_.member.id);
        if (launching && !spinnerTimer_)
            spinnerTimer_ = startTimer(50);
        if (!launching && spinnerTimer_) {
            killTimer(spinnerTimer_);
            spinnerTimer_ = 0;
        }
        update();
    };
    connect(&model_, &HubModel::launchingChanged, this, redraw);
    connect(&model_, &HubModel::capturesChanged, this, redraw);
    connect(&model_, &HubModel::openDAWOnClickChanged, this, redraw);
    connect(&model_, &HubModel::preferredDAWCopiesChanged, this, redraw);
}

// Replaces the status in place, so the hover state and a running spinner survive a refresh of the
// window.
void TileView::setStatus(family::MemberStatus status) {
    status_ = std::move(status);
    update();
}

QSize TileView::sizeHint() const {
    return {250, minimumTileHeight};
}

bool TileView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const TileContent tile = TileContent::make(status_, model_);
        const auto* help = static_cast<QHelpEvent*>(event);
        // The capture label has its own help. Its area is the one recorded by the last paint, so
        // the help matches what is on screen.
        const bool overCapture = !tile.captureHelp.isEmpty() && captureRect_.contains(help->pos());
        QToolTip::showText(help->globalPos(), overCapture ? tile.captureHelp : tile.help, this);
        return true;
    }
    // Each tick turns the spinner by 30 degrees, one stroke; at 50 ms a tick, a full turn takes 12
    // ticks or 600 ms. Other timers go on to QWidget.
    if (event->type() == QEvent::Timer && static_cast<QTimerEvent*>(event)->timerId() == spinnerTimer_) {
        spinnerAngle_ = (spinnerAngle_ + 30) % 360;
        update();
        return true;
    }
    return QWidget::event(event);
}

void TileView::enterEvent(QEnterEvent* event) {
    // The flag only changes the fill in paintEvent, from an alpha of 13 to 26, so a repaint is all
    // it needs.
    hovering_ = true;
    update();
    QWidget::enterEvent(event);
}

void TileView::leaveEvent(QEvent* event) {
    hovering_ = false;
    update();
    QWidget::leaveEvent(event);
}

// Acts on the release and only inside the tile, so a press can be cancelled by dragging the
// pointer off before letting go.
void TileView::mouseReleaseEvent(QMouseEvent* event) {
    // A launch under way ignores clicks; the model would too.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        !model_.launching().contains(status_.member.id))
        model_.launch(status_.member, LaunchMode::click);
}

void TileView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    // Filled at each opening, so the entries reflect the status and the model at that moment.
    platform::MenuAdapter::fill(
        menu, TileContent::menu(status_, model_, [this](const QString& path) { model_.revealInFileManager(path); }));
    menu.exec(event->globalPos());
}

void TileView::paintEvent(QPaintEvent*) {
    const TileContent tile = TileContent::make(status_, model_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the thin outline inside the widget; on the bare rectangle, half of
    // the pen's width would be cut off.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(frame, 12, 12);
    painter.fillPath(outline, QColor(255, 255, 255, hovering_ ? 26 : 13));
    painter.setPen(QPen(QColor(255, 255, 255, 40), 0.5));
    painter.drawPath(outline);
    // Dims all that is drawn from here on, but not the background already painted; the spinner
    // sets the opacity back to 1.
    if (tile.launching)
        painter.setOpacity(0.5);

    const int width = this->width();
    int y = margin;
    // Icons: the DAW's at 96, the edition's (or the warning) as a badge at its bottom right.
    const QRect iconBox((width - 112) / 2, y, 112, 104);
    // Centred in the icon box with 8 pixels at the sides and 4 above and below. In a tile 250 wide
    // the box starts at x 69 and the icon covers x 77 to 172 and y 18 to 113.
    const QRect dawIcon(iconBox.left() + 8, iconBox.top() + 4, 96, 96);
    if (tile.dawCopy) {
        const QIcon icon = model_.icon(tile.dawCopy->url.toLocalFile());
        if (!icon.isNull()) {
            icon.paint(&painter, dawIcon);
        } else {
            // A bundle without a picture of its own: a plain tile with the DAW's initial.
            QPainterPath square;
            square.addRoundedRect(QRectF(dawIcon).adjusted(8, 8, -8, -8), 18, 18);
            painter.fillPath(square, QColor(72, 72, 86));
            QFont initial = font();
            initial.setPixelSize(40);
            initial.setWeight(QFont::Bold);
            painter.setFont(initial);
            painter.setPen(Qt::white);
            painter.drawText(dawIcon, Qt::AlignCenter, tile.dawName.left(1));
        }
    }
    // Both badges hang from this corner, so their sizes can differ. With the icon ending at (172,
    // 113) the corner is (182, 119), and the 40-pixel badge starts at (142, 79), a little past the
    // icon's edge. Without a DAW copy the badge sits near the middle of the empty box.
    const QPoint badgeCorner = tile.dawCopy ? dawIcon.bottomRight() + QPoint(10, 6) : iconBox.center() + QPoint(10, 6);
    if (tile.readyAppCopy) {
        const QRect badge(badgeCorner - QPoint(40, 40), QSize(40, 40));
        model_.icon(tile.readyAppCopy->url.toLocalFile()).paint(&painter, badge);
    } else {
        const QRect badge(badgeCorner - QPoint(22, 22), QSize(22, 22));
        painter.drawPixmap(badge, platform::SymbolIcons::pixmap(QStringLiteral("exclamationmark.triangle.fill"), 22,
                                                                orange, devicePixelRatioF()));
    }
    // QRect::bottom is the last row inside the box, hence the 1 before the gap of 4: 117 gives
    // 122.
    y = iconBox.bottom() + 1 + 4;

    const QColor secondary = palette().color(QPalette::PlaceholderText);
    // Draws one centred, elided row at y, then moves y below it. The order of the calls is
    // therefore the order of the rows from top to bottom.
    const auto line = [&](const QString& text, const QFont& font, const QColor& color, Qt::TextElideMode elide) {
        painter.setFont(font);
        painter.setPen(color);
        const QFontMetrics metrics(font);
        const QRect row(margin, y, width - 2 * margin, metrics.height());
        painter.drawText(row, Qt::AlignHCenter | Qt::AlignVCenter, metrics.elidedText(text, elide, row.width()));
        y += metrics.height() + rowSpacing;
    };
    QFont headline = font();
    headline.setWeight(QFont::DemiBold);
    line(tile.dawName, headline, palette().color(QPalette::WindowText), Qt::ElideRight);
    line(tile.subtitle, captionFont(*this), secondary, Qt::ElideMiddle);

    // Centres a 7-pixel dot, a gap of 5 and the text as one group. For a text 100 wide in a tile
    // of 250 the total is 112, so the dot starts at 69 and the text at 81. The 12 taken off the
    // elide width is that same dot and gap.
    const auto dotLine = [&](const QString& text, bool open) {
        const QFont caption = captionFont(*this);
        const QFontMetrics metrics(caption);
        const QString shown = metrics.elidedText(text, Qt::ElideRight, width - 2 * margin - 12);
        const int total = 7 + 5 + metrics.horizontalAdvance(shown);
        const int left = (width - total) / 2;
        painter.setPen(Qt::NoPen);
        QColor dot = open ? green : secondary;
        if (!open)
            dot.setAlphaF(0.5);
        painter.setBrush(dot);
        painter.drawEllipse(QRectF(left, y + (metrics.height() - 7) / 2.0, 7, 7));
        painter.setFont(caption);
        painter.setPen(secondary);
        painter.drawText(QRect(left + 12, y, width, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
        y += metrics.height() + rowSpacing;
    };
    dotLine(tile.dawLine, tile.dawOpen);
    switch (tile.appBlock) {
    case TileContent::AppBlock::ready:
        dotLine(tile.appLine, tile.appOpen);
        // Emptied before the test, so a label that has gone leaves no area that still answers with
        // its help.
        captureRect_ = QRect();
        if (!tile.captureLabel.isEmpty()) {
            const QFontMetrics metrics(captionFont(*this));
            captureRect_ = QRect(margin, y, width - 2 * margin, metrics.height());
            const int textWidth = std::min(metrics.horizontalAdvance(tile.captureLabel), width - 2 * margin - 16);
            // The label is centred on its own and the symbol goes to its left: a text 100 wide in
            // a tile of 250 starts at 75, the 12-pixel symbol at 59, which leaves 4 between them.
            const int symbolLeft = (width - textWidth) / 2 - 16;
            painter.drawPixmap(
                QRect(symbolLeft, y + (metrics.height() - 12) / 2, 12, 12),
                platform::SymbolIcons::pixmap(QStringLiteral("camera.viewfinder"), 12, orange, devicePixelRatioF()));
            line(tile.captureLabel, captionFont(*this), orange, Qt::ElideRight);
        }
        break;
    case TileContent::AppBlock::elsewhere:
        line(tile.warningTitle, captionFont(*this, true), orange, Qt::ElideRight);
        // Takes back 4 of the 6 pixels added after the title, so the detail sits 2 pixels under it
        // and the two read as one block.
        y -= rowSpacing - 2;
        line(tile.warningDetail, captionFont(*this), secondary, Qt::ElideRight);
        break;
    case TileContent::AppBlock::missing:
        line(tile.warningTitle, captionFont(*this, true), orange, Qt::ElideRight);
        break;
    }

    if (tile.launching) {
        // Drawn last because it moves the painter's origin to the centre and turns it without
        // restoring it. Twelve strokes, 30 degrees apart, go from an alpha of 40 to 238 (40 + 11 ×
        // 18), so the brightest leads and the rest fade behind it as the angle grows.
        painter.setOpacity(1);
        painter.translate(rect().center());
        painter.rotate(spinnerAngle_);
        for (int i = 0; i < 12; ++i) {
            painter.setPen(QPen(QColor(255, 255, 255, 40 + i * 18), 3, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(0, 10), QPointF(0, 18));
            painter.rotate(30);
        }
    }
}

} // namespace orvane::hub
