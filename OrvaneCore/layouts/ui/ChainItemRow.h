#pragma once
// Paints one item of a chain's insertion order (position, type symbol, name and maker, the
// orange "· non installé" mark) with its three buttons, and routes clicks on them to the move
// and remove actions. The editor's order list delegate; the list itself drags rows to reorder.

#include "OrvaneCore/layouts/ChainItemRowContent.h"

#include <QStyledItemDelegate>
#include <functional>
#include <optional>

namespace orvane {

class ChainItemRow : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Button { up, down, remove };

    using ContentAt = std::function<std::optional<ChainItemRowContent>(const QModelIndex&)>;
    using Action = std::function<void(const ChainItemRowContent&, Button)>;

    static constexpr qreal buttonSide = 22;
    static constexpr qreal spacing = 10;
    static constexpr qreal verticalPadding = 3;

    ChainItemRow(ContentAt contentAt, Action action, QObject* parent = nullptr);

    // Where the button lies in a row drawn in `row`.
    static QRectF buttonRect(const QRectF& row, Button button);
    static void paint(QPainter& painter, const QRectF& row, const ChainItemRowContent& content,
                      std::optional<Button> hovered = std::nullopt);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    static std::optional<Button> buttonAt(const QRectF& row, const QPointF& point);
    static bool isEnabled(const ChainItemRowContent& content, Button button);

    ContentAt contentAt_;
    Action action_;
};

} // namespace orvane
