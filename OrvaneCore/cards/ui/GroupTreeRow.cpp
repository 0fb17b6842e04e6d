/*
 * Puts an indent, a disclosure chevron and a filter row side by side and ties them to one group of
 * the sidebar model. setLine replaces the stored line and updates the three parts; clicks, menu,
 * drags and drops read that line when they happen and go to the model. The chevron is painted into
 * an icon at its current angle, which the animation drives.
 */
#include "OrvaneCore/cards/ui/GroupTreeRow.h"

#include "OrvaneCore/cards/SystemColors.h"
#include "OrvaneCore/cards/ui/CapsulePainter.h"
#include "OrvaneCore/cards/ui/FilterRowView.h"
#include "OrvaneCore/looks/Palette.h"
#include "platform/ui/SymbolIcons.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVariantAnimation>

namespace orvane {

namespace {

constexpr int chevronWidth = 14;
constexpr int chevronHeight = 20;
constexpr int chevronSymbol = 9;

} // namespace

// The children start without a parent; adding them to the layout hands them to this widget, which
// then owns them.
GroupTreeRow::GroupTreeRow(SidebarModel& model, QWidget* parent)
    : QWidget(parent), model_(model), indent_(new QWidget), chevron_(new QToolButton), row_(new FilterRowView),
      turn_(new QVariantAnimation(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(indent_);
    layout->addWidget(chevron_);
    layout->addWidget(row_, 1);

    chevron_->setAutoRaise(true);
    chevron_->setFixedSize(chevronWidth, chevronHeight);
    chevron_->setIconSize(QSize(chevronWidth, chevronHeight));
    chevron_->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    // The effect can make the chevron transparent while it keeps its place, so the names of groups
    // with and without children stay aligned at the same depth.
    chevron_->setGraphicsEffect(new QGraphicsOpacityEffect(chevron_));
    connect(chevron_, &QToolButton::clicked, this, [this] { model_.toggleExpanded(line_.group.id); });

    turn_->setDuration(150);
    turn_->setEasingCurve(QEasingCurve::OutCubic);
    connect(turn_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { paintChevron(value.toReal()); });
    paintChevron(0);

    // These callbacks look up the stored line at each call, so they are set once and still act on
    // the current group after setLine.
    row_->setContextMenu([this] { return model_.groupMenu(line_.group); });
    row_->setDragSource([this] { return SidebarModel::groupPayload(line_.group.id); },
                        [this] { return dragPreview(); });
    row_->setDropZone({.entered = [this] { model_.enterDropZone(SidebarModel::groupDropZone(line_.group.id)); },
                       .left = [this] { model_.leaveDropZone(SidebarModel::groupDropZone(line_.group.id)); },
                       .drop = [this](const QStringList& items) { return model_.dropOnGroup(line_.group.id, items); }});
}

void GroupTreeRow::setLine(const SidebarModel::GroupLine& line) {
    // A null id means that no line has been set yet. This and the old open state must be read
    // before the line is replaced.
    const bool first = line_.group.id.isNull();
    const bool wasOpen = line_.isExpanded && line_.hasChildren;
    line_ = line;
    indent_->setFixedWidth(line.leadingPadding());
    chevron_->setEnabled(line.hasChildren);
    static_cast<QGraphicsOpacityEffect*>(chevron_->graphicsEffect())->setOpacity(line.hasChildren ? 1 : 0);
    const bool open = line.isExpanded && line.hasChildren;
    const qreal target = open ? 90 : 0;
    // The first line shows its angle at once, so a group that is already open does not turn when
    // it appears.
    if (first) {
        paintChevron(target);
    } else if (open != wasOpen) {
        turn_->stop();
        // Starts from the angle on screen: a row closed while its chevron is at 40 degrees turns
        // back from 40 without a jump to 90.
        turn_->setStartValue(angle_);
        turn_->setEndValue(target);
        turn_->start();
    }
    row_->setRow(line.row);
}

void GroupTreeRow::paintChevron(qreal angle) {
    angle_ = angle;
    const qreal dpr = devicePixelRatioF();
    // The canvas holds device pixels but is painted in points: at a ratio of 2 it has 28 by 40
    // pixels for 14 by 20 points.
    QPixmap canvas(QSize(chevronWidth, chevronHeight) * dpr);
    canvas.setDevicePixelRatio(dpr);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // With the origin in the middle, the symbol turns about its own centre; 90 degrees clockwise
    // makes the right chevron point down.
    painter.translate(chevronWidth / 2.0, chevronHeight / 2.0);
    painter.rotate(angle);
    painter.drawPixmap(
        QRectF(-chevronSymbol / 2.0, -chevronSymbol / 2.0, chevronSymbol, chevronSymbol),
        platform::SymbolIcons::pixmap(QStringLiteral("chevron.right"), chevronSymbol, Palette::secondaryText(), dpr),
        QRectF(0, 0, chevronSymbol * dpr, chevronSymbol * dpr));
    // Painting must end before the canvas is copied into the icon.
    painter.end();
    chevron_->setIcon(QIcon(canvas));
}

QPixmap GroupTreeRow::dragPreview() const {
    QColor fill = SystemColors::yellow();
    fill.setAlphaF(0.85f);
    return CapsulePainter::pixmap({.symbol = QStringLiteral("folder.fill"),
                                   .text = line_.group.name,
                                   .textStyle = TextStyle::callout,
                                   .foreground = Qt::black,
                                   .fill = fill,
                                   .horizontalPadding = 6,
                                   .verticalPadding = 6,
                                   .spacing = 6},
                                  devicePixelRatioF());
}

} // namespace orvane
