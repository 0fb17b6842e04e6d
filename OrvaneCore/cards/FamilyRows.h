#pragma once
// What the item models that list families by row share (the card grid's and the table's): their
// rows by family id, made at the first look-up after the list changed, since most lists are
// never searched by id; and the runs of rows whose family changed between two lists of the same
// ids, so a view repaints those only.

#include "OrvaneCore/model/PluginFamily.h"

#include <QHash>
#include <QList>
#include <optional>
#include <utility>

namespace orvane {

class FamilyRows {
public:
    // The rows changed: the next look-up indexes them again.
    void forget() { rowByID_.reset(); }
    // The first row of `familyID` in `rows`.
    std::optional<int> row(const QList<PluginFamily>& rows, const QString& familyID) const;

    // First and last row of each run of rows that differ; both lists have the same length.
    static QList<std::pair<int, int>> changedRuns(const QList<PluginFamily>& before, const QList<PluginFamily>& after);

private:
    mutable std::optional<QHash<QString, int>> rowByID_;
};

} // namespace orvane
