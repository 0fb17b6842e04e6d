/*
 * Builds the progress line in one pass, keeping any "%1" in plug-in names.
 */
#include "OrvaneCore/insertion/ChainProgress.h"

namespace orvane {

QString ChainProgress::text() const {
    return QStringLiteral("Insertion %1/%2 : %3…").arg(QString::number(index), QString::number(total), pluginName);
}

} // namespace orvane
