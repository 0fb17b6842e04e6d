#pragma once
// fromRaw() of the enumerations stored as text: the case among `Enum::allCases` whose
// rawValue() is exactly the text (case-sensitive), none for any other text.

#include <QStringView>
#include <optional>

namespace orvane {

template <typename Enum> std::optional<Enum> caseWithRawValue(QStringView text) {
    for (const Enum value : Enum::allCases) {
        if (value.rawValue() == text)
            return value;
    }
    return std::nullopt;
}

} // namespace orvane
