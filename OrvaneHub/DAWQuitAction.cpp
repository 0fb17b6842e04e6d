/*
 * Maps each quit action to its stored text and its French title. Reading compares against rawValue
 * for each entry of allCases, so a new action has to be added there as well as in both switches.
 */
#include "OrvaneHub/DAWQuitAction.h"

namespace orvane::hub {

QString DAWQuitAction::rawValue() const {
    switch (value_) {
    case ask:
        return QStringLiteral("ask");
    case quit:
        return QStringLiteral("quit");
    case keep:
        return QStringLiteral("keep");
    }
    return {};
}

std::optional<DAWQuitAction> DAWQuitAction::fromRaw(const QString& text) {
    for (const Value value : allCases) {
        if (DAWQuitAction(value).rawValue() == text)
            return DAWQuitAction(value);
    }
    // The match is exact: "Quit" or an empty text gives no action.
    return std::nullopt;
}

QString DAWQuitAction::title() const {
    switch (value_) {
    case ask:
        return QStringLiteral("Demander");
    case quit:
        return QStringLiteral("Quitter l'app Orvane");
    case keep:
        return QStringLiteral("Laisser l'app ouverte");
    }
    return {};
}

} // namespace orvane::hub
