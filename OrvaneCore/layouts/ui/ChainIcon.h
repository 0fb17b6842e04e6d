#pragma once
// The icon of an effect chain: its symbol on a rounded square of its colour. `paint` draws it into
// any rectangle (list delegates, quick-panel rows); the widget shows one at a fixed side.

#include "OrvaneCore/favorites/PluginChain.h"

#include <QWidget>

class QPainter;

namespace orvane {

class ChainIcon : public QWidget {
    Q_OBJECT

public:
    ChainIcon(const PluginChain& chain, qreal size, QWidget* parent = nullptr);

    // Draws the icon of `chain` as a square of `size` centred in `rect`.
    static void paint(QPainter& painter, const QRectF& rect, const PluginChain& chain, qreal size);

    const PluginChain& chain() const { return chain_; }
    void setChain(const PluginChain& chain);
    qreal side() const { return size_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PluginChain chain_;
    qreal size_;
};

} // namespace orvane
