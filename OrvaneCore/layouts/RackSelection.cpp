/*
 * Keeps the selection as a family id and finds its position through an id index, so it follows its
 * family when the list is reordered.
 */
#include "OrvaneCore/layouts/RackSelection.h"

#include <algorithm>

namespace orvane {

void RackSelection::setFamilies(const QList<PluginFamily>& families) {
    const bool sameIDs = std::equal(families.begin(), families.end(), families_.begin(), families_.end(),
                                    [](const PluginFamily& a, const PluginFamily& b) { return a.id == b.id; });
    // Replaced even when the ids match, since other fields may differ; the positions then still
    // hold.
    families_ = families;
    if (sameIDs && indexByID_.size() == families_.size())
        return;
    indexByID_.clear();
    indexByID_.reserve(families_.size());
    for (int i = int(families_.size()) - 1; i >= 0; --i)
        indexByID_.insert(families_.at(i).id, i); // the first position of an id wins
    // Clears the selection only when its family has left the list.
    if (!sameIDs && selectedID_ && !indexByID_.contains(*selectedID_))
        selectedID_.reset();
}

std::optional<int> RackSelection::selectedIndex() const {
    if (!selectedID_)
        return std::nullopt;
    const auto found = indexByID_.constFind(*selectedID_);
    if (found == indexByID_.cend())
        return std::nullopt;
    return *found;
}

std::optional<int> RackSelection::moveSelection(int delta) {
    if (families_.isEmpty())
        return std::nullopt;
    const std::optional<int> current = selectedIndex();
    // Without a selection either direction starts at 0; otherwise the ends stop the move: index 3
    // of 5 plus 4 gives 4.
    const int target = current ? std::clamp(*current + delta, 0, int(families_.size()) - 1) : 0;
    selectedID_ = families_.at(target).id;
    return target;
}

std::optional<PluginFamily> RackSelection::selectedFamily() const {
    if (const std::optional<int> index = selectedIndex())
        return families_.at(*index);
    return std::nullopt;
}

qreal RackSelection::scrollToShow(qreal offset, qreal viewport, qreal top, qreal height) {
    if (top < offset)
        return top;
    if (top + height > offset + viewport)
        return std::min(top, top + height - viewport);
    return offset;
}

} // namespace orvane
