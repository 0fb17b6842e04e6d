#include "OrvaneCore/cards/PluginFamilyListModel.h"

#include <algorithm>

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
        families_ = families;
        if (!families_.isEmpty())
            emit dataChanged(index(0), index(int(families_.size()) - 1));
        return false;
    }
    beginResetModel();
    families_ = families;
    rowByID_.reset();
    endResetModel();
    return true;
}

std::optional<int> PluginFamilyListModel::row(const QString& familyID) const {
    if (!rowByID_) {
        rowByID_.emplace();
        rowByID_->reserve(families_.size());
        for (int row = int(families_.size()) - 1; row >= 0; --row)
            rowByID_->insert(families_.at(row).id, row); // the first row wins
    }
    const auto found = rowByID_->constFind(familyID);
    return found == rowByID_->cend() ? std::nullopt : std::optional<int>(*found);
}

int PluginFamilyListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(families_.size());
}

QVariant PluginFamilyListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= families_.size() || role != Qt::DisplayRole)
        return {};
    return families_.at(index.row()).displayName();
}

} // namespace orvane
