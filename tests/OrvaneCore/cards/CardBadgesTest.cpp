/*
 * Checks what the small card badges compute, namely colours, texts, symbols, paddings and help,
 * without drawing a widget. Each badge is a plain value built in place from a plug-in or a type
 * and then asked for its label or help. Two outside states matter: the type badge takes its
 * wording from the harness's driver, and clicking the hidden badge changes the hidden-items store
 * according to the badge's reason.
 */
#include "OrvaneCore/cards/HiddenBadge.h"
#include "OrvaneCore/cards/PluginDragPreview.h"
#include "OrvaneCore/cards/PluginTypeColor.h"
#include "OrvaneCore/cards/TypeBadge.h"
#include "OrvaneCore/cards/VariantCountBadge.h"
#include "tests/OrvaneCore/cards/CardStoresFixture.h"

using namespace orvane;
using namespace orvane::testing;
using Reason = HiddenItemsStore::Reason;

namespace {

using F = PluginFormat;

class CardBadgesTest : public CardStoresFixture {};

TEST_F(CardBadgesTest, TypeColoursAreSharedByKindAndUnknownIsTheSystemGray) {
    for (const PluginType type : PluginType::allCases)
        EXPECT_EQ(PluginTypeColor::of(type).alphaF(), 1) << type.rawValue().toStdString();
    EXPECT_EQ(PluginTypeColor::of(PluginType::mixer), PluginTypeColor::of(PluginType::panner));
    EXPECT_EQ(PluginTypeColor::of(PluginType::offline), PluginTypeColor::of(PluginType::formatConverter));
    EXPECT_EQ(PluginTypeColor::of(PluginType::output), QColor::fromRgbF(0.75f, 0.75f, 0.8f));
    EXPECT_EQ(PluginTypeColor::of(PluginType::unknown), PluginTypeColor::systemGray());
    EXPECT_NE(PluginTypeColor::of(PluginType::unknown), PluginTypeColor::of(PluginType::output));
}

TEST_F(CardBadgesTest, TheTypeBadgeReadsTheDriversNameElseTheFrenchTitle) {
    EXPECT_EQ(TypeBadge{PluginType::unknown}.label().text, "Inconnu");
    EXPECT_EQ(TypeBadge{PluginType::unknown}.label().foreground, PluginTypeColor::systemGray());
    // The badge is not given the driver, yet the same expression reads "Inconnu" before this
    // answer is installed and "Autre" after it. Returning nullopt, as for an effect, falls back to
    // the French title "Effet".
    h.driver->answers.typeLabel = [](PluginType type) {
        return type == PluginType::unknown ? std::optional<QString>("Autre") : std::nullopt;
    };
    EXPECT_EQ(TypeBadge{PluginType::unknown}.label().text, "Autre");
    EXPECT_EQ(TypeBadge{PluginType::effect}.label().text, "Effet");
}

TEST_F(CardBadgesTest, TheHiddenBadgeIsCompactOrWordedAndNamesItsReason) {
    const AudioPlugin plugin = plug("Hall", F::au, "hall");
    const HiddenBadge compact{.plugin = plugin, .reason = Reason::manufacturer("Acme"), .compact = true};
    EXPECT_EQ(compact.label().symbol, "eye.slash.fill");
    EXPECT_TRUE(compact.label().text.isEmpty());
    EXPECT_EQ(compact.label().horizontalPadding, 5);
    EXPECT_EQ(compact.help(), "Fabricant « Acme » masqué — cliquer pour réafficher");
    const HiddenBadge worded{.plugin = plugin, .reason = Reason::plugin()};
    EXPECT_EQ(worded.label().text, "Masqué");
    EXPECT_EQ(worded.label().horizontalPadding, 7);
    EXPECT_EQ(worded.help(), "Plugin masqué — cliquer pour réafficher");
}

TEST_F(CardBadgesTest, ClickingTheHiddenBadgeRemovesTheCause) {
    HiddenItemsStore& hidden = stores.hidden;
    // This member has the component key "m" but the picture key "m-picture", so a click that
    // cleared component keys alone would miss its entry in the hidden list.
    AudioPlugin mono = plug("Delay (m)", F::au, "m");
    mono.visualKeyOverride = "m-picture";
    const PluginFamily family = only({mono, plug("Delay (s)", F::au, "s")});

    // Hidden by hand, one member only under its picture key: the click still shows the family.
    hidden.assignPlugins({{"m-picture", "Delay (m) — Acme"}, {"s", "Delay (s) — Acme"}});
    const std::optional<Reason> reason = hidden.hiddenReasonForFamily(family.variants);
    ASSERT_EQ(reason, Reason::plugin());
    // Passing the family makes the click clear the entries of both members, "m-picture" and "s",
    // although the badge's plug-in is only the first variant. The ASSERT above keeps an empty
    // reason from being dereferenced.
    HiddenBadge{.plugin = family.variants[0], .reason = *reason, .family = family}.click(hidden);
    EXPECT_EQ(hidden.hiddenReasonForFamily(family.variants), std::nullopt);

    // A hidden type is shown again as a whole.
    hidden.setType(true, PluginType::effect);
    // The reason decides what is cleared: the type entry goes, even though a plug-in and a family
    // are given too.
    HiddenBadge{.plugin = mono, .reason = Reason::type(PluginType::effect), .family = family}.click(hidden);
    EXPECT_TRUE(hidden.types().isEmpty());

    // Without a family: the plug-in alone.
    hidden.setPlugin(true, family.variants[1]);
    hidden.setPlugin(true, plug("Other", F::au, "other"));
    HiddenBadge{.plugin = family.variants[1], .reason = Reason::plugin()}.click(hidden);
    // Only the clicked variant's entry is removed; the unrelated "other" shows that the click does
    // not empty the list.
    EXPECT_EQ(hidden.plugins().keys(), QStringList({"other"}));
}

TEST_F(CardBadgesTest, TheCountBadgeAndTheDragPreviewWordings) {
    EXPECT_EQ(VariantCountBadge{3}.label().text, "3");
    EXPECT_EQ(VariantCountBadge{3}.help(), "3 variantes (Mono, Stéréo…) — clic droit ou chevron pour choisir");

    AudioPlugin piano = plug("Grand", F::au, "grand", PluginType::effect);
    // The override wins over the detected effect type, so both symbol and colour must be those of
    // an instrument.
    piano.typeOverride = PluginType::instrument;
    const CapsuleLabel preview = PluginDragPreview{piano}.label();
    EXPECT_EQ(preview.symbol, PluginType(PluginType::instrument).symbolName());
    EXPECT_EQ(preview.text, "Grand");
    // rgb() leaves the alpha out, so the hue is compared here and the transparency separately
    // below.
    EXPECT_EQ(preview.fill.rgb(), PluginTypeColor::of(PluginType::instrument).rgb());
    // QColor keeps alpha as a 16-bit integer, so 0.85 comes back only approximately.
    EXPECT_NEAR(preview.fill.alphaF(), 0.85, 0.001);
}

} // namespace
