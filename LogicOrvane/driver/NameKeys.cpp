/*
 * Fills two parallel lists, so that one index gives both a name's key and its stripped key.
 */
#include "LogicOrvane/driver/NameKeys.h"

#include "LogicOrvane/driver/NameParentheses.h"
#include "OrvaneCore/model/TextNormalization.h"

namespace orvane::logic {

NameKeys::NameKeys(const QStringList& names) {
    keys.reserve(names.size());
    strippedKeys.reserve(names.size());
    for (const QString& name : names) {
        QString key = alphanumericKey(name);
        // Made before the next line moves key away.
        strippedKeys << keyWithoutParentheses(name, key);
        keys << std::move(key);
    }
}

// namesKeys must hold one key per name, in the names' order.
NameKeys::NameKeys(const QStringList& names, QStringList namesKeys) : keys(std::move(namesKeys)) {
    strippedKeys.reserve(names.size());
    for (qsizetype index = 0; index < names.size(); ++index)
        strippedKeys << keyWithoutParentheses(names[index], keys[index]);
}

} // namespace orvane::logic
