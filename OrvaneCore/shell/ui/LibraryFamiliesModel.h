#pragma once
// The library's displayed families as a table of name and maker, refreshed on every change of
// the library. The list of the library window until its cards and layouts come.

#include "OrvaneCore/model/PluginFamily.h"

#include <QAbstractTableModel>

namespace orvane {

class PluginLibrary;

class LibraryFamiliesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { name, manufacturer, columnCount_ };

    explicit LibraryFamiliesModel(PluginLibrary& library, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void reload();

    PluginLibrary& library_;
    QList<PluginFamily> families_;
};

} // namespace orvane
