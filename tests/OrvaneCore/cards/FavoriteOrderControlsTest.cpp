/*
 * Checks the arrows that move a favourite within a shown list and the picker that switches between
 * alphabetical and manual order. The fixture keeps two orders apart: favourites are stored as z,
 * a, m, while the families are listed as Alpha, Mid, Zeta. Arrows take their neighbours from the
 * listed families and write moves to the favourites store, so what is enabled depends on the list
 * shown and not on the stored order.
 */
#include "OrvaneCore/cards/FavoriteOrderArrows.h"
#include "OrvaneCore/cards/FavoriteSortPicker.h"
#include "tests/OrvaneCore/cards/CardStoresFixture.h"

using namespace orvane;
using namespace orvane::testing;
using Axis = FavoriteOrderArrows::Axis;

namespace {

using F = PluginFormat;

class FavoriteOrderControlsTest : public CardStoresFixture {
protected:
    FavoriteOrderControlsTest() {
        library.setScannedPlugins({plug("Zeta", F::au, "z"), plug("Alpha", F::au, "a"), plug("Mid", F::au, "m")});
        for (const QString key : {"z", "a", "m"})
            stores.favorites.setFavorite(true, key);
        families = PluginFamily::group(library.plugins()); // Alpha, Mid, Zeta
    }
    // An unknown key gives a new family that is not in the list, which is how the tests obtain an
    // outsider.
    PluginFamily family(const QString& key) const {
        for (const PluginFamily& each : families) {
            if (each.variants.first().componentKey() == key)
                return each;
        }
        return only({plug("Outside", F::au, key)});
    }
    // Each call builds new arrows over the families grouped in the constructor; that list is not
    // regrouped after a move.
    FavoriteOrderArrows arrows(const QString& key) const {
        return {.family = family(key), .context = FavoriteReorderContext(FavoriteOrderScope::favorites(), families)};
    }

    PluginLibrary library{stores.collaborators()};
    QList<PluginFamily> families;
};

TEST_F(FavoriteOrderControlsTest, WithoutAContextNothingIsShownAndNoSpaceTaken) {
    const FavoriteOrderArrows none{.family = families[1], .touchMode = true};
    EXPECT_FALSE(none.isShown());
    EXPECT_TRUE(none.size().isEmpty());
    EXPECT_FALSE(none.canMoveUp());
    EXPECT_FALSE(none.canMoveDown());
    // Without a context a move has no list to work in and must leave the stored order alone.
    none.move(1, stores.favorites, stores.groups);
    EXPECT_EQ(stores.favorites.orderedKeys(), QStringList({"z", "a", "m"}));
}

TEST_F(FavoriteOrderControlsTest, SizesFollowTouchModeAxisAndTheImage) {
    struct Case {
        Axis axis;
        bool onImage;
        bool touch;
        QSizeF size;
        QRectF down;
        qreal symbol;
    };
    // The numbers follow from button size plus gap. Vertical: 18 + 4 + 18 = 40, so down starts at
    // 22. Horizontal: 18 + 2 + 18 = 38, so down starts at 20. On an image there is a margin of 6
    // at the sides and 3 above and below, giving 50 × 24 and moving down to 26, 3. Touch: 30 + 8 +
    // 30 = 68 on both axes.
    const QList<Case> cases = {
        {Axis::vertical, false, false, {18, 40}, {0, 22, 18, 18}, 11},
        {Axis::horizontal, false, false, {38, 18}, {20, 0, 18, 18}, 11},
        {Axis::horizontal, true, false, {50, 24}, {26, 3, 18, 18}, 11},
        {Axis::vertical, false, true, {30, 68}, {0, 38, 30, 30}, 15},
        {Axis::horizontal, false, true, {68, 30}, {38, 0, 30, 30}, 15},
    };
    for (const Case& c : cases) {
        FavoriteOrderArrows pair = arrows("a");
        pair.axis = c.axis;
        pair.onImage = c.onImage;
        pair.touchMode = c.touch;
        EXPECT_EQ(pair.size(), c.size) << int(c.axis) << c.onImage << c.touch;
        EXPECT_EQ(pair.downRect(), c.down) << int(c.axis) << c.onImage << c.touch;
        EXPECT_EQ(pair.upRect().size(), c.down.size());
        EXPECT_EQ(pair.symbolPointSize(), c.symbol);
    }
}

TEST_F(FavoriteOrderControlsTest, TheEndsAndOutsidersAreDisabledAndMovesRewriteTheManualOrder) {
    struct Case {
        QString key;
        bool up;
        bool down;
    };
    // The first family cannot go up, the last cannot go down, and "x", which is not in the list,
    // can do neither.
    for (const Case& c : QList<Case>{{"a", false, true}, {"m", true, true}, {"z", true, false}, {"x", false, false}}) {
        EXPECT_EQ(arrows(c.key).canMoveUp(), c.up) << c.key.toStdString();
        EXPECT_EQ(arrows(c.key).canMoveDown(), c.down) << c.key.toStdString();
    }
    // A single family is first and last at once, so both directions are off.
    const FavoriteOrderArrows alone{.family = families[0],
                                    .context = FavoriteReorderContext(FavoriteOrderScope::favorites(), {families[0]})};
    EXPECT_FALSE(alone.canMoveUp());
    EXPECT_FALSE(alone.canMoveDown());

    arrows("a").move(1, stores.favorites, stores.groups); // after Mid
    // Only the position relative to Mid is checked: "a" stood before "m" in the stored z, a, m and
    // must now follow it directly.
    EXPECT_EQ(stores.favorites.orderedKeys().indexOf("a"), stores.favorites.orderedKeys().indexOf("m") + 1);
    const QStringList before = stores.favorites.orderedKeys();
    // Alpha still heads the list given as context although its stored position has changed, so
    // moving up must do nothing.
    arrows("a").move(-1, stores.favorites, stores.groups); // disabled: first in the list shown
    EXPECT_EQ(stores.favorites.orderedKeys(), before);
}

TEST_F(FavoriteOrderControlsTest, TheSortPickerFollowsTheModeAndKeepsEachManualOrder) {
    using Segment = FavoriteSortPicker::Segment;
    EXPECT_EQ(FavoriteSortPicker::segments(stores.favorites),
              QList<Segment>({{FavoriteSortMode::alphabetical, "A → Z", true},
                              {FavoriteSortMode::custom, "Ordre personnalisé", false}}));

    // The first switch to manual order replaces the stored z, a, m with the alphabetical a, m, z,
    // so the user starts from what was on screen.
    FavoriteSortPicker::choose(FavoriteSortMode::custom, library, stores.favorites, stores.groups);
    EXPECT_TRUE(FavoriteSortPicker::segments(stores.favorites)[1].selected);
    EXPECT_EQ(stores.favorites.orderedKeys(), QStringList({"a", "m", "z"})); // the A → Z order as it was

    stores.favorites.setOrder({"z", "m", "a"});
    // Going to alphabetical and back must not seed the order again: z, m, a was set by hand and
    // has to survive the round trip.
    FavoriteSortPicker::choose(FavoriteSortMode::alphabetical, library, stores.favorites, stores.groups);
    FavoriteSortPicker::choose(FavoriteSortMode::custom, library, stores.favorites, stores.groups);
    EXPECT_EQ(stores.favorites.orderedKeys(), QStringList({"z", "m", "a"}));
}

} // namespace
