/*
 * Checks the menu built for one plug-in card: which items are listed, in what order and wording,
 * and what their actions change. The fixture ties stores, fakes and recording callbacks into one
 * Collaborators value, and the tests steer the DAW's side through h.driver->answers before
 * building a menu. To see the effect of an action, a test builds the menu again from the changed
 * stores or reads the store or recorder behind it. Items are found by their exact French titles,
 * so a change of wording in PluginContextMenu has to be made here too.
 */
#include "OrvaneCore/cards/PluginContextMenu.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/favorites/HotKeyManager.h"
#include "OrvaneCore/favorites/NumpadSlotsStore.h"
#include "OrvaneCore/layouts/NumpadAssignMenu.h"
#include "OrvaneCore/matching/FormatLinkStore.h"
#include "OrvaneCore/model/DAWVisualCapture.h"
#include "OrvaneCore/model/NoDAWDriver.h"
#include "platform/AppPaths.h"
#include "platform/MainBundle.h"
#include "platform/fakes/FakeClipboard.h"
#include "platform/fakes/FakeHotKeys.h"
#include "tests/OrvaneCore/cards/CardStoresFixture.h"
#include "tests/OrvaneCore/cards/MenuLines.h"
#include "tests/support/core/FakeDAWPluginSource.h"
#include "tests/support/core/FakeDAWVisualCapture.h"

using namespace orvane;
using namespace orvane::testing;

namespace {

using F = PluginFormat;

// The three codes make up the last line of the menu, here "aufx · abcd · Acme". They also enable
// the automatic capture: a plug-in without them gets that item switched off.
AudioPlugin withCodes(AudioPlugin plugin) {
    plugin.typeCode = "aufx";
    plugin.subtypeCode = "abcd";
    plugin.manufacturerCode = "Acme";
    return plugin;
}

// Gives plug-ins the same family key whatever their names, so that several of them can be handed
// to only() as a single card.
AudioPlugin joined(AudioPlugin plugin) {
    plugin.familyKeyOverride = "fam";
    return plugin;
}

class PluginContextMenuTest : public CardStoresFixture {
protected:
    // Without a family the menu is built for the plug-in alone. The actions hold pointers into
    // this fixture, so the items must not outlive the test.
    QList<platform::MenuItem> menu(const AudioPlugin& plugin, const std::optional<PluginFamily>& family = {}) {
        return PluginContextMenu::items(plugin, family, collaborators());
    }
    // The stores are borrowed from the fixture. Of the callbacks, numpadMenu builds the real
    // submenu, while the merge, capture and import ones just note what they were called with. The
    // value can be changed before use, which is how a test takes a collaborator away.
    PluginContextMenu::Collaborators collaborators() {
        return {.insertion = &h.center,
                .typeOverrides = &h.typeOverrides,
                .favorites = &stores.favorites,
                .groups = &stores.groups,
                .chains = &chains,
                .hidden = &stores.hidden,
                .variants = &h.variants,
                .formats = &h.formats,
                .thumbnails = &thumbnails,
                .capture = &capture,
                .workspace = &h.workspace,
                .clipboard = &clipboard,
                .formatLinks = &links,
                .library = &library,
                .openMergePanel = [this](const PluginFamily& card) { merged << card.id; },
                .numpadMenu = [this](const AudioPlugin& p) { return NumpadAssignMenu::submenu(p, numpad); },
                .captureOne = [this](const AudioPlugin& p) { captured << p.componentKey(); },
                .promptImport = [this](const AudioPlugin& p) { imported << p.componentKey(); }};
    }
    // The titles of one level, "---" for a divider.
    static QStringList titles(const QList<platform::MenuItem>& items) {
        // Dividers are kept as "---", so a comparison also fixes where the groups begin and end.
        // Children of submenus are left out.
        QStringList lines;
        for (const platform::MenuItem& item : items)
            lines << (item.kind == platform::MenuItem::Kind::separator ? QStringLiteral("---") : item.title);
        return lines;
    }
    QList<platform::MenuItem> visual(const AudioPlugin& plugin, const std::optional<PluginFamily>& family = {}) {
        const QList<platform::MenuItem> items = menu(plugin, family);
        for (const platform::MenuItem& item : items) {
            // A prefix is enough and needed: the title is "Visuel" for a single plug-in and
            // "Visuel (partagé par les variantes)" for a family.
            if (item.title.startsWith("Visuel"))
                return item.children;
        }
        // ADD_FAILURE marks the test as failed without returning. An ASSERT macro would not
        // compile here, as the function returns a value.
        ADD_FAILURE() << "no Visuel submenu";
        return {};
    }

