/*
 * Drains a layout depth first, emptying a nested layout before its item is deleted.
 */
#include "platform/ui/LayoutItems.h"

#include <QLayout>
#include <QWidget>

namespace orvane::platform {

void LayoutItems::clear(QLayout& layout) {
    while (QLayoutItem* item = layout.takeAt(0)) {
        if (QLayout* nested = item->layout())
            clear(*nested);
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        // takeAt() hands over ownership of the item; for a nested layout, the item is that layout
        // itself.
        delete item;
    }
}

} // namespace orvane::platform
