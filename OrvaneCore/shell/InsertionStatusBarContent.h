#pragma once
// What the library window's bottom strip shows: the chain being inserted with its progress and
// "Arrêter", else the running or last insertion, else the hint to click a plug-in; the "Journal"
// button is always there. A pure function of the insertion centre's status and chain progress.

#include "OrvaneCore/insertion/ChainProgress.h"
#include "OrvaneCore/insertion/InsertionStatus.h"

#include <QColor>
#include <QString>
#include <optional>

namespace orvane {

struct InsertionStatusBarContent {
    enum class Kind { chain, running, success, failure, idle };

    Kind kind = Kind::idle;
    QString symbol{}; // none for a chain and while running (a spinner)
    QColor symbolColor{};
    QString text{};
    QColor textColor{};       // invalid: the normal text colour
    double progress = 0;      // a chain's finished items
    double progressTotal = 0; // its number of items; 0 without a bar

    // `dawName` is the current driver's display name, used by the idle hint.
    static InsertionStatusBarContent make(const InsertionStatus& status, const std::optional<ChainProgress>& chain,
                                          const QString& dawName);
    static QString stopTitle() { return QStringLiteral("Arrêter"); }
    static QString journalTitle() { return QStringLiteral("Journal"); }
    static QColor background() { return QColor::fromRgbF(0.11f, 0.11f, 0.14f); }

    bool operator==(const InsertionStatusBarContent&) const = default;
};

} // namespace orvane
