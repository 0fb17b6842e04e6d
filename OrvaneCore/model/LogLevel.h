#pragma once
// The levels of the insertion journal and of the lines a DAW session reports.
// Holds like an enumeration: `LogLevel::warning`.

#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <optional>

namespace orvane {

class LogLevel {
public:
    enum Value : std::uint8_t { info, success, warning, error };
    static constexpr std::array<Value, 4> allCases = {info, success, warning, error};

    constexpr LogLevel(Value value = info) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // "info", "success", "warning", "error"; fromRaw() accepts exactly these texts.
    QString rawValue() const;
    static std::optional<LogLevel> fromRaw(QStringView text);

private:
    Value value_;
};

inline size_t qHash(LogLevel level, size_t seed = 0) {
    return ::qHash(int(LogLevel::Value(level)), seed);
}

} // namespace orvane
