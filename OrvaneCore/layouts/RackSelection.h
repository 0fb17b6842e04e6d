#pragma once
// The rack's selection: a family id that survives reordering, moved by the arrow keys, cleared
// when its family leaves the list, and the family Return inserts. A map from id to position is
// made again only when the ids change, so walking the list with the arrows stays linear.

#include "OrvaneCore/model/PluginFamily.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace orvane {

class RackSelection {
public:
    const QList<PluginFamily>& families() const { return families_; }
    // A list of other ids (in order) drops a selection that is no longer listed.
    void setFamilies(const QList<PluginFamily>& families);

    const std::optional<QString>& selectedID() const { return selectedID_; }
    void select(const QString& familyID) { selectedID_ = familyID; }
    // The position of the selected family, when it is listed.
    std::optional<int> selectedIndex() const;
    bool isSelected(const PluginFamily& family) const { return selectedID_ && *selectedID_ == family.id; }

    // One family up (−1) or down (+1), kept within the list; the first without a listed
    // selection. The position now selected; none for an empty list.
    std::optional<int> moveSelection(int delta);
    // The family Return inserts.
    std::optional<PluginFamily> selectedFamily() const;

    // The least scroll from `offset` that shows the span [top, top + height) in a viewport of
    // `viewport` points.
    static qreal scrollToShow(qreal offset, qreal viewport, qreal top, qreal height);

private:
    QList<PluginFamily> families_;
    QHash<QString, int> indexByID_;
    std::optional<QString> selectedID_;
};

} // namespace orvane
