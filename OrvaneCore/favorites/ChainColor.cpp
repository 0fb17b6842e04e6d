/*
 * Looks up a colour's texts and components in one constant table, indexed by the enumeration's
 * value.
 */
#include "OrvaneCore/favorites/ChainColor.h"

#include "platform/CaseWithRawValue.h"

namespace orvane {

namespace {

struct Shade {
    const char* rawValue;
    const char* title;
    float red;
    float green;
    float blue;
};

// Entries must follow the order of ChainColor::Value: teal is 2 and reads shades[2]. The size
// comes from allCases, so an extra entry fails to compile, but a forgotten one would leave null
// texts at the end.
constexpr std::array<Shade, ChainColor::allCases.size()> shades = {{
    {"purple", "Violet", 0.62f, 0.48f, 1.0f},
    {"blue", "Bleu", 0.33f, 0.68f, 1.0f},
    {"teal", "Turquoise", 0.3f, 0.8f, 0.85f},
    {"green", "Vert", 0.35f, 0.85f, 0.5f},
    {"yellow", "Jaune", 1.0f, 0.83f, 0.3f},
    {"orange", "Orange", 0.98f, 0.62f, 0.25f},
    {"red", "Rouge", 1.0f, 0.4f, 0.4f},
    {"pink", "Rose", 1.0f, 0.45f, 0.7f},
    {"gray", "Gris", 0.7f, 0.7f, 0.75f},
}};

} // namespace

QString ChainColor::rawValue() const {
    return QString::fromLatin1(shades[value_].rawValue);
}

std::optional<ChainColor> ChainColor::fromRaw(QStringView text) {
    return platform::caseWithRawValue<ChainColor>(text);
}

QString ChainColor::title() const {
    // Titles are read as UTF-8, so they may carry accents; raw values are read as Latin-1.
    return QString::fromUtf8(shades[value_].title);
}

QColor ChainColor::color() const {
    const Shade& shade = shades[value_];
    return QColor::fromRgbF(shade.red, shade.green, shade.blue, 1.0f);
}

} // namespace orvane
