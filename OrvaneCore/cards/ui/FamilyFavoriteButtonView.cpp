/*
 * Turns a family into a clickable star and keeps it current. Construction, a new family and three
 * store signals all lead to one refresh, which makes the star again from the stores and the touch
 * mode, then hands its parts to the base button.
 */
#include "OrvaneCore/cards/ui/FamilyFavoriteButtonView.h"

#include "OrvaneCore/cards/TouchMode.h"

namespace orvane {

FamilyFavoriteButtonView::FamilyFavoriteButtonView(const PluginFamily& family, qreal size, FavoritesStore& favorites,
                                                   PluginVariantStore& variants, const platform::UserDefaults& defaults,
                                                   QWidget* parent)
    : CapsuleButton(parent), family_(family), size_(size), favorites_(favorites), variants_(variants),
      defaults_(defaults) {
    connect(&favorites_, &FavoritesStore::keysChanged, this, &FamilyFavoriteButtonView::refresh);
    connect(&variants_, &PluginVariantStore::explicitVariantsChanged, this, &FamilyFavoriteButtonView::refresh);
    connect(&variants_, &PluginVariantStore::lastUsedChanged, this, &FamilyFavoriteButtonView::refresh);
    refresh();
}

void FamilyFavoriteButtonView::setFamily(const PluginFamily& family) {
    family_ = family;
    refresh();
}

void FamilyFavoriteButtonView::refresh() {
    const FavoriteStar star =
        FamilyFavoriteButton::star(family_, size_, TouchMode::isOn(defaults_), favorites_, variants_);
    // Label, help and action come from the same star, so what is shown matches what a click does.
    // The size hint is asked after the new label is set.
    setLabel(star.label());
    setToolTip(star.help);
    setAction(star.action);
    resize(sizeHint());
}

} // namespace orvane
