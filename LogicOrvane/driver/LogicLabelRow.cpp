/*
 * Gives a row's texts for one language, or all of them joined in a fixed order, which decides the
 * order of the keys in LogicLabel::matchKeys().
 */
#include "LogicOrvane/driver/LogicLabelRow.h"

namespace orvane::logic {

const QStringList& LogicLabelRow::texts(LogicLanguage language) const {
    switch (language) {
    case LogicLanguage::en:
        return en;
    case LogicLanguage::fr:
        return fr;
    case LogicLanguage::de:
        return de;
    case LogicLanguage::es:
        return es;
    case LogicLanguage::it:
        return it;
    }
    return en;
}

QStringList LogicLabelRow::allTexts() const {
    return en + fr + de + es + it;
}

} // namespace orvane::logic
