#pragma once
// The thin widget of a favourite's order arrows. It takes no space without a reorder context,
// and it eats every click and double click on its rectangle, between the arrows too, so the card
// or row underneath never reacts.

#include "OrvaneCore/cards/FavoriteOrderArrows.h"
#include "platform/UserDefaults.h"

#include <QWidget>

namespace orvane {

class FavoriteOrderArrowsView : public QWidget {
    Q_OBJECT

public:
    FavoriteOrderArrowsView(FavoritesStore& favorites = FavoritesStore::shared(),
                            FavoriteGroupsStore& groups = FavoriteGroupsStore::shared(),
                            const platform::UserDefaults& defaults = platform::UserDefaults::standard(),
                            QWidget* parent = nullptr);

    // The host sets the arrows again when its families or context change; the touch mode is read
    // from the defaults at each call.
    void setArrows(FavoriteOrderArrows arrows);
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
    const platform::UserDefaults& defaults_;
    FavoriteOrderArrows arrows_;
};

} // namespace orvane
