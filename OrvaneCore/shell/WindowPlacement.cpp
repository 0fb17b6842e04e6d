#include "OrvaneCore/shell/WindowPlacement.h"

#include <algorithm>

namespace orvane {

namespace {

// Moves `at` so that a window of `size` lies on `screen`; its top-left stays on it when the
// window is larger than the screen.
QPoint kept(QPoint at, QSize size, const QRect& screen) {
    const int x = std::max(screen.left(), std::min(at.x(), screen.left() + screen.width() - size.width()));
    const int y = std::max(screen.top(), std::min(at.y(), screen.top() + screen.height() - size.height()));
    return {x, y};
}

QPoint centred(QSize size, const QRect& on) {
    return {on.left() + (on.width() - size.width()) / 2, on.top() + (on.height() - size.height()) / 2};
}

} // namespace

QPoint WindowPlacement::topLeft(QSize size, const std::optional<QRect>& anchor, const QRect& screen) {
    if (!anchor)
        return kept(centred(size, screen), size, screen);
    const int right = anchor->left() + anchor->width() + gap;
    if (right + size.width() <= screen.left() + screen.width())
        return kept({right, anchor->top()}, size, screen);
    const int left = anchor->left() - gap - size.width();
    if (left >= screen.left())
        return kept({left, anchor->top()}, size, screen);
    return kept(centred(size, *anchor), size, screen);
}

} // namespace orvane
