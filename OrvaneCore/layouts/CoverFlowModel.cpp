/*
 * Tracks which family is centred and decides when a gesture moves the flow and when it inserts.
 * Scroll reports, moves, selections and list changes end in setCentered(), which notifies the view
 * only if the id differs; its flag is true for moves and selections, false for scroll reports and
 * list changes. Insertions pass the family's representative to the callback given at construction.
 */
#include "OrvaneCore/layouts/CoverFlowModel.h"

#include <algorithm>
#include <cmath>

namespace orvane {

CoverFlowModel::CoverFlowModel(platform::Clock& clock, Insert insert, CenteredChanged centeredChanged)
    : clock_(clock), insert_(std::move(insert)), centeredChanged_(std::move(centeredChanged)) {}

void CoverFlowModel::setFamilies(const QList<PluginFamily>& families) {
    // Same ids in the same order mean the index still holds, so only the families' contents are
    // replaced and the centred card stays put.
    const bool sameIDs = std::equal(families.begin(), families.end(), families_.begin(), families_.end(),
                                    [](const PluginFamily& a, const PluginFamily& b) { return a.id == b.id; });
    families_ = families;
    if (sameIDs && !indexByID_.isEmpty())
        return;
    indexByID_.clear();
    indexByID_.reserve(families_.size());
    for (int i = 0; i < families_.size(); ++i)
        if (!indexByID_.contains(families_.at(i).id))
            indexByID_.insert(families_.at(i).id, i);
    // Must follow the rebuild of the index, which ensureCentered() uses to see whether the centred
    // id still exists.
    ensureCentered();
}

void CoverFlowModel::scrolledTo(const QString& familyID) {
    if (indexByID_.contains(familyID))
        setCentered(familyID, false);
}

int CoverFlowModel::centeredIndex() const {
    return centeredID_ ? indexOf(*centeredID_).value_or(0) : 0;
}

std::optional<PluginFamily> CoverFlowModel::centeredFamily() const {
    if (families_.isEmpty())
        return std::nullopt;
    return families_[centeredIndex()];
}

std::optional<int> CoverFlowModel::indexOf(const QString& familyID) const {
    const auto found = indexByID_.constFind(familyID);
    if (found == indexByID_.cend())
        return std::nullopt;
    return *found;
}

void CoverFlowModel::ensureCentered() {
    // The centre follows the id, not the position: a family that has moved in the list stays
    // centred, and only a missing one gives way to the first.
    if (centeredID_ && indexByID_.contains(*centeredID_))
        return;
    setCentered(families_.isEmpty() ? std::nullopt : std::optional(families_.first().id), false);
}

void CoverFlowModel::move(int offset) {
    if (families_.isEmpty())
        return;
    // Stops at both ends without wrapping: at index 0 an offset of −1 gives 0 again, and
    // setCentered() then does nothing.
    const int target = std::clamp(centeredIndex() + offset, 0, int(families_.size()) - 1);
    setCentered(families_.at(target).id, true);
}

void CoverFlowModel::select(const PluginFamily& family, bool touchMode) {
    if (touchMode) {
        // In touch mode a single tap both centres the card and inserts it.
        if (!isCentered(family))
            setCentered(family.id, true);
        if (insert_)
            insert_(family.representative());
        return;
    }
    if (isCentered(family))
        return;
    // The time is noted so that activate() can recognise the double-click this click may be part
    // of.
    justCentered_ = JustCentered{family.id, clock_.now()};
    setCentered(family.id, true);
}

void CoverFlowModel::activate(const PluginFamily& family) {
    // A double-click on a side card centres it through its first click; dropping the activation
    // that follows within doubleClickGuard keeps it from inserting as well.
    if (justCentered_ && justCentered_->id == family.id && clock_.now() - justCentered_->at < doubleClickGuard)
        return;
    if (isCentered(family)) {
        if (insert_)
            insert_(family.representative());
        return;
    }
    select(family, false);
}

void CoverFlowModel::insertCentered() {
    if (const std::optional<PluginFamily> family = centeredFamily(); family && insert_)
        insert_(family->representative());
}

CoverFlowModel::Wheel CoverFlowModel::wheel(qreal deltaX, qreal deltaY, bool precise, bool hovering) {
    if (!hovering || precise)
        return Wheel::passedOn;
    // The larger axis decides, the vertical one on a tie: (−3, 1) gives −3, which moves one card
    // forward if it passes the threshold.
    const qreal d = std::abs(deltaX) > std::abs(deltaY) ? deltaX : deltaY;
    if (std::abs(d) <= wheelThreshold)
        return Wheel::passedOn;
    move(d < 0 ? 1 : -1);
    return Wheel::consumed;
}

std::optional<QString> CoverFlowModel::positionText(const PluginFamily& family) const {
    const std::optional<int> index = indexOf(family.id);
    if (!index)
        return std::nullopt;
    return QStringLiteral("%1 / %2").arg(*index + 1).arg(families_.size());
}

QString CoverFlowModel::cardHelp(const PluginFamily& family, bool centered, const QString& dawDisplayName) {
    if (centered)
        return QStringLiteral("Double-clic ou Entrée pour insérer « ") + family.representative().name +
               QStringLiteral(" » dans ") + dawDisplayName;
    return QStringLiteral("Cliquer pour centrer « ") + family.displayName() + QStringLiteral(" »");
}

void CoverFlowModel::setCentered(const std::optional<QString>& id, bool animated) {
    // Stops an echo: when the view scrolls to the new card and reports it through scrolledTo(),
    // the id is already set and no second notification goes out.
    if (centeredID_ == id)
        return;
    centeredID_ = id;
    if (centeredChanged_)
        centeredChanged_(animated);
}

} // namespace orvane
