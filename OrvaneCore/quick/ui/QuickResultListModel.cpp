/*
 * Holds the rows of the latest refresh as a flat list, replaced whole by setItems().
 */
#include "OrvaneCore/quick/ui/QuickResultListModel.h"

namespace orvane {

void QuickResultListModel::setItems(QList<QuickItem> items) {
    // The reset invalidates every index the view holds, so none may be kept.
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
}

int QuickResultListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant QuickResultListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= items_.size() || role != Qt::DisplayRole)
        return {};
    return items_.at(index.row()).id();
}

} // namespace orvane
