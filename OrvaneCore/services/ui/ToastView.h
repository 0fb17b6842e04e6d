#pragma once
// The toast's drawing: a dark capsule centred in the panel holding the style's icon (a spinner
// while running) and the message as plain text on at most two lines. Redrawn whenever the
// controller's model changes; ToastPanel carries it. Opaque where the panel is shaped to the
// capsule instead of translucent.

#include "OrvaneCore/services/ToastModel.h"

#include <QPainterPath>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace orvane {

class ToastView : public QWidget {
    Q_OBJECT
public:
    explicit ToastView(ToastModel& model, QWidget* parent = nullptr);

    // The message as drawn: wrapped to `width`, its second line cut with "…" when more follows.
    static QStringList messageLines(const QString& message, const QFont& font, int width);
    static QFont messageFont();
    // The capsule's rectangle for the current model, centred in the view, and its rounded outline.
    QRect capsuleRect() const;
    QPainterPath capsuleOutline() const;
    void setOpaque(bool opaque);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Layout {
        QStringList lines;
        QRect capsule;
    };
    Layout layout() const;
    void updateSpinner();
    void paintSpinner(QPainter& painter, const QRectF& frame) const;

    ToastModel& model_;
    QTimer spinnerTimer_;
    int spinnerStep_ = 0;
    bool opaque_ = false;
};

} // namespace orvane
