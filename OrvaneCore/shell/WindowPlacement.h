#pragma once
// Where a secondary window of an edition (hidden items, UAD authorisations, journal) opens: beside
// the library window when the screen has room on its right or its left, else centred on it; centred
// on the screen when no library window is open. Always kept on the screen's available area, so
// no window opens in a corner over the library window.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace orvane {

class WindowPlacement {
public:
    WindowPlacement() = delete;

    static constexpr int gap = 12;

    // The top-left corner of a window of `size` (frame included) next to `anchor` (the library
    // window's frame) on the screen area `screen`.
    static QPoint topLeft(QSize size, const std::optional<QRect>& anchor, const QRect& screen);
};

} // namespace orvane
