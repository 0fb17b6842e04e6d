#pragma once
// Where the quick-search panel opens: centred on the screen under the pointer, or beside the
// pointer. Kept under "quickPanelPosition"; the panel reads it at every showing, the menu-bar
// picker writes it.

#include "platform/CaseWithRawValue.h"

#include <QString>
#include <array>
#include <cstdint>

namespace orvane {

namespace platform {
class UserDefaults;
}

class QuickPanelPosition : public platform::CaseWithRawValue<QuickPanelPosition> {
public:
    enum Value : std::uint8_t { center, cursor };
    static constexpr std::array<Value, 2> allCases = {center, cursor};
    static constexpr std::array<const char*, 2> rawValues = {"center", "cursor"};
    static inline const QString defaultsKey = QStringLiteral("quickPanelPosition");

    constexpr QuickPanelPosition(Value value = center) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // "Centre de l'écran", "Près du curseur".
    QString title() const;
    // Absent, of another type or any other text: center.
    static QuickPanelPosition stored(const platform::UserDefaults& defaults);

private:
    Value value_;
};

} // namespace orvane
