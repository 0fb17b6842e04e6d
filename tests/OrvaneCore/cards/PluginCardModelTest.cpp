/*
 * Checks the values a plug-in card is drawn from: title, pickers, details, corner mark, opacity,
 * colours and spacing. Each test groups plug-ins into one family, builds the model from the family
 * and the stores, and compares its fields and functions. Choices in the stores, such as the
 * default variant or hidden plug-ins, are made before the model is built, and a new model is made
 * after each change to hiding.
 */
#include "OrvaneCore/cards/PluginCardModel.h"
#include "OrvaneCore/cards/PluginTypeColor.h"
#include "OrvaneCore/looks/Palette.h"
#include "tests/OrvaneCore/cards/CardStoresFixture.h"

using namespace orvane;
using namespace orvane::testing;

namespace {

using F = PluginFormat;
using Overlay = PluginCardModel::Overlay;

// Takes a copy and gives it a fixed family key, so the AU and VST3 plug-ins land in one family
// whatever grouping would derive from their own data.
AudioPlugin joined(AudioPlugin plugin) {
    plugin.familyKeyOverride = "fam";
    return plugin;
}

class PluginCardModelTest : public CardStoresFixture {
protected:
    // Builds a new model from the present state of the stores; call it again after changing them.
    PluginCardModel card(const PluginFamily& family, bool touch = false) {
        return PluginCardModel::make(family, {stores.hidden, stores.favorites, h.variants}, std::nullopt, touch);
    }
};

TEST_F(PluginCardModelTest, TitleBadgeAndPickersFollowTheFamilysVariantsAndFormats) {
    struct Case {
        const char* what;
        QList<AudioPlugin> members;
        QString title;
        std::optional<int> count;
        bool variantPicker;
        bool formatPicker;
    };
    // The suffix is dropped from the title only when the family has several members: "Solo (s)"
    // stays whole, while two "Delay (s)" become "Delay". The count covers variants and not
    // formats, so AU plus VST3 gives no count but a format picker, and mono plus stereo gives 2
    // and a variant picker.
    const QList<Case> cases{
        {"one variant", {plug("Solo (s)", F::au, "a")}, "Solo (s)", std::nullopt, false, false},
        {"AU and VST3 of one stereo plug-in",
         {joined(plug("Delay (s)", F::au, "a")), joined(plug("Delay (s)", F::vst3, "b"))},
         "Delay",
         std::nullopt,
         false,
         true},
        {"Mono and Stéréo in one format",
         {plug("Verb (m)", F::au, "m"), plug("Verb (s)", F::au, "s")},
         "Verb",
         2,
         true,
         false},
    };
    for (const Case& c : cases) {
        const PluginCardModel model = card(only(c.members));
        EXPECT_EQ(model.title, c.title) << c.what;
        EXPECT_EQ(model.variantCount, c.count) << c.what;
        EXPECT_EQ(model.showsVariantPicker, c.variantPicker) << c.what;
        EXPECT_EQ(model.showsFormatPicker, c.formatPicker) << c.what;
    }
}

TEST_F(PluginCardModelTest, TheRepresentativeNotTheFirstVariantGivesTheDetailsAndTheHelp) {
    const PluginFamily family = only({plug("Verb (m)", F::au, "m"), plug("Verb (s)", F::au, "s")});
    h.variants.setDefaultVariant(family.variants[1]);
    // Confirms the premise first: the representative is the second variant, so a model that simply
    // took the first would fail below.
    ASSERT_EQ(family.representative().componentKey(), "s");

    const PluginCardModel model = card(family);
    EXPECT_EQ(model.representative.componentKey(), "s");
    EXPECT_EQ(model.versionText, std::nullopt);
    // Without a bundle path the help still ends in a line break; with one, as in the case below,
    // the path follows on that last line.
    EXPECT_EQ(model.help, "Cliquer pour insérer « Verb (s) » dans Fake DAW · glisser sur un groupe de favoris\n");

    AudioPlugin versioned = plug("Solo", F::au, "one");
    versioned.version = "1.2";
    versioned.bundleURL = QUrl::fromLocalFile("/Library/Audio/Plug-Ins/Components/Solo.component");
    const PluginCardModel single = card(only({versioned}));
    EXPECT_EQ(single.versionText, "v1.2");
    EXPECT_TRUE(single.help.endsWith("\n/Library/Audio/Plug-Ins/Components/Solo.component"));
}

TEST_F(PluginCardModelTest, CornerMarkOpacityAndBorderFollowHidingLocationAndHover) {
    AudioPlugin mine = plug("Mine", F::au, "mine", PluginType::instrument);
    mine.location = PluginLocation::user;
    const PluginFamily pair = only({plug("Verb (m)", F::au, "m"), plug("Verb (s)", F::au, "s")});

    // The number passed to opacity, border, fill and scale is the hover amount, with 0 at rest and
    // 1 fully hovered.
    PluginCardModel model = card(only({mine}));
    EXPECT_EQ(model.overlay, Overlay::userInstalled);
    EXPECT_DOUBLE_EQ(model.opacity(0), 1);
    EXPECT_EQ(model.border(0), Palette::border());
    // The hovered border is the type's own colour at an alpha of 0.6, so the expected value is
    // built from the same source.
    QColor accent = PluginTypeColor::of(PluginType::instrument);
    accent.setAlphaF(0.6f);
    EXPECT_EQ(model.border(1), accent);
    EXPECT_EQ(model.fill(1), Palette::hoverSurface());
    EXPECT_DOUBLE_EQ(model.scale(1), 1.015);

    // One visible member keeps the family drawn normally; with every member hidden it is dimmed
    // and the hidden badge takes the corner, even from the user mark.
    stores.hidden.setPlugin(true, pair.variants[0]);
    EXPECT_EQ(card(pair).overlay, Overlay::none);
    EXPECT_DOUBLE_EQ(card(pair).opacity(0), 1);
    stores.hidden.setPlugin(true, pair.variants[1]);
    stores.hidden.setPlugin(true, mine);
    // The second family would carry the user mark if it were visible, so it shows that the hidden
    // badge takes precedence. Hovering lifts the dimming from 0.45 to 0.8 but not to full opacity.
    for (const PluginFamily& family : {pair, only({mine})}) {
        model = card(family);
        EXPECT_EQ(model.overlay, Overlay::hidden);
        EXPECT_DOUBLE_EQ(model.opacity(0), 0.45);
        EXPECT_DOUBLE_EQ(model.opacity(1), 0.8);
    }
}

TEST_F(PluginCardModelTest, TouchModeEnlargesPaddingsSpacingAndTitle) {
    const PluginFamily family = only({plug("Solo", F::au, "one")});
    const PluginCardModel normal = card(family, false);
    const PluginCardModel touch = card(family, true);
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::tuple{normal.starPadding(), normal.textPadding(), normal.textSpacing()}),
              (std::tuple{7., 12., 6.}));
    EXPECT_EQ((std::tuple{touch.starPadding(), touch.textPadding(), touch.textSpacing()}), (std::tuple{10., 16., 8.}));
    EXPECT_EQ(normal.titleStyle(), TextStyle::headline);
    EXPECT_EQ(touch.titleStyle(), TextStyle::title3);
    // The star grows with touch mode as well: 15 × 1.35 = 20.25 points.
    EXPECT_DOUBLE_EQ(touch.star.pointSize(), 15 * 1.35);
}

} // namespace
