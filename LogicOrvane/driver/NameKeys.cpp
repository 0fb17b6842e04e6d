#include "LogicOrvane/driver/NameKeys.h"

#include "LogicOrvane/driver/LogicNames.h"
#include "OrvaneCore/model/TextNormalization.h"

namespace orvane::logic {

NameKeys::NameKeys(const QStringList& names) {
    for (const QString& name : names) {
        keys << alphanumericKey(name);
        strippedKeys << keyWithoutParentheses(name, keys.last());
    }
}

NameKeys::NameKeys(const QStringList& names, QStringList namesKeys) : keys(std::move(namesKeys)) {
    for (qsizetype index = 0; index < names.size(); ++index)
        strippedKeys << keyWithoutParentheses(names[index], keys[index]);
}

} // namespace orvane::logic
