/*
 * Gives each sort mode its stored text and its French title, and reads stored text back into a
 * mode.
 */
#include "OrvaneCore/favorites/FavoriteSortMode.h"

#include "platform/CaseWithRawValue.h"

namespace orvane {

// FavoritesStore persists these texts, so changing "custom" would make earlier stored choices read
// as alphabetical.
QString FavoriteSortMode::rawValue() const {
    return value_ == custom ? QStringLiteral("custom") : QStringLiteral("alphabetical");
}

std::optional<FavoriteSortMode> FavoriteSortMode::fromRaw(QStringView text) {
    return platform::caseWithRawValue<FavoriteSortMode>(text);
}

QString FavoriteSortMode::title() const {
    return value_ == custom ? QString::fromUtf8("Ordre personnalisé") : QString::fromUtf8("A → Z");
}

} // namespace orvane
