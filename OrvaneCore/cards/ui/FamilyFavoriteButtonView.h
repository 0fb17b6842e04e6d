#pragma once
// The thin widget of a family's star, for the layouts that show widgets: it makes its star
// again whenever the favourites or the family's preferred variant change, and reads the touch
// mode each time.

#include "OrvaneCore/cards/FamilyFavoriteButton.h"
#include "OrvaneCore/cards/ui/CapsuleButton.h"
#include "platform/UserDefaults.h"

namespace orvane {

class FamilyFavoriteButtonView : public CapsuleButton {
    Q_OBJECT

public:
    FamilyFavoriteButtonView(const PluginFamily& family, qreal size,
                             FavoritesStore& favorites = FavoritesStore::shared(),
                             PluginVariantStore& variants = PluginVariantStore::shared(),
                             const platform::UserDefaults& defaults = platform::UserDefaults::standard(),
                             QWidget* parent = nullptr);

    void setFamily(const PluginFamily& family);

private:
    void refresh();

    PluginFamily family_;
    qreal size_;
    FavoritesStore& favorites_;
    PluginVariantStore& variants_;
    const platform::UserDefaults& defaults_;
};

} // namespace orvane
