#pragma once
// The favourites' sort control of the library header: two checkable tool buttons, "A → Z" and
// "Ordre personnalisé", that follow the store's sort mode.

#include "OrvaneCore/cards/FavoriteSortPicker.h"

#include <QList>
#include <QWidget>

class QToolButton;

namespace orvane {

class FavoriteSortPickerView : public QWidget {
    Q_OBJECT

public:
    FavoriteSortPickerView(const PluginLibrary& library, FavoritesStore& favorites = FavoritesStore::shared(),
                           FavoriteGroupsStore& groups = FavoriteGroupsStore::shared(), QWidget* parent = nullptr);

    // In the order of the segments.
    const QList<QToolButton*>& buttons() const { return buttons_; }

private:
    void refresh();

    const PluginLibrary& library_;
    FavoritesStore& favorites_;
    FavoriteGroupsStore& groups_;
    QList<QToolButton*> buttons_;
};

} // namespace orvane
