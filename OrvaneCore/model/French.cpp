#include "OrvaneCore/model/French.h"

#include "family/French.h"

namespace orvane {

QString French::de(const QString& phrase) {
    return family::French::de(phrase);
}

} // namespace orvane
