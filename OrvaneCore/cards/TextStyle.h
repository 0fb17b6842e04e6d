#pragma once
// The text styles of the card views, one table of point sizes, and the fonts made from them with
// a weight. Badges, pickers and the drag preview name a style; their painter makes the font.

#include <QFont>

namespace orvane {

class TextStyle {
public:
    enum Value { caption2, caption, subheadline, callout, body, headline, title3, title2 };

    constexpr TextStyle(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    qreal pointSize() const;
    // The application font at this size and weight; monospaced digits when asked.
    QFont font(QFont::Weight weight = QFont::Normal, bool monospaced = false) const;

private:
    Value value_;
};

} // namespace orvane
