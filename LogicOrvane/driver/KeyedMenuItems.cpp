#include "LogicOrvane/driver/KeyedMenuItems.h"

namespace orvane::logic {

namespace {

QStringList titlesOf(const QList<AXNode>& items, QList<AXNode>& titled) {
    QStringList titles;
    titles.reserve(items.size());
    titled.reserve(items.size());
    for (const AXNode& item : items) {
        if (auto title = item.title()) {
            titled << item;
            titles << std::move(*title);
        }
    }
    return titles;
}

} // namespace

KeyedMenuItems::KeyedMenuItems(const QList<AXNode>& items) : titles(titlesOf(items, titled)), keys(titles) {}

} // namespace orvane::logic
