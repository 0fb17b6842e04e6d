/*
 * Builds a row's id from whichever alternative the variant holds; the prefixes keep family and
 * chain ids from colliding.
 */
#include "OrvaneCore/quick/QuickItem.h"

#include "platform/text/UUIDText.h"

namespace orvane {

QString QuickItem::id() const {
    if (const PluginFamily* family = this->family())
        return QStringLiteral("plugin:") + family->id;
    return QStringLiteral("chain:") + platform::UUIDText::write(chain()->id);
}

} // namespace orvane
