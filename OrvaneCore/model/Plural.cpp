#include "OrvaneCore/model/Plural.h"

namespace orvane {

QString Plural::counted(qint64 count, const QString& singular, const std::optional<QString>& plural) {
    return QString::number(count) + u' ' + word(count, singular, plural);
}

QString Plural::word(qint64 count, const QString& singular, const std::optional<QString>& plural) {
    if (count < 2)
        return singular;
    return plural.value_or(singular + u's');
}

} // namespace orvane
