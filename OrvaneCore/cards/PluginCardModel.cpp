/*
 * Gathers what a card shows into one value: make() reads the family and the stores, and the colour
 * and opacity methods then derive the hover look from that result. The family's representative
 * supplies the type, maker, version and help, while the picture comes from its visual
 * representative. The border needs the type and the opacity needs the hidden reason, both set by
 * make(), so it must run first.
 */
#include "OrvaneCore/cards/PluginCardModel.h"

#include "OrvaneCore/cards/FamilyFavoriteButton.h"
#include "OrvaneCore/cards/PluginTypeColor.h"
#include "OrvaneCore/looks/Palette.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "family/French.h"

namespace orvane {

namespace {

// Linear per channel, alpha included: t = 0 gives from, t = 1 gives to.
QColor mixed(const QColor& from, const QColor& to, qreal t) {
    const auto at = [t](float a, float b) { return float(a + (b - a) * t); };
    return QColor::fromRgbF(at(from.redF(), to.redF()), at(from.greenF(), to.greenF()), at(from.blueF(), to.blueF()),
                            at(from.alphaF(), to.alphaF()));
}

} // namespace

PluginCardModel PluginCardModel::make(const PluginFamily& family, const Stores& stores,
                                      const std::optional<FavoriteReorderContext>& context, bool touchMode) {
    PluginCardModel card{.family = family, .representative = family.representative(), .touchMode = touchMode};
    const AudioPlugin& shown = card.representative;
    card.visualVariant = family.visualRepresentative();
    card.type = shown.effectiveType();
    // A lone variant shows its full name; for an empty list value(0) gives a default plug-in
    // instead of reading out of range.
    card.title = family.variants.size() > 1 ? family.baseName : family.variants.value(0).name;
    card.manufacturer = shown.manufacturer;
    const qsizetype displayVariants = family.displayVariants().size();
    if (displayVariants >= 2)
        card.variantCount = int(displayVariants);
    card.showsVariantPicker = displayVariants >= 2;
    card.showsFormatPicker = family.formats().size() >= 2;
    if (shown.version)
        card.versionText = QStringLiteral("v") + *shown.version;
    card.hiddenReason = stores.hidden.hiddenReasonForFamily(family.variants);
    // Hidden wins over user-installed, since the corner holds one mark.
    if (card.hiddenReason)
        card.overlay = Overlay::hidden;
    else if (shown.location == PluginLocation::user)
        card.overlay = Overlay::userInstalled;
    // The three-argument arg() replaces in one pass, so a % sequence in a plug-in name is left
    // alone.
    card.help = QStringLiteral("Cliquer pour insérer %1 dans %2 · glisser sur un groupe de favoris\n%3")
                    .arg(orvane::family::French::quoted(shown.name), Orvane::driver()->displayName(),
                         shown.bundleURL.isLocalFile() ? shown.bundleURL.toLocalFile() : shown.bundleURL.toString());
    card.star = FamilyFavoriteButton::star(family, starSize, touchMode, stores.favorites, stores.variants);
    card.arrows = FavoriteOrderArrows{.family = family,
                                      .axis = FavoriteOrderArrows::Axis::horizontal,
                                      .onImage = true,
                                      .context = context,
                                      .touchMode = touchMode};
    return card;
}

QColor PluginCardModel::fill(qreal hover) const {
    return mixed(Palette::surface(), Palette::hoverSurface(), hover);
}

QColor PluginCardModel::border(qreal hover) const {
    QColor accent = PluginTypeColor::of(type);
    accent.setAlphaF(0.6f);
    return mixed(Palette::border(), accent, hover);
}

qreal PluginCardModel::opacity(qreal hover) const {
    // Halfway through the hover a hidden card stands at 0.45 + 0.35 × 0.5 = 0.625.
    return hiddenReason ? 0.45 + (0.8 - 0.45) * hover : 1.0;
}

} // namespace orvane
