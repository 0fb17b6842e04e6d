#pragma once
// The quick-search rows as a Qt list model, so the view's list stays virtual however many rows
// the query gives. QuickSearchView hands it the rows of each refresh; QuickResultDelegate paints
// them from item().

#include "OrvaneCore/quick/QuickItem.h"

#include <QAbstractListModel>
#include <QList>

namespace orvane {

class QuickResultListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setItems(QList<QuickItem> items);
    const QList<QuickItem>& items() const { return items_; }
    const QuickItem& item(int row) const { return items_.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    // The row's id as its display text.
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<QuickItem> items_;
};

} // namespace orvane
