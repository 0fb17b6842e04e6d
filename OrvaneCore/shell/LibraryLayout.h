#pragma once
// How the library screen lists its families: a grid of cards, a table, a cover flow or a rack,
// kept under "layoutMode" by raw value; and the favourite-order context the screen hands every
// layout, which is what makes the order arrows appear.

#include "OrvaneCore/cards/FavoriteReorderContext.h"
#include "platform/CaseWithRawValue.h"
#include "platform/UserDefaults.h"

#include <QList>
#include <array>
#include <cstdint>
#include <optional>

namespace orvane {

class FavoritesStore;
class PluginLibrary;

class LibraryLayout : public platform::CaseWithRawValue<LibraryLayout> {
public:
    enum Value : std::uint8_t { grid, list, coverFlow, rack };
    static constexpr std::array<Value, 4> allCases = {grid, list, coverFlow, rack};
    static constexpr std::array<const char*, 4> rawValues = {"grid", "list", "coverFlow", "rack"};
    static inline const QString defaultsKey = QStringLiteral("layoutMode");

    constexpr LibraryLayout(Value value = grid) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // Any other stored value gives the grid.
    static LibraryLayout stored(const platform::UserDefaults& defaults = platform::UserDefaults::standard());

    // The library's favourite-order scope with the families as listed, while the favourites are
    // in their manual order; none otherwise.
    static std::optional<FavoriteReorderContext>
    reorderContext(const PluginLibrary& library, const FavoritesStore& favorites, const QList<PluginFamily>& listed);

private:
    Value value_;
};

} // namespace orvane
