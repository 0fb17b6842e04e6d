#pragma once
// Counted nouns in the French messages: "1 plugin", "2 plugins", "0 plugin", "2 chevaux".

#include <QString>
#include <QtGlobal>
#include <optional>

namespace orvane {

class Plural {
public:
    Plural() = delete;

    // The count in digits, a space, then word().
    static QString counted(qint64 count, const QString& singular, const std::optional<QString>& plural = std::nullopt);
    // The singular below 2 (so 0, 1 and negative counts); otherwise the plural, by default singular + "s".
    static QString word(qint64 count, const QString& singular, const std::optional<QString>& plural = std::nullopt);
};

} // namespace orvane
