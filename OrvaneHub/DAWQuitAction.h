#pragma once
// What the Hub does with an edition when its DAW quits: ask, quit it, or leave it open. Stored as
// its raw text ("ask", "quit", "keep"); the pickers list the cases in this order.

#include <QString>
#include <array>
#include <optional>

namespace orvane::hub {

class DAWQuitAction {
public:
    enum Value { ask, quit, keep };
    static constexpr std::array<Value, 3> allCases = {ask, quit, keep};

    constexpr DAWQuitAction(Value value = ask) : value_(value) {}
    constexpr operator Value() const { return value_; }

    QString rawValue() const;
    static std::optional<DAWQuitAction> fromRaw(const QString& text);
    // "Demander", "Quitter l'app Orvane", "Laisser l'app ouverte".
    QString title() const;

private:
    Value value_;
};

} // namespace orvane::hub
