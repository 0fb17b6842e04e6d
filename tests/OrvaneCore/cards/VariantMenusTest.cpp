/*
 * Checks the menus and the short labels with which a card lets the user choose a variant, such as
 * mono or stereo, and a plug-in format. Cases build a family from a few plug-ins, turn its menu
 * into text or run one of its items, then look at the stored default variant or at the keys that
 * were inserted. The variant menu and the format menu share the same stores, so a default set
 * through one decides what the other ticks. Ticks follow the stored choice, while inserting acts
 * on the item clicked.
 */
#include "OrvaneCore/cards/FamilyVariantMenuItems.h"
#include "OrvaneCore/cards/FormatMenuItems.h"
#include "OrvaneCore/cards/FormatPicker.h"
#include "OrvaneCore/cards/VariantFormatPicker.h"
#include "OrvaneCore/cards/VariantPicker.h"
#include "tests/OrvaneCore/cards/CardStoresFixture.h"
#include "tests/OrvaneCore/cards/MenuLines.h"

using namespace orvane;
using namespace orvane::testing;

namespace {

using F = PluginFormat;

// Gives plug-ins the same family key, so that members of different formats end up on one card.
// Cases whose members share a format do without it. The plug-in is taken by value, so the caller's
// own is unchanged.
AudioPlugin joined(AudioPlugin plugin) {
    plugin.familyKeyOverride = "fam";
    return plugin;
}

class VariantMenusTest : public CardStoresFixture {
protected:
    // Ends with the card's format items as well, which is why the first case below finds both
    // parts in one menu.
    QList<platform::MenuItem> variantItems(const PluginFamily& family) {
        return FamilyVariantMenuItems::items(family, h.variants, h.formats, h.center);
    }
    QList<platform::MenuItem> formatItems(const PluginFamily& family) {
        return FormatMenuItems::items(family, h.variants, h.formats, h.center);
    }
};

TEST_F(VariantMenusTest, AMonoOnlyInVST2IsMarkedAndDisabledInBothLists) {
    // Stereo exists as an AU and mono as a VST2. With stereo chosen, the card's format list has AU
    // alone, so mono cannot be reached from here: it stays visible, but off and with the reason.
    const PluginFamily family = only({joined(plug("A (s)", F::au, "au-s")), joined(plug("A (m)", F::vst2, "v2-m"))});
    EXPECT_EQ(
        menuText(variantItems(family)),
        joinedLines({
            "## Insérer la variante",
            "  Mono   (m) — VST2 seulement (off) ? Mono : VST2 seulement : choisissez VST2 dans le menu de format",
            "  Stéréo   (s) {checkmark}",
            "Définir comme variante par défaut >",
            "  Mono   (m) — VST2 seulement [ ] (off)",
            "  Stéréo   (s) [x]",
            "## Format de la carte",
            "  AU [x]",
            "Insérer en… >",
            "  AU — « A (s) »",
            "= Format préféré : AU",
        }));
}

TEST_F(VariantMenusTest, TheChosenVariantFollowsTheStoreNotTheRepresentative) {
    const QList<AudioPlugin> members = {plug("B (m)", F::au, "m"), plug("B (s)", F::au, "s")};
    PluginFamily family = only(members);
    // Sets the representative directly, without touching the store. The ticks have to stay on
    // stereo, the variant that the store would pick.
    family.preferredKey = "m"; // the filter's pick: the card shows mono
    ASSERT_EQ(family.representative().componentKey(), "m");

    QList<platform::MenuItem> items = variantItems(family);
    // The first six lines are the two variant lists; the format items that follow are not the
    // subject here.
    EXPECT_EQ(joinedLines(menuLines(items).mid(0, 6)),
              joinedLines({"## Insérer la variante", "  Mono   (m)", "  Stéréo   (s) {checkmark}",
                           "Définir comme variante par défaut >", "  Mono   (m) [ ]", "  Stéréo   (s) [x]"}));

    // Switching the chosen one off does nothing; switching another on makes it the default.
    menuItem(items, {"Définir comme variante par défaut", "Stéréo   (s)"})->action();
    // An empty list means that the default is still the automatic one: no choice was written down.
    EXPECT_TRUE(h.variants.explicitVariants().isEmpty());
    menuItem(items, {"Définir comme variante par défaut", "Mono   (m)"})->action();
    EXPECT_EQ(h.variants.explicitVariants().value(family.id), "m");

    items = variantItems(family);
    menuItem(items, {"Insérer la variante", "Stéréo   (s)"})->action();
    // Mono is now the default, yet the stereo item inserts stereo: inserting from the menu goes by
    // the item.
    EXPECT_EQ(insertedKeys(), QStringList({"s"}));
}

TEST_F(VariantMenusTest, FormatItemsOfferTheRepresentativesCodeAndNameThePreferredFormat) {
    struct Case {
        const char* what;
        QList<AudioPlugin> members;
        F preference;
        std::optional<QString> defaultKey;
        QStringList lines;
    };
    // The closing lines explain the format shown. A missing preference is named with its
    // replacement, as in "VST3 (absent : AU)". The note about VST2 alone appears when another
    // variant offers other formats, so D gets it and E, a family of VST2 only, does not.
    const QList<Case> cases = {
        {"the preference missing",
         {joined(plug("C (s)", F::au, "au")), joined(plug("C (s)", F::vst2, "v2"))},
         F::vst3,
         std::nullopt,
         {"## Format de la carte", "  AU [x]", "  VST2 [ ]", "Insérer en… >", "  AU — « C (s) »", "  VST2 — « C (s) »",
          "= Format préféré : VST3 (absent : AU)"}},
        {"the preference offered",
         {joined(plug("C (s)", F::au, "au")), joined(plug("C (s)", F::vst2, "v2"))},
         F::au,
         std::nullopt,
         {"## Format de la carte", "  AU [x]", "  VST2 [ ]", "Insérer en… >", "  AU — « C (s) »", "  VST2 — « C (s) »",
          "= Format préféré : AU"}},
        {"VST2 alone for the chosen variant",
         {joined(plug("D (s)", F::au, "au-s")), joined(plug("D (m)", F::vst2, "v2-m"))},
         F::au,
         QString("v2-m"),
         {"## Format de la carte", "  VST2 [x]", "Insérer en… >", "  VST2 — « D (m) »",
          "= Mono : VST2 seulement (autres formats : choisir une autre variante)",
          "= Format préféré : AU (absent : VST2)"}},
        {"VST2 alone in a family of VST2 only",
         {plug("E (s)", F::vst2, "s"), plug("E (m)", F::vst2, "m")},
         F::au,
         std::nullopt,
         {"## Format de la carte", "  VST2 [x]", "Insérer en… >", "  VST2 — « E (s) »",
          "= Format préféré : AU (absent : VST2)"}},
    };
    for (const Case& c : cases) {
        // The stores live through the whole loop, so the preference has to be set again for each
        // case.
        h.formats.setPreferred(c.preference);
        const PluginFamily family = only(c.members);
        if (c.defaultKey) {
            // The store takes the plug-in itself, so the member has to be found from its key
            // first.
            for (const AudioPlugin& member : family.variants) {
                if (member.componentKey() == *c.defaultKey)
                    h.variants.setDefaultVariant(member);
            }
        }
        EXPECT_EQ(menuText(formatItems(family)), joinedLines(c.lines)) << c.what;
    }
}

TEST_F(VariantMenusTest, AFormatToggleMakesThatFormatsVariantTheDefaultAndInsertsGoInThatFormat) {
    const PluginFamily family = only({joined(plug("C (s)", F::au, "au")), joined(plug("C (s)", F::vst3, "v3"))});
    const QList<platform::MenuItem> items = formatItems(family);
    menuItem(items, {"Format de la carte", "AU"})->action(); // already on: nothing
    EXPECT_TRUE(h.variants.explicitVariants().isEmpty());
    menuItem(items, {"Format de la carte", "VST3"})->action();
    // The family was built before the click and still answers "v3": the representative is worked
    // out from the store when asked, not fixed at construction.
    EXPECT_EQ(family.representative().componentKey(), "v3");

    // The card now shows VST3, but the item names AU and inserts the AU.
    menuItem(items, {"Insérer en…", "AU — « C (s) »"})->action();
    EXPECT_EQ(insertedKeys(), QStringList({"au"}));
}

TEST_F(VariantMenusTest, PickerTextsShowOnlyTheChoicesAFamilyHas) {
    // The first and last families have no VST3 and fall back to AU, while the two in between show
    // VST3.
    h.formats.setPreferred(F::vst3);
    struct Case {
        QList<AudioPlugin> members;
        QString variant;
        QString format;
        QString both;
        bool hasMenu;
    };
    // The third text is the combined label: it names the variant if there are several, the format
    // if there are several, both joined by a dot, or nothing. Without variants, the variant label
    // falls back to the plug-in's name, as with "B".
    const QList<Case> cases = {
        {{plug("A (m)", F::au, "m"), plug("A (s)", F::au, "s")}, "Stéréo", "AU", "Stéréo", true},
        {{joined(plug("B", F::au, "au")), joined(plug("B", F::vst3, "v3"))}, "B", "VST3", "VST3", true},
        {{joined(plug("C (s)", F::au, "au-s")), joined(plug("C (m)", F::au, "au-m")),
          joined(plug("C (s)", F::vst3, "v3-s")), joined(plug("C (m)", F::vst3, "v3-m"))},
         "Stéréo",
         "VST3",
         "Stéréo · VST3",
         true},
        {{plug("D", F::au, "d")}, "D", "AU", "", false},
    };
    for (const Case& c : cases) {
        const PluginFamily family = only(c.members);
        EXPECT_EQ(VariantPicker::text(family), c.variant) << c.both.toStdString();
        EXPECT_EQ(FormatPicker::text(family), c.format) << c.both.toStdString();
        EXPECT_EQ(VariantFormatPicker::text(family), c.both);
        // A family with a single plug-in leaves nothing to choose, so its menu is empty, just like
        // its combined label.
        EXPECT_EQ(!variantItems(family).isEmpty(), c.hasMenu) << c.both.toStdString();
    }
}

} // namespace
