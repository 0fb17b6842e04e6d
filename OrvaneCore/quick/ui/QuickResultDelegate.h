#pragma once
// Paints one quick-search row, a plug-in family (type icon, name and maker, variant chips, type
// badge, star) or an effect chain (its icon, name, items and tag), and says which part of a row
// lies under a point, so the list routes a click to a chip, the star or the row.

#include "OrvaneCore/quick/QuickItem.h"

#include <QRectF>
#include <QStyledItemDelegate>
#include <optional>

namespace orvane {

class QuickSearchModel;
class QuickResultListModel;

class QuickResultDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 42;

    struct Hit {
        enum class Part { row, chip, star };
        Part part = Part::row;
        std::optional<AudioPlugin> variant{}; // of a chip
    };

    QuickResultDelegate(const QuickSearchModel& model, const QuickResultListModel& rows, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // `point` in the same coordinates as `rect`, the row's rectangle.
    Hit hit(const QuickItem& item, const QRectF& rect, QPointF point) const;

private:
    struct Layout {
        QRectF icon;
        QRectF text;
        QList<QRectF> chips;
        QRectF badge;
        QRectF star;
        QRectF tag;
    };
    Layout layout(const QuickItem& item, const QRectF& rect) const;
    void paintFamily(QPainter& painter, const PluginFamily& family, const Layout& layout, bool selected) const;
    void paintChain(QPainter& painter, const PluginChain& chain, const Layout& layout, bool selected) const;

    const QuickSearchModel& model_;
    const QuickResultListModel& rows_;
};

} // namespace orvane
