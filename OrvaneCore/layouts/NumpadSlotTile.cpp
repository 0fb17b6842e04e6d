/*
 * Derives a tile's texts, colours and menu from two optionals copied at construction: the slot and
 * the plug-in its key finds in the library. Drawing code reads only those copies, while drops and
 * menu choices write to the store passed in. Such a write leaves the copies as they were, so a new
 * tile must be built to show it.
 */
#include "OrvaneCore/layouts/NumpadSlotTile.h"

#include "OrvaneCore/cards/PluginTypeColor.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/looks/Palette.h"
#include "family/French.h"
#include "platform/text/LocalizedCollator.h"

#include <algorithm>

namespace orvane {

using platform::MenuItem;

namespace {

// Scales the colour's own alpha instead of replacing it: a colour at 0.5 scaled by 0.6 ends at
// 0.3.
QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

QColor white(qreal alpha) {
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

} // namespace

NumpadSlotTile::NumpadSlotTile(int digit, const NumpadSlotsStore& store, const PluginLibrary& library)
    : digit_(digit), slot_(store.slot(digit)) {
    // The lookup needs a slot, so a set plugin_ implies a set slot_. The assigned tooltip and the
    // menu count on that.
    if (slot_)
        plugin_ = library.plugin(slot_->componentKey);
}

NumpadSlotTile::State NumpadSlotTile::state() const {
    if (!slot_)
        return State::empty;
    return plugin_ ? State::assigned : State::missing;
}

// Grey stands for both an empty slot and a missing plug-in; border() and badgeFill() use it only
// for the missing one, as they test slot_ first.
QColor NumpadSlotTile::tint() const {
    return plugin_ ? PluginTypeColor::of(plugin_->effectiveType()) : PluginTypeColor::systemGray();
}

QString NumpadSlotTile::nameLine() const {
    return slot_ ? slot_->name : QStringLiteral("Vide");
}

QColor NumpadSlotTile::nameColor() const {
    return slot_ ? white(0.9) : withAlpha(Palette::secondaryText(), 0.6);
}

QString NumpadSlotTile::tooltip() const {
    const QString start = QStringLiteral("Pavé numérique %1").arg(digit_);
    switch (state()) {
    case State::empty:
        return start + QStringLiteral(" : vide — glissez un plugin ici ou clic droit pour assigner un favori");
    case State::assigned:
        // arg() applies to this literal alone, before the concatenation, so the text already in
        // `start` is not searched for placeholders.
        return start + QStringLiteral(" : cliquer pour insérer %1 · clic droit pour vider ou remplacer")
                           .arg(French::quoted(slot_->name));
    // Leaves the switch for the last return, which may read slot_ because the empty state has
    // returned above.
    case State::missing:
        break;
    }
    return start + QStringLiteral(" : %1 introuvable").arg(French::quoted(slot_->name));
}

QString NumpadSlotTile::badgeText() const {
    return QString::number(digit_);
}

QColor NumpadSlotTile::badgeTextColor() const {
    return slot_ ? QColor(Qt::black) : white(0.6);
}

QColor NumpadSlotTile::badgeFill() const {
    return slot_ ? tint() : white(0.1);
}

QString NumpadSlotTile::clearTitle() const {
    return QStringLiteral("Vider l'emplacement %1").arg(digit_);
}

QColor NumpadSlotTile::fill(bool hovering) const {
    // The hover fill promises a click that inserts.
    return hovering && plugin_ ? Palette::hoverSurface() : withAlpha(Palette::surface(), 0.8);
}

NumpadSlotTile::Border NumpadSlotTile::border(bool hovering, bool dropTarget) const {
    // A drag over the tile wins over slot and hover; the colour stays unset because the accent
    // flag replaces it.
    if (dropTarget)
        return {.color = {}, .width = 2, .dashed = false, .accent = true};
    if (slot_)
        return {.color = withAlpha(tint(), hovering ? 0.7 : 0.35)};
    return {.color = white(0.12), .dashed = true};
}

void NumpadSlotTile::click(const Insert& insert) const {
    if (plugin_ && insert)
        insert(digit_);
}

bool NumpadSlotTile::drop(const QString& text, NumpadSlotsStore& store, const PluginLibrary& library) const {
    // "key\nother" yields "key"; trimming also removes the carriage return of a "\r\n" line end.
    const QString first = text.section(u'\n', 0, 0).trimmed();
    if (first.isEmpty())
        return false;
    const std::optional<AudioPlugin> dropped = library.plugin(first);
    if (!dropped)
        return false;
    // Key and name come from the library's record, not from the dropped text.
    store.assign(dropped->componentKey(), dropped->name, digit_);
    return true;
}

QList<MenuItem> NumpadSlotTile::menu(NumpadSlotsStore& store, const PluginLibrary& library,
                                     const FavoritesStore& favorites, const QString& dawName,
                                     const Insert& insert) const {
    QList<MenuItem> items;
    // A missing plug-in gets no insert entry but still has a slot, so the replace title and the
    // clear entry below do appear.
    if (plugin_) {
        items << MenuItem::button(QStringLiteral("Insérer %1 dans %2").arg(French::quoted(plugin_->name), dawName),
                                  [tile = *this, insert] { tile.click(insert); })
              << MenuItem::separator();
    }
    items << MenuItem::submenu(slot_ ? QStringLiteral("Remplacer par un favori") : QStringLiteral("Assigner un favori"),
                               favoriteItems(store, library, favorites));
    if (slot_) {
        // The digit is captured by value and the store by reference: the menu may outlive the tile
        // but not the store.
        MenuItem clear = MenuItem::button(clearTitle(), [&store, digit = digit_] { store.clear(digit); });
        clear.destructive = true;
        items << clear;
    }
    items << MenuItem::separator()
          << MenuItem::text(QStringLiteral("Astuce : glissez un plugin sur l'emplacement pour le remplacer"));
    return items;
}

QList<MenuItem> NumpadSlotTile::favoriteItems(NumpadSlotsStore& store, const PluginLibrary& library,
                                              const FavoritesStore& favorites) const {
    // Walking the library rather than the favourite keys leaves out favourites whose plug-in is no
    // longer there.
    QList<AudioPlugin> chosen;
    for (const AudioPlugin& plugin : library.plugins())
        if (favorites.keys().contains(plugin.componentKey()))
            chosen << plugin;
    if (chosen.isEmpty())
        return {MenuItem::text(QStringLiteral("Aucun favori"))};
    const platform::LocalizedCollator& collator = platform::LocalizedCollator::current();
    // Stable, so plug-ins with equal names keep the library's order.
    std::stable_sort(chosen.begin(), chosen.end(), [&collator](const AudioPlugin& a, const AudioPlugin& b) {
        return collator.lessThan(a.name, b.name);
    });
    QList<MenuItem> items;
    for (const AudioPlugin& plugin : chosen)
        items << MenuItem::button(QStringLiteral("%1 — %2").arg(plugin.name, plugin.manufacturer),
                                  [&store, plugin, digit = digit_] { store.assign(plugin, digit); });
    return items;
}

} // namespace orvane
