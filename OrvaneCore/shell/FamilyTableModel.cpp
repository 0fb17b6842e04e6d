/*
 * Holds two lists: listed_, as the caller gave it, and rows_, as the table shows it. setFamilies()
 * takes a new list and picks the lightest update: nothing, changed data, or a full reset that
 * arranges the rows again. sort() rearranges the same families and carries the persistent indexes
 * along. Both go through arranged(), which sorts by cached collation keys unless the manual order
 * holds. Whenever rows are rearranged, rowsByID_ must forget its positions before row() is asked
 * again.
 */
#include "OrvaneCore/shell/FamilyTableModel.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace orvane {

// Section numbers depend on hasContext: the name is section 2 without the order column and 3 with
// it. Code should therefore look a column up through section() or column() instead of using a
// fixed number.
QList<FamilyTableModel::ColumnSpec> FamilyTableModel::tableColumns(bool hasContext, bool touchMode) {
    const auto fixed = [touchMode](qreal touch, qreal normal) { return touchMode ? touch : normal; };
    QList<ColumnSpec> columns{{.column = Column::favorite, .title = QStringLiteral("★"), .fixedWidth = fixed(40, 22)}};
    if (hasContext)
        columns.append({.column = Column::order, .title = QStringLiteral("Ordre"), .fixedWidth = fixed(76, 44)});
    columns.append({.column = Column::preview, .title = QStringLiteral("Aperçu"), .fixedWidth = fixed(80, 56)});
    columns.append({.column = Column::name,
                    .title = QStringLiteral("Nom"),
                    .minimumWidth = 180,
                    .idealWidth = 260,
                    .sortable = true});
    columns.append({.column = Column::manufacturer,
                    .title = QStringLiteral("Fabricant"),
                    .minimumWidth = 120,
                    .idealWidth = 180,
                    .sortable = true});
    columns.append({.column = Column::type, .title = QStringLiteral("Type"), .minimumWidth = 90, .idealWidth = 130});
    columns.append(
        {.column = Column::version, .title = QStringLiteral("Version"), .minimumWidth = 60, .idealWidth = 80});
    columns.append(
        {.column = Column::location, .title = QStringLiteral("Emplacement"), .minimumWidth = 80, .idealWidth = 100});
    return columns;
}

FamilyTableModel::FamilyTableModel(QObject* parent)
    : QAbstractTableModel(parent), columns_(tableColumns(false, false)) {}

FamilyTableModel::Change FamilyTableModel::setFamilies(const QList<PluginFamily>& families, bool manualOrder,
                                                       bool touchMode) {
    const QList<ColumnSpec> columns = tableColumns(manualOrder, touchMode);
    // The widths count as layout too: switching the touch mode alone changes the favourite column
    // from 22 to 40, so the same families still lead to a reset.
    const bool sameLayout = columns == columns_ && manualOrder == manualOrder_;
    // The list the model holds already (lists share their data when copied).
    if (sameLayout && families.constData() == listed_.constData() && families.size() == listed_.size())
        return Change::none;
    // Sizes are compared first because this form of std::equal reads listed_ for as many elements
    // as families has.
    const bool sameIDs = listed_.size() == families.size() &&
                         std::equal(families.cbegin(), families.cend(), listed_.cbegin(),
                                    [](const PluginFamily& a, const PluginFamily& b) { return a.id == b.id; });
    if (sameLayout && sameIDs) {
        // Same rows: their order is the same too, so only the data changes.
        listed_ = families;
        // rows_ may be sorted differently from families, so each row finds its new value by id,
        // not by position.
        QHash<QString, qsizetype> at;
        at.reserve(families.size());
        for (qsizetype i = 0; i < families.size(); ++i)
            at.insert(families[i].id, i);
        QList<PluginFamily> rows = rows_;
        for (PluginFamily& row : rows)
            row = families[at.value(row.id)];
        // rows_ takes the new values before any signal goes out, since views call data() in
        // response; the old rows are kept for the comparison.
        const QList<PluginFamily> before = std::exchange(rows_, rows);
        // Each run is a first and last row, both included, and the signal covers all columns of
        // it.
        const auto changed = FamilyRows::changedRuns(before, rows_);
        for (const auto& [first, last] : changed)
            emit dataChanged(index(first, 0), index(last, int(columns_.size()) - 1));
        // A separate list with equal contents ends here as none, without a signal.
        return changed.isEmpty() ? Change::none : Change::data;
    }
    // Columns, mode and rows all change between begin and end, so no view sees new columns with
    // old rows.
    beginResetModel();
    listed_ = families;
    manualOrder_ = manualOrder;
    columns_ = columns;
    // The slack keeps small lists from dropping their keys at each change: with 500 families the
    // cache is emptied only above 2024 texts. arranged() then fills it again as needed.
    if (keys_.size() > 2 * listed_.size() + 1024)
        keys_.clear();
    rows_ = arranged();
    rowsByID_.forget();
    endResetModel();
    return Change::reset;
}

