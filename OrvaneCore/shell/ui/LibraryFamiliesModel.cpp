/*
 * Serves a copy of the library's displayed families as a two-column table, one row per family.
 * Each change of the library replaces the whole copy within a model reset, so row numbers and
 * indexes don't carry over from one change to the next.
 */
#include "OrvaneCore/shell/ui/LibraryFamiliesModel.h"

#include "OrvaneCore/library/PluginLibrary.h"

namespace orvane {

LibraryFamiliesModel::LibraryFamiliesModel(PluginLibrary& library, QObject* parent)
    : QAbstractTableModel(parent), library_(library) {
    connect(&library_, &PluginLibrary::changed, this, &LibraryFamiliesModel::reload);
    // No reset is needed here, as no view can be attached during construction.
    families_ = library_.displayedFamilies();
}

void LibraryFamiliesModel::reload() {
    beginResetModel();
    families_ = library_.displayedFamilies();
    endResetModel();
}

int LibraryFamiliesModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and the cells of a flat table have no children.
    return parent.isValid() ? 0 : int(families_.size());
}

int LibraryFamiliesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnCount_;
}

QVariant LibraryFamiliesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= families_.size())
        return {};
    const PluginFamily& family = families_[index.row()];
    // The tooltip repeats the cell's text, which helps where a narrow column cuts it short.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return index.column() == name ? family.displayName() : family.manufacturer;
    return {};
}

QVariant LibraryFamiliesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == name ? QStringLiteral("Nom") : QStringLiteral("Fabricant");
}

} // namespace orvane
