#pragma once
// The rack module's round icon button (the group menu) and the disc behind its star: a dark disc
// with a faint outline, painted directly so that a module given another family polishes nothing.

#include <QToolButton>

class QPainter;

namespace orvane {

class RackRoundButton : public QToolButton {
    Q_OBJECT

public:
    explicit RackRoundButton(QWidget* parent = nullptr);

    static void paintDisc(QPainter& painter, const QRectF& bounds);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orvane
