/*
 * Works out a sidebar row's background and whether two rows would be drawn alike.
 */
#include "OrvaneCore/cards/FilterRow.h"

#include "OrvaneCore/looks/Palette.h"

namespace orvane {

QColor FilterRow::fill(bool hovering) const {
    // Selection wins over hovering. The 0.22 replaces the alpha of a copy, so `tint` itself keeps
    // its own.
    if (isSelected) {
        QColor selected = tint;
        selected.setAlphaF(0.22f);
        return selected;
    }
    return hovering ? Palette::hoverSurface() : QColor(Qt::transparent);
}

// A std::function cannot be compared with another, so rows differing only in their action count as
// alike.
bool FilterRow::looksLike(const FilterRow& other) const {
    return title == other.title && symbol == other.symbol && tint == other.tint && count == other.count &&
           isSelected == other.isSelected && isHidden == other.isHidden && isDropTarget == other.isDropTarget;
}

} // namespace orvane
