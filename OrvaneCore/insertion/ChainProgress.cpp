#include "OrvaneCore/insertion/ChainProgress.h"

namespace orvane {

QString ChainProgress::text() const {
    return QStringLiteral("Insertion %1/%2 : ").arg(index).arg(total) + pluginName + QString::fromUtf8("…");
}

} // namespace orvane
