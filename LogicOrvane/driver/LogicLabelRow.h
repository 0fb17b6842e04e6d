#pragma once
// The texts of one of Logic's interface words in the five languages, each language an ordered
// list of alternatives (empty: no text of its own there). The label table and the catalogue's
// category names are made of these rows.

#include "LogicOrvane/driver/LogicLanguage.h"

#include <QStringList>

namespace orvane::logic {

struct LogicLabelRow {
    QStringList en{};
    QStringList fr{};
    QStringList de{};
    QStringList es{};
    QStringList it{};

    bool operator==(const LogicLabelRow&) const = default;

    // The field of that language, as stored.
    const QStringList& texts(LogicLanguage language) const;
    // The five lists one after the other in the language order, duplicates kept.
    QStringList allTexts() const;
};

} // namespace orvane::logic
