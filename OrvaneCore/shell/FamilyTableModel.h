#pragma once
// The library table's rows: one listed family a row, keyed by its id, in the listed order while
// a favourite-order context holds (the manual order), else sorted by name or maker with the
// localized standard order, stably. Also the table's columns, which the view lays out and its
// delegate paints. Setting the same list again changes nothing; the same ids in the same order
// change the data of the rows whose family changed.

#include "OrvaneCore/cards/FamilyRows.h"
#include "OrvaneCore/model/PluginFamily.h"
#include "platform/text/LocalizedCollator.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace orvane {

class FamilyTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum class Column { favorite, order, preview, name, manufacturer, type, version, location };

    struct ColumnSpec {
        Column column;
        QString title;
        qreal fixedWidth = 0; // 0: resizable from `minimumWidth`, starting at `idealWidth`
        qreal minimumWidth = 0;
        qreal idealWidth = 0;
        bool sortable = false;
        bool operator==(const ColumnSpec&) const = default;
    };
    // "Ordre" only with a context; fixed widths follow the touch mode.
    static QList<ColumnSpec> tableColumns(bool hasContext, bool touchMode);

    explicit FamilyTableModel(QObject* parent = nullptr);

    // What setting a list did to the rows.
    enum class Change { none, data, reset };
    // `manualOrder`: a favourite-order context holds, so the listed order stays whatever the sort.
    Change setFamilies(const QList<PluginFamily>& families, bool manualOrder, bool touchMode);
    const QList<ColumnSpec>& columns() const { return columns_; }
    std::optional<Column> column(int section) const;
    std::optional<int> section(Column column) const;

    const PluginFamily& family(int row) const { return rows_.at(row); }
    std::optional<int> row(const QString& familyID) const;

    // The representative's version, or "—".
    static QString versionText(const AudioPlugin& representative);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The cells' texts, which the delegate paints (the favourite, order and preview cells have none).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Only "Nom" and "Fabricant" sort.
    void sort(int section, Qt::SortOrder order = Qt::AscendingOrder) override;
    Column sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

private:
    // The rows for the current list, sort and order mode.
    QList<PluginFamily> arranged() const;
    // A copy: later insertions may move the stored keys.
    platform::LocalizedCollator::SortKey key(const QString& text) const;

    QList<PluginFamily> listed_;
    QList<PluginFamily> rows_;
    FamilyRows rowsByID_;
    QList<ColumnSpec> columns_;
    bool manualOrder_ = false;
    Column sortColumn_ = Column::name;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    // One key per distinct text, made at first need and kept across resets, so a list shown
    // again is sorted without collating; dropped when it outgrows the lists it serves.
    mutable QHash<QString, platform::LocalizedCollator::SortKey> keys_;
};

} // namespace orvane
