/*
 * Words a chain slot's count line from the number of items in its chain.
 */
#include "OrvaneCore/quick/WheelChainItem.h"

#include "OrvaneCore/model/Plural.h"

namespace orvane {

QString WheelChainItem::subtitle() const {
    return Plural::counted(chain.items.size(), QStringLiteral("effet"));
}

} // namespace orvane
