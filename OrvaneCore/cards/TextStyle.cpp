/*
 * Turns a text style into a font by looking up its point size in one table and applying it to a
 * system font.
 */
#include "OrvaneCore/cards/TextStyle.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace orvane {

namespace {

struct Size {
    TextStyle::Value style;
    qreal points;
};

constexpr Size sizes[] = {
    {TextStyle::caption2, 10}, {TextStyle::caption, 10.5}, {TextStyle::subheadline, 11}, {TextStyle::callout, 12},
    {TextStyle::body, 13},     {TextStyle::headline, 13},  {TextStyle::title3, 15},      {TextStyle::title2, 17},
};

} // namespace

qreal TextStyle::pointSize() const {
    for (const Size& size : sizes) {
        if (size.style == value_)
            return size.points;
    }
    // Reached only by a style without a row in the table, so a new enum value needs its row there.
    return 10;
}

QFont TextStyle::font(QFont::Weight weight, bool monospaced) const {
    QFont font = monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QGuiApplication::font();
    font.setPointSizeF(pointSize());
    font.setWeight(weight);
    return font;
}

} // namespace orvane
