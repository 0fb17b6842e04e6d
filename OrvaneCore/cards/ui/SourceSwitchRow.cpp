/*
 * Draws one on/off row by hand and reports clicks without changing its own state. setSwitch()
 * stores the values to show, then asks for a new layout and a repaint; a click passes the category
 * id and the opposite value to the callback, and the drawing follows once setSwitch() is called
 * again. sizeHint(), titleRect() and paintEvent() share the same constants and count font, so a
 * change to the horizontal arrangement must be made in all three.
 */
#include "OrvaneCore/cards/ui/SourceSwitchRow.h"

#include "OrvaneCore/cards/SystemColors.h"
#include "OrvaneCore/cards/TextStyle.h"
#include "OrvaneCore/looks/Palette.h"
#include "platform/ui/SymbolIcons.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace orvane {

namespace {

constexpr int horizontalPadding = 8;
constexpr int verticalPadding = 3;
constexpr int spacing = 8;
constexpr int iconFrame = 18;
constexpr int iconSize = 14;
constexpr QSize switchSize(26, 15);
constexpr int titleGap = 4; // at least, between the title and the count

} // namespace

SourceSwitchRow::SourceSwitchRow(std::function<void(const QString&, bool)> toggled, QWidget* parent)
    : QWidget(parent), toggled_(std::move(toggled)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

// An equal value returns early, so repeated refreshes cost no layout or repaint. Otherwise
// updateGeometry() is needed because the title and the count both enter the size hint.
void SourceSwitchRow::setSwitch(const SidebarModel::SourceSwitch& source) {
    if (source == source_)
        return;
    source_ = source;
    setToolTip(source.help);
    setAccessibleName(source.title);
    updateGeometry();
    update();
}

QFont SourceSwitchRow::countFont() {
    return TextStyle(TextStyle::caption).font(QFont::Normal, true);
}

int SourceSwitchRow::countWidth() const {
    return QFontMetrics(countFont()).horizontalAdvance(QString::number(source_.count));
}

// The title gets what remains between the icon and the count. In a row 229 wide with a count of
// 28, it starts at 34 and has 187 - 28 - 4 - 34 = 121 pixels; a row that is too narrow gives 0,
// never a negative width.
QRect SourceSwitchRow::titleRect() const {
    const int left = horizontalPadding + iconFrame + spacing;
    const int countRight = width() - horizontalPadding - switchSize.width() - spacing;
    return {left, 0, qMax(0, countRight - countWidth() - titleGap - left), height()};
}

QSize SourceSwitchRow::sizeHint() const {
    // These parts add up to 80. A title of 120 and a count room of 28 then ask for 229, which
    // leaves titleRect() one pixel more than the title, so it is not elided.
    const int fixed =
        horizontalPadding + iconFrame + spacing + titleGap + spacing + switchSize.width() + horizontalPadding;
    // Room for a count of thousands, so that the sidebar keeps its width when the DAW's devices
    // are counted after it took it.
    const int countRoom = std::max(countWidth(), QFontMetrics(countFont()).horizontalAdvance(QStringLiteral("0000")));
    return {fixed + fontMetrics().horizontalAdvance(source_.title) + countRoom + 1,
            qMax(fontMetrics().height(), switchSize.height()) + 2 * verticalPadding + 4};
}

QString SourceSwitchRow::shownTitle() const {
    return fontMetrics().elidedText(source_.title, Qt::ElideRight, titleRect().width());
}

void SourceSwitchRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int middle = height() / 2;
    painter.drawPixmap(
        QRect(horizontalPadding + (iconFrame - iconSize) / 2, middle - iconSize / 2, iconSize, iconSize),
        platform::SymbolIcons::pixmap(source_.symbol, iconSize, Palette::secondaryText(), devicePixelRatioF()));

    const QRectF track(width() - horizontalPadding - switchSize.width(), middle - switchSize.height() / 2.0,
                       switchSize.width(), switchSize.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(source_.isOn ? SystemColors::accent() : Palette::hoverSurface());
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // The knob is 12 across in a track 15 high, with a margin of 1.5 all round. Its left edge is
    // 1.5 into the track when off and 26 - 12 - 1.5 = 12.5 when on.
    const qreal knob = track.height() - 3;
    painter.setBrush(Qt::white);
    painter.drawEllipse(
        QRectF(source_.isOn ? track.right() - knob - 1.5 : track.left() + 1.5, track.top() + 1.5, knob, knob));

    const QString count = QString::number(source_.count);
    // The same position as countRight in titleRect(), reached here from the track's left edge.
    const int countRight = int(track.left()) - spacing;
    painter.setFont(countFont());
    painter.setPen(Palette::secondaryText());
    painter.drawText(QRect(countRight - countWidth(), 0, countWidth(), height()), Qt::AlignVCenter | Qt::AlignRight,
                     count);

    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(titleRect(), Qt::AlignVCenter | Qt::AlignLeft, shownTitle());
}

void SourceSwitchRow::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the row cancels the click, and an empty callback is not called.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && toggled_)
        toggled_(source_.categoryID, !source_.isOn);
}

} // namespace orvane
