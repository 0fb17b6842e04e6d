#pragma once
// One active filter of the library as a capsule in its tint: the filter's name and a remove
// symbol. Only the symbol removes; the library header shows one chip per filter.

#include "OrvaneCore/cards/CapsuleLabel.h"

#include <QWidget>
#include <functional>

namespace orvane {

class FilterChip : public QWidget {
    Q_OBJECT

public:
    FilterChip(const QString& text, const QColor& tint, std::function<void()> onRemove, QWidget* parent = nullptr);

    static CapsuleLabel label(const QString& text, const QColor& tint);
    // Where the remove symbol lies.
    QRectF removeRect() const;
    const QString& text() const { return label_.text; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CapsuleLabel label_;
    std::function<void()> onRemove_;
    bool pressedOnSymbol_ = false;
};

} // namespace orvane
