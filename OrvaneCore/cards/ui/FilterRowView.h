#pragma once
// Draws a FilterRow of the sidebar and runs its action on a click anywhere on it. The hover lives
// here; the host attaches the row's context menu, drag payload and drop zone, and sets a new row
// when the state it reads changes.

#include "OrvaneCore/cards/FilterRow.h"
#include "platform/ui/MenuAdapter.h"

#include <QPixmap>
#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace orvane {

class FilterRowView : public QWidget {
    Q_OBJECT

public:
    // A drop zone over the row: plain-text items, one per line of the dropped text.
    struct DropZone {
        std::function<void()> entered{};
        std::function<void()> left{};
        std::function<bool(const QStringList& items)> drop{}; // true: accepted
    };

    explicit FilterRowView(QWidget* parent = nullptr);

    const FilterRow& row() const { return row_; }
    void setRow(FilterRow row);
    void setContextMenu(platform::MenuAdapter::Builder build);
    // Dragging the row carries `payload` as plain text under `preview`.
    void setDragSource(std::function<QString()> payload, std::function<QPixmap()> preview);
    void setDropZone(DropZone zone);

    bool isHovering() const { return hovering_; }
    // Where the title goes inside `rect` (the row's own), after the padding and the icon's frame.
    static QRect titleRect(const FilterRow& row, const QRect& rect, int trailingWidth);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The dropped items of a drag's text: one per line, empty lines skipped.
    static QStringList droppedItems(const QString& text);

signals:
    void hoverChanged(bool hovering);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The hidden mark's place, before the count.
    QRect hiddenMarkRect() const;
    int countWidth() const;

    FilterRow row_;
    bool hovering_ = false;
    platform::MenuAdapter::Builder menu_;
    std::function<QString()> dragPayload_;
    std::function<QPixmap()> dragPreview_;
    DropZone dropZone_;
    QPoint pressedAt_;
    bool pressed_ = false;
};

} // namespace orvane
