#pragma once
// One slot of the number-pad bar as its view draws it: the digit's slot and the library plug-in
// it names, read once when the bar is built, and the texts, colours and actions derived from
// them. Drops and menu choices go straight to the number-pad store.

#include "OrvaneCore/favorites/NumpadSlotsStore.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "platform/MenuItem.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace orvane {

class FavoritesStore;
class PluginLibrary;

class NumpadSlotTile {
public:
    enum class State { empty, assigned, missing };

    struct Border {
        QColor color;
        qreal width = 1;
        bool dashed = false; // 3 pt drawn, 3 pt gap
        bool accent = false; // the system accent colour, in place of `color`
    };

    // Inserts the digit's slot; the bar binds the coordinator and its activation action.
    using Insert = std::function<void(int digit)>;

    NumpadSlotTile(int digit, const NumpadSlotsStore& store, const PluginLibrary& library);

    int digit() const { return digit_; }
    State state() const;
    const std::optional<NumpadSlot>& slot() const { return slot_; }
    const std::optional<AudioPlugin>& plugin() const { return plugin_; }

    QColor tint() const;
    QString nameLine() const;
    QColor nameColor() const;
    QString tooltip() const;
    QString badgeText() const;
    QColor badgeTextColor() const;
    QColor badgeFill() const;
    bool showsMissingSymbol() const { return state() == State::missing; }
    bool showsClearButton(bool hovering) const { return hovering && slot_.has_value(); }
    QString clearTitle() const;
    QColor fill(bool hovering) const;
    Border border(bool hovering, bool dropTarget) const;

    // A click inserts only a plug-in that was found.
    void click(const Insert& insert) const;
    // The first line of the dropped text as a component key of a scanned plug-in, assigned to
    // this digit; anything else is refused and changes nothing.
    bool drop(const QString& text, NumpadSlotsStore& store, const PluginLibrary& library) const;

    QList<platform::MenuItem> menu(NumpadSlotsStore& store, const PluginLibrary& library,
                                   const FavoritesStore& favorites, const QString& dawName, const Insert& insert) const;
    // The library's favourites in the Finder's order of their names, each assigning itself here.
    QList<platform::MenuItem> favoriteItems(NumpadSlotsStore& store, const PluginLibrary& library,
                                            const FavoritesStore& favorites) const;

private:
    int digit_;
    std::optional<NumpadSlot> slot_;
    std::optional<AudioPlugin> plugin_;
};

} // namespace orvane
