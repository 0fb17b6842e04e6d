#include "LogicOrvane/driver/KeyedMenuItems.h"

namespace orvane::logic {

namespace {

// Keeps in `items` those that have a title, in order, and returns their titles.
QStringList titlesOf(QList<AXNode>& items) {
    QStringList titles;
    titles.reserve(items.size());
    qsizetype kept = 0;
    for (qsizetype index = 0; index < items.size(); ++index) {
        auto title = items[index].title();
        if (!title)
            continue;
        if (kept != index)
            items[kept] = std::move(items[index]);
        titles << std::move(*title);
        ++kept;
    }
    items.remove(kept, items.size() - kept);
    return titles;
}

} // namespace

KeyedMenuItems::KeyedMenuItems(QList<AXNode> items)
    : titled(std::move(items)), titles(titlesOf(titled)), keys(titles) {}

} // namespace orvane::logic
