#pragma once
// The families a layout lists, as an item model: one row per family, keyed by its id. The card
// grid reads its rows from it. Setting the same list again changes nothing; the same ids in the
// same order change the data of the rows whose family changed, so views repaint only those and
// keep their scroll position; any other list resets the model.

#include "OrvaneCore/cards/FamilyRows.h"
#include "OrvaneCore/model/PluginFamily.h"

#include <QAbstractListModel>
#include <QList>
#include <optional>

namespace orvane {

class PluginFamilyListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit PluginFamilyListModel(QObject* parent = nullptr);

    // True when the rows were reset.
    bool setFamilies(const QList<PluginFamily>& families);
    const QList<PluginFamily>& families() const { return families_; }
    const PluginFamily& family(int row) const { return families_.at(row); }
    std::optional<int> row(const QString& familyID) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    // The display name, for keyboard search and accessibility.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<PluginFamily> families_;
    FamilyRows rows_;
};

} // namespace orvane