    platform::FakeHotKeys backend;
    HotKeyManager hotKeys{backend};
    // Built on hotKeys, which is built on backend. Members are constructed in the order they are
    // declared, so these three must keep theirs.
    NumpadSlotsStore numpad{stores.storeDefaults, hotKeys, stores.journal};
    platform::MainBundle bundle;
    platform::AppPaths paths;
    // Holds the addresses of bundle and paths, which are declared above it and so are destroyed
    // after it.
    VisualCaptureService capture{{.defaults = &stores.storeDefaults,
                                  .journal = &h.center,
                                  .thumbnails = &thumbnails,
                                  .favorites = &stores.favorites,
                                  .variants = &h.variants,
                                  .prompter = &stores.prompter,
                                  .bundle = &bundle,
                                  .paths = &paths}};
    platform::FakeClipboard clipboard;
    FormatLinkStore links{stores.storeDefaults};
    PluginLibrary library{stores.collaborators()};
    // Shared, because a test hands it to the driver's answers and still reads here what was
    // started and captured.
    std::shared_ptr<FakeDAWVisualCapture> dawCapture = std::make_shared<FakeDAWVisualCapture>();
    // Filled by the callbacks in collaborators(): card ids for merges, component keys for captures
    // and imports.
    QStringList merged, captured, imported;
};

TEST_F(PluginContextMenuTest, ASinglePlugInGetsEveryItemInOrderAndItsCodes) {
    const AudioPlugin solo = withCodes(plug("Solo", F::au, "one"));
    EXPECT_EQ(titles(menu(solo)),
              QStringList({"Insérer dans Fake DAW", "Définir le type…", "Ajouter aux favoris", "Ajouter au groupe…",
                           "Assigner au pavé numérique…", "Ajouter à une chaîne…", "---", "Masquer ce plugin",
                           "Masquer tous les plugins d'Acme", "Masquer la catégorie « Effet »", "---", "Visuel", "---",
                           "Afficher dans le Finder", "Copier le nom", "---", "aufx · abcd · Acme"}));

    // No codes line without a type code; no chain for an instrument or where the DAW refuses it.
    AudioPlugin keys = plug("Keys", F::au, "keys", PluginType::instrument);
    // The path the reveal action below must pass to the workspace.
    keys.bundleURL = QUrl::fromLocalFile("/Library/Audio/Plug-Ins/Components/Keys.component");
    QStringList lines = titles(menu(keys));
    EXPECT_FALSE(lines.contains("Ajouter à une chaîne…"));
    EXPECT_EQ(lines.last(), "Copier le nom");
    // Solo is an effect and had the chain item above, so only the DAW's refusal can remove it now.
    h.driver->answers.acceptsInEffectChain = [](const AudioPlugin&) { return false; };
    EXPECT_FALSE(titles(menu(solo)).contains("Ajouter à une chaîne…"));

    menuItem(menu(keys), {"Afficher dans le Finder"})->action();
    menuItem(menu(keys), {"Copier le nom"})->action();
    EXPECT_EQ(h.workspace.revealed, QStringList({"/Library/Audio/Plug-Ins/Components/Keys.component"}));
    EXPECT_EQ(clipboard.texts, QStringList({"Keys"}));

    // The favourite is stored under the component key, and the next menu offers the opposite
    // action in place of this one.
    menuItem(menu(keys), {"Ajouter aux favoris"})->action();
    EXPECT_TRUE(stores.favorites.keys().contains("keys"));
    EXPECT_TRUE(titles(menu(keys)).contains("Retirer des favoris"));
}

TEST_F(PluginContextMenuTest, SlotChoicesFollowTheFirstItemAndInsertIntoTheirSlot) {
    const AudioPlugin midi = plug("Arp", F::au, "arp", PluginType::musicEffect);
    // The choices depend on the plug-in, so one driver answer covers both cases: two extra items
    // for the music effect, none for the plain effect.
    h.driver->answers.slotChoices = [](const AudioPlugin& plugin) {
        if (plugin.effectiveType() != PluginType::musicEffect)
            return QList<InsertionSlotChoice>();
        return QList<InsertionSlotChoice>{{"Insérer comme effet audio", InsertionSlot::audioFX},
                                          {"Insérer dans le slot Instrument", InsertionSlot::instrument}};
    };
    EXPECT_EQ(titles(menu(midi)).mid(0, 4), QStringList({"Insérer dans Fake DAW", "Insérer comme effet audio",
                                                         "Insérer dans le slot Instrument", "Définir le type…"}));
    // With no choices the type item moves up to index 1, directly after the insertion.
    EXPECT_EQ(titles(menu(plug("Eq", F::au, "eq"))).value(1), "Définir le type…");

    menuItem(menu(midi), {"Insérer dans le slot Instrument"})->action();
    // The request is read only after finish() has let the insertion end.
    ASSERT_TRUE(h.finish());
    // Stops the test when nothing was inserted, as indexing an empty list below would be out of
    // range.
    ASSERT_EQ(h.driver->sessions->insertedRequests().size(), 1);
    EXPECT_EQ(h.driver->sessions->insertedRequests()[0].componentKey, "arp");
    EXPECT_EQ(h.driver->sessions->insertedRequests()[0].forcedSlot, InsertionSlot::instrument);
}

TEST_F(PluginContextMenuTest, AFamilyCountsOnlyFromTwoMembersAndHidesByHandAcrossThem) {
    // A card with a single member must read like a plug-in without a family: no name in the
    // insertion item, no count of variants, no note on a shared picture.
    const PluginFamily one = only({plug("Solo", F::au, "one")});
    QStringList lines = titles(menu(one.variants[0], one));
    EXPECT_EQ(lines.value(0), "Insérer dans Fake DAW");
    EXPECT_TRUE(lines.contains("Masquer ce plugin"));
    EXPECT_TRUE(lines.contains("Visuel"));

    // Another maker than the two other members, so that a rule on the maker can reach this one
    // alone.
    AudioPlugin third = plug("Verb (q)", F::au, "q");
    third.manufacturer = "Other";
    third.familyKeyOverride = "fam";
    const PluginFamily trio = only({joined(plug("Verb (m)", F::au, "m")), joined(plug("Verb (s)", F::au, "s")), third});
    stores.hidden.setPlugin(true, trio.variants[0]);
    stores.hidden.setPlugin(true, trio.variants[1]);
    // Now m and s are hidden by hand and q only through its maker. The title still offers to hide,
    // because it changes to "Réafficher" only when each of the three members is hidden by hand.
    stores.hidden.setManufacturer(true, "Other");
    lines = titles(menu(trio.variants[0], trio));
    EXPECT_EQ(lines.value(0), "Insérer « Verb (m) » dans Fake DAW");
    EXPECT_TRUE(lines.contains("Masquer ce plugin (3 variantes)"));
    EXPECT_TRUE(lines.contains("Visuel (partagé par les variantes)"));

    // A member hidden only under its picture key counts as hidden by hand, and showing the
    // family again clears that key too.
    AudioPlugin shared = trio.variants[2];
    shared.visualKeyOverride = "picture";
    // The override has to be in both the plug-in and the family given to the menu, so a copy of
    // the card gets the changed member and trio stays as it was.
    PluginFamily withPicture = trio;
    withPicture.variants[2] = shared;
    stores.hidden.assignPlugins({{"m", ""}, {"s", ""}, {"picture", ""}});
    menuItem(menu(shared, withPicture), {"Réafficher ce plugin (3 variantes)"})->action();
    EXPECT_TRUE(stores.hidden.plugins().isEmpty());
    EXPECT_TRUE(titles(menu(shared, withPicture)).contains("Masquer ce plugin (3 variantes)"));
}

TEST_F(PluginContextMenuTest, MakerAndTypeItemsNameTheirCauseAndApplyTheOpposite) {
    struct Case {
        QString maker;
        QString text;
    };
    // The two makers cover the French elision: "d'" before the vowel of Arturia, "de" before
    // Waves.
    for (const Case& c :
         {Case{"Arturia", "Masquer tous les plugins d'Arturia"}, Case{"Waves", "Masquer tous les plugins de Waves"}}) {
        AudioPlugin plugin = plug("Thing", F::au, "t");
        plugin.manufacturer = c.maker;
        EXPECT_TRUE(titles(menu(plugin)).contains(c.text)) << c.text.toStdString();
    }
    const AudioPlugin eq = plug("Eq", F::au, "eq");
    menuItem(menu(eq), {"Masquer la catégorie « Effet »"})->action();
    EXPECT_TRUE(stores.hidden.isTypeHidden(PluginType::effect));
    // The plug-in is the same as before. The new title comes from the store, which now holds the
    // hidden type.
    menuItem(menu(eq), {"Réafficher la catégorie « Effet »"})->action();
    EXPECT_FALSE(stores.hidden.isTypeHidden(PluginType::effect));

    h.typeOverrides.setOverride(PluginType::instrument, eq);
    // The constant eq does not take up the stored override, so a copy carries it. The item names
    // the detected type, Effet, and not the instrument it was corrected to.
    AudioPlugin corrected = eq;
    corrected.typeOverride = PluginType::instrument;
    menuItem(menu(corrected), {"Rétablir le type détecté (Effet)"})->action();
    EXPECT_EQ(h.typeOverrides.override(eq), std::nullopt);
}

TEST_F(PluginContextMenuTest, VisualItemsFollowTheCandidateItsCodesAndTheDAWsCapture) {
    h.driver->answers.visualCapture = dawCapture;
    const AudioPlugin mono = withCodes(joined(plug("Verb (m)", F::au, "au-m")));
    const AudioPlugin stereo = withCodes(joined(plug("Verb (s)", F::au, "au-s")));
    const AudioPlugin vst3 = joined(plug("Verb (s)", F::vst3, "v3-s"));
    const PluginFamily family = only({mono, stereo, vst3});
    h.variants.setDefaultVariant(vst3);

    // A VST3 card captures its Audio Unit of the same code.
    EXPECT_EQ(PluginContextMenu::captureCandidate(vst3, family).componentKey(), "au-s");
    // No Audio Unit of the card has the code "q", so the choice falls back to one with another
    // code, here au-m.
    EXPECT_EQ(PluginContextMenu::captureCandidate(joined(plug("Verb (q)", F::vst3, "v3-q")), family).componentKey(),
              "au-m");
    EXPECT_EQ(
        menuText(visual(vst3, family)),
        joinedLines({"Capturer la fenêtre du plugin ouverte dans Fake DAW", "Capturer automatiquement « Verb (s) »",
                     "Capturer automatiquement via Fake DAW (échec hors FakeDAW)", "Importer une image…"}));
    // The four actions do not act on the same plug-in. The plain automatic capture gets the
    // candidate au-s, whose name its title shows, while both captures through the DAW and the
    // import get the clicked v3-s.
    menuItem(visual(vst3, family), {"Capturer automatiquement « Verb (s) »"})->action();
    menuItem(visual(vst3, family), {"Capturer automatiquement via Fake DAW (échec hors FakeDAW)"})->action();
    menuItem(visual(vst3, family), {"Capturer la fenêtre du plugin ouverte dans Fake DAW"})->action();
    menuItem(visual(vst3, family), {"Importer une image…"})->action();
    EXPECT_EQ(captured, QStringList({"au-s"}));
    ASSERT_EQ(dawCapture->startedBatches.size(), 1);
    EXPECT_EQ(dawCapture->startedBatches[0].componentKey(), "v3-s");
    ASSERT_EQ(dawCapture->captured.size(), 1);
    EXPECT_EQ(dawCapture->captured[0].componentKey(), "v3-s");
    EXPECT_EQ(imported, QStringList({"v3-s"}));

    struct Case {
        const char* what;
        AudioPlugin plugin;
        QStringList lines;
    };
    AudioPlugin device = plug("Operator", F::au, "native");
    device.isNativeDAWPlugin = true;
    AudioPlugin marked = withCodes(plug("Marked", F::au, "marked"));
    // The mark is what adds the capture through the DAW to an Audio Unit that can also be captured
    // automatically. It must be set before the menu is built.
    capture.markForDAWCapture(marked);
    // These plug-ins are shown without a family, so the lone VST3 has no Audio Unit to stand in
    // for it and loses the plain automatic item. "(off)" stands for an item that is listed but
    // disabled.
    const QList<Case> cases{
        {"no VST3 without an Audio Unit in sight",
         joined(plug("Lone", F::vst3, "lone")),
         {"Capturer la fenêtre du plugin ouverte dans Fake DAW",
          "Capturer automatiquement via Fake DAW (échec hors FakeDAW)", "Importer une image…"}},
        {"unreadable codes",
         plug("Bare", F::au, "bare"),
         {"Capturer la fenêtre du plugin ouverte dans Fake DAW",
          "Capturer automatiquement (instancier le plugin) (off)", "Importer une image…"}},
        {"a device of the DAW",
         device,
         {"Capturer la fenêtre du plugin ouverte dans Fake DAW", "Capturer automatiquement (via Fake DAW)",
          "Importer une image…"}},
        {"a plug-in that failed outside the DAW",
         marked,
         {"Capturer la fenêtre du plugin ouverte dans Fake DAW", "Capturer automatiquement (instancier le plugin)",
          "Capturer automatiquement via Fake DAW (échec hors FakeDAW)", "Importer une image…"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(menuText(visual(c.plugin)), joinedLines(c.lines)) << c.what;

    // While a capture runs, the automatic captures wait.
    capture.setRunning(true);
    // The marked plug-in is used because it has both automatic items, and both must be off. The
    // capture of the open window and the import stay available.
    EXPECT_EQ(menuText(visual(marked)),
              joinedLines({"Capturer la fenêtre du plugin ouverte dans Fake DAW",
                           "Capturer automatiquement (instancier le plugin) (off)",
                           "Capturer automatiquement via Fake DAW (échec hors FakeDAW) (off)", "Importer une image…"}));
}

TEST_F(PluginContextMenuTest, APictureCanBeShownAndDeletedAndTheDefaultDriverOffersNoDAWCapture) {
    // Takes the place of the fixture's configuration until the end of this test, so the menu names
    // a plain "DAW" instead of Fake DAW.
    Orvane::ConfigurationScope plain("LogicOrvane", std::make_shared<NoDAWDriver>());
    const AudioPlugin solo = withCodes(plug("Solo", F::au, "one"));
    EXPECT_EQ(titles(menu(solo)).value(0), "Insérer dans DAW");
    EXPECT_EQ(titles(visual(solo)),
              QStringList({"Capturer automatiquement (instancier le plugin)", "Importer une image…"}));

    // The store is only told that a picture exists under the component key; no image is written.
    thumbnails.setExisting({"one"});
    const QList<platform::MenuItem> items = visual(solo);
    // The first two lines are the capture and import items already checked above, so the
    // comparison starts at the divider.
    EXPECT_EQ(titles(items).mid(2), QStringList({"---", "Afficher l'image dans le Finder", "Supprimer le visuel"}));
    EXPECT_TRUE(items.last().destructive);
    menuItem(items, {"Afficher l'image dans le Finder"})->action();
    EXPECT_EQ(h.workspace.revealed, QStringList({*thumbnails.fileURL("one")}));
}

TEST_F(PluginContextMenuTest, FormatCorrectionsOnlyWhereTheDAWListsPlugInsAndNotForItsDevices) {
    const AudioPlugin au = joined(plug("Delay (s)", F::au, "au"));
    const AudioPlugin vst2 = joined(plug("Delay (s)", F::vst2, "v2"));
    const PluginFamily card = only({au, vst2});
    // The card has two formats, yet without a plug-in source from the DAW no correction is
    // offered.
    EXPECT_FALSE(titles(menu(au, card)).contains("Fusionner avec…"));

    h.driver->answers.pluginSource = std::make_shared<FakeDAWPluginSource>();
    QStringList lines = titles(menu(au, card));
    const qsizetype merge = lines.indexOf("Fusionner avec…");
    // indexOf gives -1 for a missing title, and 0 would leave no line before it for the divider
    // check.
    ASSERT_GT(merge, 0);
    EXPECT_EQ(lines.value(merge - 1), "---");
    EXPECT_EQ(lines.value(merge + 1), "Séparer les formats (AU, VST2)");
    // A one-member card still gets the merge, never a split.
    const PluginFamily single = only({plug("Solo", F::au, "one")});
    lines = titles(menu(single.variants[0], single));
    EXPECT_TRUE(lines.contains("Fusionner avec…"));
    // QStringList::contains compares whole titles. Joining the lines finds the word in any title,
    // whatever formats it would list.
    EXPECT_FALSE(lines.join("|").contains("Séparer"));
    AudioPlugin device = plug("Operator", F::au, "native");
    device.isNativeDAWPlugin = true;
    EXPECT_FALSE(titles(menu(device)).contains("Fusionner avec…"));

    // Merging only opens the panel for the card's id. Splitting, below, takes effect at once: it
    // stores a split and writes to the journal.
    menuItem(menu(au, card), {"Fusionner avec…"})->action();
    EXPECT_EQ(merged, QStringList({card.id}));
    menuItem(menu(au, card), {"Séparer les formats (AU, VST2)"})->action();
    EXPECT_FALSE(links.splits().isEmpty());
    EXPECT_FALSE(h.journal().isEmpty());
}

TEST_F(PluginContextMenuTest, NoNumberPadWithoutItsActionAndNoCorrectionWithoutTheLibrary) {
    // With a source set, the missing corrections can only come from the missing library.
    h.driver->answers.pluginSource = std::make_shared<FakeDAWPluginSource>();
    const AudioPlugin au = joined(plug("Delay (s)", F::au, "au"));
    const PluginFamily card = only({au, joined(plug("Delay (s)", F::vst2, "v2"))});
    // A copy, so the two entries can be emptied on their own. The group item, checked below, shows
    // that the rest of the menu stays.
    PluginContextMenu::Collaborators bare = collaborators();
    bare.numpadMenu = {};
    bare.library = nullptr;
    const QStringList lines = titles(PluginContextMenu::items(au, card, bare));
    EXPECT_TRUE(lines.contains("Ajouter au groupe…"));
    EXPECT_FALSE(lines.join("|").contains("pavé numérique"));
    EXPECT_FALSE(lines.contains("Fusionner avec…"));
    EXPECT_FALSE(lines.join("|").contains("Séparer"));
}

} // namespace
