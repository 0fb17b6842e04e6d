/*
 * Bounds a column between a minimum and a preferred width and reports both as its size hints,
 * leaving the heights to QWidget.
 */
#include "OrvaneCore/layouts/ui/NarrowingColumn.h"

namespace orvane {

NarrowingColumn::NarrowingColumn(int minimumWidth, int preferredWidth, QWidget* parent)
    : QWidget(parent), minimumWidth_(minimumWidth), preferredWidth_(preferredWidth) {
    setMinimumWidth(minimumWidth);
    setMaximumWidth(preferredWidth);
}

QSize NarrowingColumn::sizeHint() const {
    return {preferredWidth_, QWidget::sizeHint().height()};
}

QSize NarrowingColumn::minimumSizeHint() const {
    return {minimumWidth_, QWidget::minimumSizeHint().height()};
}

} // namespace orvane
