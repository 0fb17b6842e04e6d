/*
 * Finds a family's row through a hash built on demand, and compares two lists to tell which runs
 * of rows differ.
 */
#include "OrvaneCore/cards/FamilyRows.h"

#include <algorithm>

namespace orvane {

// The index is reused whatever `rows` holds, so forget() has to be called after every change of
// the list.
std::optional<int> FamilyRows::row(const QList<PluginFamily>& rows, const QString& familyID) const {
    if (!rowByID_) {
        rowByID_.emplace();
        rowByID_->reserve(rows.size());
        // insert() replaces an earlier value, hence the walk from the end: with ids a, b, a, row 2
        // is stored for a, then overwritten by row 0.
        for (int row = int(rows.size()) - 1; row >= 0; --row)
            rowByID_->insert(rows.at(row).id, row); // the first row wins
    }
    const auto found = rowByID_->constFind(familyID);
    return found == rowByID_->cend() ? std::nullopt : std::optional<int>(*found);
}

QList<std::pair<int, int>> FamilyRows::changedRuns(const QList<PluginFamily>& before,
                                                   const QList<PluginFamily>& after) {
    QList<std::pair<int, int>> runs;
    const int count = int(std::min(before.size(), after.size()));
    for (int row = 0; row < count;) {
        if (after.at(row) == before.at(row)) {
            ++row;
            continue;
        }
        const int first = row;
        while (row < count && !(after.at(row) == before.at(row)))
            ++row;
        // If rows 1, 2 and 4 differ, the runs are {1, 2} and {4, 4}.
        runs.append({first, row - 1});
    }
    return runs;
}

} // namespace orvane
