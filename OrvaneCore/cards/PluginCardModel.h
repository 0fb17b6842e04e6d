#pragma once
// What one card of the library grid shows, derived from its family and the stores at the moment
// it is painted: title, badge, pickers, corner mark, version, help text, and the hover look.
// PluginCardView lays it out and paints it; nothing of it is kept between two paints.

#include "OrvaneCore/cards/FavoriteOrderArrows.h"
#include "OrvaneCore/cards/FavoriteStar.h"
#include "OrvaneCore/cards/TextStyle.h"
#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/library/PluginVariantStore.h"
#include "OrvaneCore/model/PluginFamily.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

namespace orvane {

struct PluginCardModel {
    // The mark in the picture's top leading corner.
    enum class Overlay { none, hidden, userInstalled };

    PluginFamily family{};
    AudioPlugin representative{}; // what a click inserts and whose details show
    AudioPlugin visualVariant{};  // whose picture shows
    PluginType type = PluginType::unknown;
    QString title{};
    QString manufacturer{};
    std::optional<int> variantCount{}; // the count badge, from two display variants on
    bool showsVariantPicker = false;
    bool showsFormatPicker = false;
    std::optional<QString> versionText{}; // "v1.2"
    std::optional<HiddenItemsStore::Reason> hiddenReason{};
    Overlay overlay = Overlay::none;
    QString help{};
    FavoriteStar star{};
    FavoriteOrderArrows arrows{}; // shown only with a reorder context
    bool touchMode = false;

    struct Stores {
        const HiddenItemsStore& hidden;
        FavoritesStore& favorites;
        PluginVariantStore& variants;
    };
    static PluginCardModel make(const PluginFamily& family, const Stores& stores,
                                const std::optional<FavoriteReorderContext>& context, bool touchMode);

    static QString userInstalledHelp() { return QStringLiteral("Installé dans ~/Library"); }
    static constexpr qreal cornerRadius = 14;
    static constexpr qreal pictureAspectRatio = 1.6;
    static constexpr int pictureMaxPixel = 720;
    static constexpr qreal starSize = 15;

    // `hover` runs from 0 (at rest) to 1 (under the pointer) while the hover animation plays.
    QColor fill(qreal hover) const;
    QColor border(qreal hover) const;
    qreal opacity(qreal hover) const;
    qreal scale(qreal hover) const { return 1 + 0.015 * hover; }

    qreal starPadding() const { return touchMode ? 10 : 7; }
    qreal textPadding() const { return touchMode ? 16 : 12; }
    qreal textSpacing() const { return touchMode ? 8 : 6; }
    TextStyle titleStyle() const { return touchMode ? TextStyle::title3 : TextStyle::headline; }
    static QFont::Weight titleWeight() { return QFont::DemiBold; }
};

} // namespace orvane
