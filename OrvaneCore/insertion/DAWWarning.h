#pragma once
// A condition of the DAW under which no insertion can succeed, with the text shown at each place
// the user meets it. The edition's DAW watcher makes them; DAWWarningCenter holds the current one.

#include <QString>

namespace orvane {

struct DAWWarning {
    QString menuTitle{};        // the item of the menu-bar extra
    QString bannerText{};       // the library's Accessibility banner
    QString insertionMessage{}; // the refusal of an insertion
    QString alertTitle{};
    QString alertText{};

    bool operator==(const DAWWarning&) const = default;
};

} // namespace orvane
