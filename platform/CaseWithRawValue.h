#pragma once
// The enumerations stored as text ("vst3" for PluginFormat::vst3). A value class holds its cases
// in `Value`, lists them in `allCases` and their texts in `rawValues`, and derives from
// CaseWithRawValue<Self> for rawValue(), fromRaw() and its hash; caseWithRawValue() serves any
// type with `allCases` and rawValue().

#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <optional>

namespace orvane::platform {

// The case among `Enum::allCases` whose rawValue() is exactly the text (case-sensitive), none for
// any other text.
template <typename Enum> std::optional<Enum> caseWithRawValue(QStringView text) {
    for (const Enum value : Enum::allCases) {
        if (value.rawValue() == text)
            return value;
    }
    return std::nullopt;
}

template <typename Self> class CaseWithRawValue {
public:
    // Its entry in `Self::rawValues`.
    QString rawValue() const { return QString::fromLatin1(Self::rawValues[std::size_t(value())]); }
    // Exactly the texts of rawValues.
    static std::optional<Self> fromRaw(QStringView text) { return caseWithRawValue<Self>(text); }

    friend size_t qHash(const Self& self, size_t seed = 0) { return ::qHash(int(self.value()), seed); }

private:
    auto value() const { return typename Self::Value(static_cast<const Self&>(*this)); }
};

} // namespace orvane::platform