platform::LocalizedCollator::SortKey FamilyTableModel::key(const QString& text) const {
    auto found = keys_.find(text);
    if (found == keys_.end())
        found = keys_.insert(text, platform::LocalizedCollator::current().sortKey(text));
    return *found;
}

// Sorts positions instead of families, so only numbers move during the sort; keys[i] has to belong
// to listed_[i].
QList<PluginFamily> FamilyTableModel::arranged() const {
    if (manualOrder_)
        return listed_;
    // The maker is the only other case, because sort() refuses columns that are not sortable.
    const bool byName = sortColumn_ == Column::name;
    std::vector<platform::LocalizedCollator::SortKey> keys;
    keys.reserve(listed_.size());
    for (const PluginFamily& family : listed_)
        keys.push_back(key(byName ? family.displayName() : family.manufacturer));
    std::vector<qsizetype> order(listed_.size());
    std::iota(order.begin(), order.end(), 0);
    const bool ascending = sortOrder_ == Qt::AscendingOrder;
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int compared = keys[a].compare(keys[b]);
        // Descending tests for greater instead of negating the ascending test, which keeps the
        // comparison strict as std::stable_sort requires and leaves equal texts in listed order.
        // Makers B, A, A give positions 1, 2, 0 ascending and 0, 1, 2 descending.
        return ascending ? compared < 0 : compared > 0;
    });
    QList<PluginFamily> rows;
    rows.reserve(listed_.size());
    for (qsizetype i : order)
        rows.append(listed_[i]);
    return rows;
}

std::optional<FamilyTableModel::Column> FamilyTableModel::column(int section) const {
    if (section < 0 || section >= columns_.size())
        return std::nullopt;
    return columns_[section].column;
}

std::optional<int> FamilyTableModel::section(Column column) const {
    for (int i = 0; i < columns_.size(); ++i) {
        if (columns_[i].column == column)
            return i;
    }
    return std::nullopt;
}

std::optional<int> FamilyTableModel::row(const QString& familyID) const {
    return rowsByID_.row(rows_, familyID);
}

QString FamilyTableModel::versionText(const AudioPlugin& representative) {
    return representative.version ? *representative.version : QStringLiteral("—");
}

// A valid parent gets 0 because the table is flat: cells have no children.
int FamilyTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int FamilyTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant FamilyTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size() || role != Qt::DisplayRole)
        return {};
    const PluginFamily& family = rows_[index.row()];
    switch (*column(index.column())) {
    case Column::name:
        return family.displayName();
    case Column::manufacturer:
        return family.manufacturer;
    case Column::type:
        return family.representative().effectiveType().label();
    case Column::version:
        return versionText(family.representative());
    case Column::location:
        return family.representative().location.label();
    case Column::favorite:
    case Column::order:
    case Column::preview:
        break;
    }
    return {};
}

QVariant FamilyTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return {};
    if (role == Qt::DisplayRole)
        return columns_[section].title;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

// A section that is out of range or not sortable leaves the current sort untouched.
void FamilyTableModel::sort(int section, Qt::SortOrder order) {
    const std::optional<ColumnSpec> spec =
        section >= 0 && section < columns_.size() ? std::optional(columns_[section]) : std::nullopt;
    if (!spec || !spec->sortable)
        return;
    // Stored even under the manual order, so the choice takes effect at the reset that ends the
    // context.
    sortColumn_ = spec->column;
    sortOrder_ = order;
    if (manualOrder_)
        return; // the manual order holds while a context exists
    // Must come before rows_ changes: views save their state on this signal, and the ids behind
    // the persistent indexes can only be read from the old order.
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    QStringList ids;
    for (const QModelIndex& index : before)
        ids.append(rows_.value(index.row()).id);
    rows_ = arranged();
    rowsByID_.forget();
    QModelIndexList after;
    // Entry i of after must replace entry i of before. An id that is not found gives row -1, which
    // makes an invalid index.
    for (int i = 0; i < before.size(); ++i)
        after.append(index(row(ids[i]).value_or(-1), before[i].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

} // namespace orvane
