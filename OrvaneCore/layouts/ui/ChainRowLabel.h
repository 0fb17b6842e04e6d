#pragma once
// Paints a chain in the chain list: its icon, its name on one line and its number of effects.
// The list's delegate; `paint` also serves any other list that shows chains.

#include "OrvaneCore/favorites/PluginChain.h"

#include <QStyledItemDelegate>
#include <functional>
#include <optional>

namespace orvane {

class ChainRowLabel : public QStyledItemDelegate {
    Q_OBJECT

public:
    using ChainAt = std::function<std::optional<PluginChain>(const QModelIndex&)>;

    static constexpr qreal iconSize = 26;
    static constexpr qreal spacing = 10;
    static constexpr qreal verticalPadding = 2;

    explicit ChainRowLabel(ChainAt chainAt, QObject* parent = nullptr);

    static void paint(QPainter& painter, const QRectF& rect, const PluginChain& chain);
    static QSize size();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ChainAt chainAt_;
};

} // namespace orvane
