/*
 * Keeps the families for views and answers each new list with no signal, changed rows or a full
 * reset. setFamilies() compares the shared data first, then the ids in order, and only then
 * replaces the list. Row lookups by id go through rows_, which is kept as long as the ids and
 * their order stay the same.
 */
#include "OrvaneCore/cards/PluginFamilyListModel.h"

#include <algorithm>
#include <utility>

namespace orvane {

PluginFamilyListModel::PluginFamilyListModel(QObject* parent) : QAbstractListModel(parent) {}

bool PluginFamilyListModel::setFamilies(const QList<PluginFamily>& families) {
    // The list the model holds already (lists share their data when copied).
    if (families.constData() == families_.constData() && families.size() == families_.size())
        return false;
    const bool sameRows = families.size() == families_.size() &&
                          std::equal(families.cbegin(), families.cend(), families_.cbegin(),
                                     [](const PluginFamily& a, const PluginFamily& b) { return a.id == b.id; });
    if (sameRows) {
        // Only the rows whose family changed are told, so a keystroke that keeps every match
        // repaints nothing.
        const QList<PluginFamily> before = std::exchange(families_, families);
        // families_ already holds the new list here, so a view that reads data() on the signal
        // gets the new values.
        for (const auto& [first, last] : FamilyRows::changedRuns(before, families_))
            emit dataChanged(index(first), index(last));
        return false;
    }
    beginResetModel();
    families_ = families;
    // Ids may now sit in other rows, so the lookup starts afresh before views read again.
    rows_.forget();
    endResetModel();
    return true;
}

std::optional<int> PluginFamilyListModel::row(const QString& familyID) const {
    return rows_.row(families_, familyID);
}

int PluginFamilyListModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children in a flat list.
    return parent.isValid() ? 0 : int(families_.size());
}

QVariant PluginFamilyListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= families_.size() || role != Qt::DisplayRole)
        return {};
    return families_.at(index.row()).displayName();
}

} // namespace orvane
