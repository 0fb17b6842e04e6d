/*
 * Fixes the exception's UTF-8 text at construction: the note, or without one a French phrase.
 */
#include "LogicOrvane/driver/StackReplacementCancelled.h"

namespace orvane::logic {

StackReplacementCancelled::StackReplacementCancelled(std::optional<QString> note)
    : note_(std::move(note)), what_(note_.value_or(QStringLiteral("remplacement de la pile annulé")).toUtf8()) {}

} // namespace orvane::logic
