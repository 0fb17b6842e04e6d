#pragma once
// The plain, locale-free order of texts that settings are written in (sorted arrays of names
// and keys): Unicode scalar values of the canonically composed texts, compared one by one, so
// "A" comes before "a" before "b" and an accent written in two scalars sorts as one.

#include <QString>
#include <QStringList>

namespace orvane::platform {

class StandardStringOrder {
public:
    StandardStringOrder() = delete;

    static QStringList sorted(QStringList texts);
};

} // namespace orvane::platform
