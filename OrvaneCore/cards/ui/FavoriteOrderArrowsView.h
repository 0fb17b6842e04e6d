#pragma once
// The thin widget of a favourite's order arrows. It takes no space without a reorder context,
// and it eats every click and double click on its rectangle, between the arrows too, so the card
// or row underneath never reacts.

#include "OrvaneCore/cards/FavoriteOrderArrows.h"

#include <QWidget>

namespace orvane {

class FavoriteOrderArrowsView : public QWidget {
    Q_OBJECT

public:
    FavoriteOrderArrowsView(FavoritesStore& favorites = FavoritesStore::shared(),
                            FavoriteGroupsStore& groups = FavoriteGroupsStore::shared(), QWidget* parent = nullptr);

    // The host sets the arrows again when its families, context or touch mode change.
    void setArrows(const FavoriteOrderArrows& arrows);
    const FavoriteOrderArrows& arrows() const { return arrows_; }

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    FavoritesStore& favorites_;
    FavoriteGroupsStore& groups_;
    FavoriteOrderArrows arrows_;
};

} // namespace orvane
