/*
 * Checks the texts, counts and click actions that the sidebar model derives from the shared
 * stores. Cases put plug-ins, groups or fake DAW services in place, read rows or menus from the
 * model, run an action, then look at the stores, the journal or the lists the fixture records.
 * Rows and menus are values built at the moment of the call, so a case reads them again after a
 * change to see its effect. Actions that open a prompt or a confirmation do their work when the
 * fixture's queue is run, so runPending has to come between the click and the check.
 */
#include "OrvaneCore/cards/SidebarModel.h"
#include "OrvaneCore/cards/SystemColors.h"
#include "OrvaneCore/favorites/GroupDragPayload.h"
#include "OrvaneCore/looks/Palette.h"
#include "family/French.h"
#include "tests/OrvaneCore/cards/MenuLines.h"
#include "tests/OrvaneCore/cards/SidebarFixture.h"
#include "tests/support/core/FakeDAWPluginSource.h"
#include "tests/support/core/FakeNativeCatalog.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::testing;

namespace {

using F = PluginFormat;
using Stats = SidebarVisualStats;

// Adds three shorthands to the shared fixture: creating a group, queuing a typed name, and drawing
// the visible group tree as text.
class SidebarModelTest : public SidebarFixture {
protected:
    // Dereferences the result of createGroup unchecked, so a case may pass only names and parents
    // that the store accepts. What comes back is a copy: later renames or moves show in
    // stores.groups, not in it.
    FavoriteGroup group(const QString& name, const std::optional<QUuid>& parent = std::nullopt) {
        return *stores.groups.createGroup(name, parent);
    }
    // Queue the answer before the action that asks for a name, since the prompt takes it from this
    // list. The name travels in an AlertResponse with button 0, which the cases below use as a
    // confirmation.
    void answerName(const QString& name) {
        stores.prompter.alertAnswers.push_back(platform::AlertResponse{0, false, name});
    }
    // Draws one string per visible line: two spaces per level, the title, then " +" when the group
    // has children. A collapsed group keeps its " +", so "  Drums +" alone means a child that is
    // not listed.
    QStringList groupTree() {
        QStringList lines;
        for (const SidebarModel::GroupLine& line : model.groupLines())
            lines << QString(line.depth * 2, u' ') + line.row.title + (line.hasChildren ? " +" : "");
        return lines;
    }
};

TEST_F(SidebarModelTest, StatisticsCountPicturesOwnedByOneMakerAndTheDAWCandidates) {
    // The fake capture has to be in place before the statistics are read: without one the DAW
    // count is 0, as the last check shows.
    h.driver->answers.visualCapture = dawCapture;
    dawCapture->capturable = [](const AudioPlugin& plugin) { return plugin.format != F::au; };
    AudioPlugin shell = make("WaveShell1-VST3 14.0", "Waves", F::au, PluginType::effect, "shell");
    // The flags and the bundle path are there to make this plug-in count as a Waves shell, and the
    // assertion below stops the case if they no longer do. Otherwise the absence of "Waves" would
    // prove nothing.
    shell.isLegacy = true;
    shell.bundleURL = QUrl::fromLocalFile("/Library/Audio/Plug-Ins/Components/WaveShell1-AU 14.0.component");
    ASSERT_TRUE(shell.isWavesShell());
    const QList<AudioPlugin> visible = {
        make("Echo", "Acme"), // picture, Acme's alone
        make("Shared", "Acme", F::au, PluginType::effect, "twin"),
        make("Shared", "ACME", F::au, PluginType::effect, "twin"), // two spellings: nobody's
        make("Ghost", "Acme", F::au, PluginType::effect, "ghost"), // also a hidden plug-in's key
        make("Verb", "Acme", F::vst3),                             // picture, yet a DAW candidate
        make("Dry", "Acme"),                                       // no picture: missing
        shell,                                                     // no picture, a shell: nowhere
    };
    // Same key and same maker as the visible Ghost, but hidden. Clearing Acme's visible pictures
    // would take this one's picture too, so the key is left out of the visuals.
    const QList<AudioPlugin> hidden = {make("Ghost", "Acme", F::au, PluginType::effect, "ghost")};
    // Dry and the shell get no picture. Twin and ghost get one, which shows that they are left out
    // for being shared and not for lacking a picture.
    for (const char* key : {"Echo", "twin", "ghost", "Verb"})
        picture(key);

    const QHash<QString, Stats> stats = model.visualStatsByManufacturer(visible, hidden);
    // Visuals are Echo and Verb, since twin is shared by two spellings and ghost by a hidden
    // plug-in. Verb is the one candidate for the DAW, as the others are Audio Units, which the
    // fake refuses here. Dry is the one missing picture.
    EXPECT_EQ(stats.value("Acme"), (Stats{.visuals = 2, .viaDAW = 1, .missing = 1}));
    // ACME owns nothing but the shared twin, so all its counts would be zero, and a maker in that
    // state gets no entry at all.
    EXPECT_FALSE(stats.contains("ACME"));
    EXPECT_FALSE(stats.contains("Waves"));

    // A key marked for the DAW is a candidate even as an Audio Unit with a picture.
    capture.markForDAWCapture(visible[0]);
    // Now that the fake accepts every format, three plug-ins are candidates: Echo through its
    // mark, Verb through its format and Dry for want of a picture. Dry stays in the missing count
    // as well, so the two numbers overlap.
    dawCapture->capturable = [](const AudioPlugin&) { return true; };
    EXPECT_EQ(model.visualStatsByManufacturer(visible, hidden).value("Acme"),
              (Stats{.visuals = 2, .viaDAW = 3, .missing = 1}));

    // Without a capture service nothing can go through the DAW, even the key marked a moment ago.
    h.driver->answers.visualCapture = nullptr;
    EXPECT_EQ(model.visualStatsByManufacturer(visible, hidden).value("Acme").viaDAW, 0);
}

TEST_F(SidebarModelTest, ManufacturerFilterIgnoresCaseAndAccentsButNotSpaces) {
    show({make("A", "Ælec Audio"), make("B", "Émile"), make("C", "Fabfilter"), make("D", "u-he")});
    // Keeps the names and drops the counts, in the order the model gives them. The first check
    // therefore also fixes the sorting: "Ælec" comes first and "Émile" stands before "Fabfilter",
    // not after "u-he".
    const auto names = [&](const QString& query) {
        QStringList list;
        for (const auto& [name, count] : model.filteredManufacturers(query))
            list << name;
        return list;
    };
    EXPECT_EQ(names(""), QStringList({"Ælec Audio", "Émile", "Fabfilter", "u-he"}));
    // The match may fall anywhere in the name: "IL" is found inside "Émile" and "Fabfilter"
    // whatever the case.
    EXPECT_EQ(names("IL"), QStringList({"Émile", "Fabfilter"}));
    EXPECT_EQ(names("em"), QStringList({"Émile"}));
    // The query is not trimmed. A lone space is a real search, and it finds the one name that
    // contains a space.
    EXPECT_EQ(names(" "), QStringList({"Ælec Audio"}));
}

TEST_F(SidebarModelTest, ManufacturerMenuOfAPlainMaker) {
    // The two names differ on purpose: the help text uses the long one for where plug-ins are
    // loaded and the short one in "hors Logic", so a mix-up between them would show.
    h.driver->answers.displayName = "Logic Pro";
    h.driver->answers.shortName = "Logic";
    h.driver->answers.visualCapture = dawCapture;
    struct Case {
        Stats stats;
        QString daw;
    };
    const QString intro = "Charge un par un dans Logic Pro les plugins visibles sans visuel ou en échec hors "
                          "Logic. Les plugins qui ont déjà un visuel ne sont pas recapturés.";
    // The number in the title is viaDAW, and 1 switches to the singular wording. At 0 the item is
    // off and its help gives the reason, which depends on missing: 1 and 3 have their own wording,
    // and 0 says that every plug-in has a picture.
    const QList<Case> cases = {
        {{.visuals = 2, .viaDAW = 1}, "Capturer via Logic Pro le visuel manquant d'Acme… (1) ? " + intro},
        {{.viaDAW = 4}, "Capturer via Logic Pro les visuels manquants d'Acme… (4) ? " + intro},
        {{.missing = 1},
         "Capturer via Logic Pro les visuels manquants d'Acme… (0) (off) ? 1 plugin sans visuel, mais il ne peut "
         "pas être chargé dans Logic Pro (type non pris en charge)."},
        {{.missing = 3},
         "Capturer via Logic Pro les visuels manquants d'Acme… (0) (off) ? 3 plugins sans visuel, mais aucun ne "
         "peut être chargés dans Logic Pro (type non pris en charge)."},
        {{},
         "Capturer via Logic Pro les visuels manquants d'Acme… (0) (off) ? Tous les plugins de ce fabricant "
         "ont un visuel."},
    };
    for (const Case& c : cases) {
        // The clear item counts visuals, not candidates. The first case is the one with pictures,
        // 2 of them, hence the fixed "(2)"; in the others the item is off.
        const QString clear =
            c.stats.visuals ? "Effacer les visuels d'Acme… (2)" : "Effacer les visuels d'Acme… (0) (off)";
        // No plug-in source is set here, so the section about spellings is absent from the
        // expected menu.
        EXPECT_EQ(menuLines(model.manufacturerMenu("Acme", c.stats, {}, {})),
                  QStringList({"Masquer tous les plugins d'Acme", "---", "Capturer automatiquement les visuels d'Acme…",
                               c.daw, "---", clear}));
    }
}

TEST_F(SidebarModelTest, ManufacturerMenuOfHiddenUADAndNativeMakers) {
    h.driver->answers.displayName = "Logic Pro";
    // The name of the native maker is read from the fake catalogue, so the expected lines below
    // are built with French::de rather than with a fixed preposition.
    h.driver->answers.nativeCatalog = std::make_shared<FakeNativeCatalog>();
    const QString native = h.driver->answers.nativeCatalog->manufacturer();
    // A plug-in source is what brings in "Même fabricant que…". No visual capture is set yet, so
    // the first menu has no line for capturing through the DAW.
    h.driver->answers.pluginSource = std::make_shared<FakeDAWPluginSource>();
    // Hiding the maker turns the first item into "Réafficher". The item about the UAD profile is
    // off because no plug-in has been assigned to that profile.
    stores.hidden.setManufacturer(true, "Universal Audio");
    const AudioPlugin seen = make("Pultec", "Universal Audio");
    // Passed as the hidden list of the menu below. It is what adds the closing note about one
    // hidden plug-in that the capture and clear items leave alone.
    const AudioPlugin left = make("Fairchild", "Universal Audio");

    EXPECT_EQ(menuLines(model.manufacturerMenu("Universal Audio", {}, {seen}, {left})),
              QStringList({"Réafficher tous les plugins d'Universal Audio", "Masquer les plugins UAD non autorisés…",
                           "Réafficher les plugins masqués par le profil UAD (off)", "---",
                           "Capturer automatiquement les visuels d'Universal Audio…", "---", "Même fabricant que…",
                           "---", "Effacer les visuels d'Universal Audio… (0) (off)",
                           "= Plugins visibles uniquement — 1 plugin masqué non concerné"}));

    // The DAW's own devices: only their capture, never the spellings.
    h.driver->answers.visualCapture = dawCapture;
    // Both the maker's name and the native flag are set. The menu then counts the devices passed
    // as visible, here 1, and offers neither the automatic capture nor "Même fabricant que…",
    // although the source is still there.
    AudioPlugin device = make("Chroma Verb", native);
    device.isNativeDAWPlugin = true;
    EXPECT_EQ(menuLines(model.manufacturerMenu(native, {}, {device}, {})),
              QStringList({"Masquer tous les plugins " + French::de(native), "---",
                           "Capturer via Logic Pro les visuels natifs… (1)", "---",
                           "Effacer les visuels " + French::de(native) + "… (0) (off)"}));
    // Separators are items too, so index 2 is the capture: the hide item is 0 and the separator is
    // 1.
    model.manufacturerMenu(native, {}, {device}, {})[2].action();
    ASSERT_EQ(dawCapture->requests.size(), 1);
    EXPECT_EQ(dawCapture->requests[0].natives, QStringList({"Chroma Verb"}));
    // Native devices are captured whether or not they have a picture, unlike the capture of a
    // maker's other plug-ins, which asks for the missing ones.
    EXPECT_FALSE(dawCapture->requests[0].onlyMissing);

    // The placeholder maker of unknown VST2s is never filed under another one.
    EXPECT_FALSE(
        menuItem(model.manufacturerMenu("VST2 (Fabricant inconnu)", {}, {}, {}), {"Même fabricant que…"})->enabled);
}

TEST_F(SidebarModelTest, DuringACaptureOnlyCaptureAndClearItemsAreOff) {
    h.driver->answers.visualCapture = dawCapture;
    h.driver->answers.pluginSource = std::make_shared<FakeDAWPluginSource>();
    // Gives the profile something to show again. Its item would otherwise be off for a reason of
    // its own and would join the three lines expected below.
    stores.hidden.assignUADProfilePlugins({{"k", "Pultec — UA"}});
    capture.setRunning(true);
    const QStringList lines = menuLines(model.manufacturerMenu("UAD", {.visuals = 1, .viaDAW = 1}, {}, {}));
    // The filter keeps the lines containing "(off)". Hiding, the UAD items and the spellings are
    // missing from the result, which shows that they stay usable while a capture runs.
    EXPECT_EQ(lines.filter("(off)"),
              QStringList({"Capturer automatiquement les visuels d'UAD… (off)",
                           "Capturer via Fake DAW le visuel manquant d'UAD… (1) (off) ? Charge un par un dans Fake "
                           "DAW les plugins visibles sans visuel ou en échec hors FakeDAW. Les plugins qui ont déjà "
                           "un visuel ne sont pas recapturés.",
                           "Effacer les visuels d'UAD… (1) (off)"}));
}

TEST_F(SidebarModelTest, ManufacturerMenuActions) {
    h.driver->answers.visualCapture = dawCapture;
    const AudioPlugin verb = make("Verb", "Acme", F::vst3);
    const AudioPlugin gone = make("Gone", "Acme");
    // The statistics are passed by hand and set the numbers in the titles, while the two lists
    // feed the DAW request. Verb is visible and gets captured; Gone is hidden and is merely
    // mentioned in the scope.
    QList<platform::MenuItem> menu = model.manufacturerMenu("Acme", {.visuals = 1, .viaDAW = 1}, {verb}, {gone});

    // The title is a snapshot: the rest of this list is still used after the maker is hidden, and
    // its actions go on working.
    menuItem(menu, {"Masquer tous les plugins d'Acme"})->action();
    EXPECT_TRUE(stores.hidden.isManufacturerHidden("Acme"));
    menuItem(menu, {"Capturer automatiquement les visuels d'Acme…"})->action();
    EXPECT_EQ(capturedMakers, QStringList({"Acme"}));
    menuItem(menu, {"Capturer via Fake DAW le visuel manquant d'Acme… (1)"})->action();
    ASSERT_EQ(dawCapture->requests.size(), 1);
    // Verb is not a native device, so it travels in others rather than in natives.
    EXPECT_EQ(dawCapture->requests[0].others, QStringList({"Verb"}));
    EXPECT_EQ(dawCapture->requests[0].scope, "1 plugin masqué non concerné");
    EXPECT_TRUE(dawCapture->requests[0].onlyMissing);

    // The confirmation is modal: it waits for the menu to be gone.
    menuItem(menu, {"Effacer les visuels d'Acme… (1)"})->action();
    EXPECT_TRUE(clearedMakers.isEmpty());
    // Plays the later turn of the event loop, after which the confirmation is asked and the
    // clearing reaches the callback.
    stores.queue.runPending();
    EXPECT_EQ(clearedMakers, QStringList({"Acme"}));

    stores.hidden.assignUADProfilePlugins({{"k", "Pultec — UA"}});
    // A new menu is needed: the item that shows the profile's plug-ins again is enabled from the
    // profile as it is when the menu is built. "UAD" gets these items just as "Universal Audio"
    // does.
    menu = model.manufacturerMenu("UAD", {}, {}, {});
    menuItem(menu, {"Masquer les plugins UAD non autorisés…"})->action();
    EXPECT_EQ(openedWindows, QStringList({"uad-authorizations"}));
    menuItem(menu, {"Réafficher les plugins masqués par le profil UAD"})->action();
    // Showing them again empties the profile's list. Plug-ins hidden by hand are kept apart from
    // it, as the journal line says.
    EXPECT_TRUE(stores.hidden.uadProfilePlugins().isEmpty());
    EXPECT_EQ(journalLines().last(), "Profil UAD — plugins masqués par le profil réaffichés (les plugins masqués à "
                                     "la main restent masqués).");
}

TEST_F(SidebarModelTest, SpellingsAndAliasesOfAGroupedMaker) {
    h.driver->answers.pluginSource = std::make_shared<FakeDAWPluginSource>();
    // The two aliases differ in isManual, which decides the ending of their titles: "regroupés à
    // la main" or "alias détecté".
    const ManufacturerAlias manual{.from = "Acme Inc", .fromKey = "acmeinc", .to = "Acme", .isManual = true};
    const ManufacturerAlias found{.from = "ACME", .fromKey = "acme2", .to = "Acme"};
    library.setManufacturerGroups({});
    // "ACME" is a member without an entry in counts, so the menu has to show it with 0 instead of
    // leaving it out.
    ManufacturerGroups groups;
    groups.groups = {{.displayName = "Acme",
                      .members = {"Acme", "Acme Inc", "ACME"},
                      .counts = {{"Acme", 3}, {"Acme Inc", 1}},
                      .aliases = {manual, found}}};
    library.setManufacturerGroups(groups);
    library.setSelectedManufacturer("Acme");

    QList<platform::MenuItem> menu = model.manufacturerMenu("Acme", {}, {}, {});
    EXPECT_EQ(menuLines(menu).mid(3, 7),
              QStringList({"---", "Même fabricant que…", "Nom affiché pour ce fabricant >", "  Acme (3) {checkmark}",
                           "  Acme Inc (1)", "  ACME (0)", "Séparer « Acme Inc » et « Acme » (regroupés à la main)"}));
    EXPECT_EQ(menuLines(menu)[10], "Séparer « ACME » et « Acme » (alias détecté)");
    menuItem(menu, {"Même fabricant que…"})->action();
    EXPECT_EQ(aliasPanels, QStringList({"Acme"}));

    // The spelling already shown still logs; the selection follows the chosen name.
    menuItem(menu, {"Nom affiché pour ce fabricant", "Acme (3)"})->action();
    EXPECT_EQ(library.selectedManufacturer(), "Acme");
    EXPECT_EQ(journalLines().last(), "Fabricant affiché : « Acme » pour « Acme », « Acme Inc », « ACME ».");
    // The library was filtered on "Acme", a name that stops being the displayed one. The selection
    // has to move along with it, or the filter would point at a maker the list no longer shows.
    menuItem(menu, {"Nom affiché pour ce fabricant", "Acme Inc (1)"})->action();
    EXPECT_EQ(library.selectedManufacturer(), "Acme Inc");

    // Selects the group's name again before splitting it. The split is then expected to drop the
    // selection, since what the name covered has changed.
    library.setSelectedManufacturer("Acme");
    menuItem(menu, {"Séparer « ACME » et « Acme » (alias détecté)"})->action();
    EXPECT_EQ(library.selectedManufacturer(), std::nullopt);
    EXPECT_EQ(journalLines().last(), "« ACME » n'est plus regroupé avec « Acme ».");

    // Without a list read from the DAW there is nothing to regroup.
    h.driver->answers.pluginSource = nullptr;
    // menuItem gives a null pointer when no item has that title, which tells an absent item from
    // one that is merely off.
    EXPECT_EQ(menuItem(model.manufacturerMenu("Acme", {}, {}, {}), {"Même fabricant que…"}), nullptr);
    // The section leaves with its separator: one remains after the hide item and one before the
    // clear item.
    EXPECT_EQ(menuLines(model.manufacturerMenu("Acme", {}, {}, {})).filter("---").size(), 2);
}

TEST_F(SidebarModelTest, TopRowsAndTheirClicks) {
    // One effect and one instrument, so that each type row and each maker row counts 1 while the
    // first row counts 2.
    show({make("Echo", "Acme"), make("Piano", "Keys", F::au, PluginType::instrument)});
    stores.favorites.setFavorite(true, "Echo");
    EXPECT_TRUE(model.allPluginsRow().isSelected);
    EXPECT_EQ(model.allPluginsRow().count, 2);
    EXPECT_EQ(model.favoritesRow().count, 1);
    EXPECT_EQ(model.favoritesRow().symbol, "star");

    // The chains screen shows: nothing of the library looks selected; a click on all leaves it.
    model.chainsRow().action();
    EXPECT_TRUE(model.chainsRow().isSelected);
    EXPECT_FALSE(model.allPluginsRow().isSelected);
    model.allPluginsRow().action();
    EXPECT_FALSE(library.showChains());

    // Favourites while the chains show and favourites are on: off, and back to the library.
    library.setFavoritesOnly(true);
    // Set after the favourites filter, so that both states are on together. The star stays filled
    // because the filter is still on, yet the row is not selected because the chains hide the
    // library.
    library.setShowChains(true);
    EXPECT_EQ(model.favoritesRow().symbol, "star.fill");
    EXPECT_FALSE(model.favoritesRow().isSelected);
    model.favoritesRow().action();
    EXPECT_FALSE(library.favoritesOnly());
    EXPECT_FALSE(library.showChains());

    // Types: a click selects, a second clears; a hidden type stays listed, dimmed.
    stores.hidden.setType(true, PluginType::instrument);
    // Without this the hidden type would drop out of the rows, and its isHidden flag could not be
    // checked.
    library.setShowHidden(true);
    // Looks the row up again at each call, because a row keeps the isSelected it was built with. A
    // type that is not listed gives a default row.
    const auto typeRow = [&](PluginType type) {
        for (const auto& [each, row] : model.typeRows()) {
            if (each == type)
                return row;
        }
        return FilterRow{};
    };
    typeRow(PluginType::effect).action();
    EXPECT_EQ(library.selectedType(), PluginType::effect);
    EXPECT_TRUE(typeRow(PluginType::effect).isSelected);
    EXPECT_FALSE(model.allPluginsRow().isSelected);
    typeRow(PluginType::effect).action();
    EXPECT_EQ(library.selectedType(), std::nullopt);
    EXPECT_TRUE(typeRow(PluginType::instrument).isHidden);
    EXPECT_EQ(typeRow(PluginType::instrument).count, 1);
    EXPECT_EQ(menuLines(model.typeMenu(PluginType::instrument)),
              QStringList({"Réafficher la catégorie « " + PluginType(PluginType::instrument).label() + " »"}));
    // The menu has a single item whose title and effect follow the present state, so running it
    // here shows the type again.
    model.typeMenu(PluginType::instrument)[0].action();
    EXPECT_FALSE(stores.hidden.isTypeHidden(PluginType::instrument));
    EXPECT_EQ(menuLines(model.typeMenu(PluginType::effect)),
              QStringList({"Masquer la catégorie « " + PluginType(PluginType::effect).label() + " »"}));

    // Manufacturers.
    const FilterRow acme = model.manufacturerRow({"Acme", 1});
    EXPECT_EQ(acme.symbol, "");
    EXPECT_EQ(acme.tint, SystemColors::accent());
    acme.action();
    EXPECT_TRUE(model.manufacturerRow({"Acme", 1}).isSelected);
    // The row is built anew so that it knows it is selected, and its click then clears the filter.
    model.manufacturerRow({"Acme", 1}).action();
    EXPECT_EQ(library.selectedManufacturer(), std::nullopt);
}

// The counts are kept between changes: each change of what they count shows at the next read and
// is told; the library's search, which they do not read, is not.
TEST_F(SidebarModelTest, CountsFollowEveryChangeOfWhatTheyCount) {
    // Created before the signal is connected, so that the group is part of the starting state and
    // not of the first step.
    const FavoriteGroup bus = group("Bus");
    show({make("Echo", "Acme"), make("Piano", "Keys", F::au, PluginType::instrument)});
    // Puts all the counts on one line: all plug-ins, favourites, makers, types, then groups, with
    // "*" on the group under a drag. One comparison thus also catches a row that appears, leaves
    // or changes place.
    const auto counts = [&] {
        QStringList parts = {QString::number(model.allPluginsRow().count), QString::number(model.favoritesRow().count)};
        for (const auto& [name, count] : model.filteredManufacturers({}))
            parts << QStringLiteral("%1 %2").arg(name).arg(count);
        for (const auto& [type, row] : model.typeRows())
            parts << QStringLiteral("%1 %2").arg(type.label()).arg(row.count);
        for (const SidebarModel::GroupLine& line : model.groupLines())
            parts << QStringLiteral("%1 %2%3")
                         .arg(line.row.title)
                         .arg(line.row.count)
                         .arg(line.row.isDropTarget ? "*" : "");
        return parts.join(" | ");
    };
    const QString effect = PluginType(PluginType::effect).label();
    const QString instrument = PluginType(PluginType::instrument).label();
    int told = 0;
    QObject::connect(&model, &SidebarModel::changed, [&] { ++told; });
    // The steps build on each other, so their order matters. Hiding Keys takes Piano out of every
    // count, down to "1 | 1" and "Bus 0", until hidden plug-ins are shown. The type filter then
    // narrows the makers to Keys but leaves both types listed, and the maker filter narrows the
    // types to Acme's: each list ignores its own filter. The first two counts ignore both.
    const struct {
        std::function<void()> change;
        QString expected;
        bool isTold = true;
    } steps[] = {
        {[] {}, "2 | 0 | Acme 1 | Keys 1 | " + instrument + " 1 | " + effect + " 1 | Bus 0", false},
        {[&] { stores.favorites.setFavorite(true, "Echo"); },
         "2 | 1 | Acme 1 | Keys 1 | " + instrument + " 1 | " + effect + " 1 | Bus 0"},
        {[&] { stores.groups.add({"Piano"}, bus.id); }, // filing makes a favourite
         "2 | 2 | Acme 1 | Keys 1 | " + instrument + " 1 | " + effect + " 1 | Bus 1"},
        {[&] { model.enterDropZone(SidebarModel::groupDropZone(bus.id)); },
         "2 | 2 | Acme 1 | Keys 1 | " + instrument + " 1 | " + effect + " 1 | Bus 1*"},
        {[&] { model.leaveDropZone(SidebarModel::groupDropZone(bus.id)); },
         "2 | 2 | Acme 1 | Keys 1 | " + instrument + " 1 | " + effect + " 1 | Bus 1"},
        {[&] { library.setSearchText("echo"); },
         "2 | 2 | Acme 1 | Keys 1 | " + instrument + " 1 | " + effect + " 1 | Bus 1", false},
        {[&] { stores.hidden.setManufacturer(true, "Keys"); }, "1 | 1 | Acme 1 | " + effect + " 1 | Bus 0"},
        {[&] { library.setShowHidden(true); },
         "2 | 2 | Acme 1 | Keys 1 | " + instrument + " 1 | " + effect + " 1 | Bus 1"},
        {[&] { library.setSelectedType(PluginType::instrument); },
         "2 | 2 | Keys 1 | " + instrument + " 1 | " + effect + " 1 | Bus 1"},
        {[&] { library.setSelectedManufacturer("Acme"); }, "2 | 2 | Keys 1 | " + effect + " 1 | Bus 1"},
        {[&] { library.setSearchText("piano"); }, "2 | 2 | Keys 1 | " + effect + " 1 | Bus 1", false},
        {[&] { group("Sub", bus.id); }, "2 | 2 | Keys 1 | " + effect + " 1 | Bus 1 | Sub 0"},
        {[&] { stores.groups.setExpanded(false, bus.id); }, "2 | 2 | Keys 1 | " + effect + " 1 | Bus 1"},
        {[&] {
             // Clears the type and maker filters left by earlier steps, which would narrow the new
             // counts. The total of 3 includes Piano, whose maker is still hidden, so hidden
             // plug-ins must still be shown after both calls.
             library.resetFilters();
             show({make("Echo", "Acme"), make("Piano", "Keys", F::au, PluginType::instrument), make("Dry", "Acme")});
         },
         "3 | 2 | Acme 2 | Keys 1 | " + instrument + " 1 | " + effect + " 2 | Bus 1"},
    };
    // The counts are read before the signal is checked. The first step changes nothing and expects
    // silence, so it also proves that reading does not emit.
    for (const auto& step : steps) {
        told = 0;
        step.change();
        EXPECT_EQ(counts().toStdString(), step.expected.toStdString());
        // Compares with more than 0 because one change may be told several times, for instance
        // when filing also makes a favourite.
        EXPECT_EQ(told > 0, step.isTold) << step.expected.toStdString();
    }
}

TEST_F(SidebarModelTest, SourcesFollowTheNativeCatalogue) {
    // Without a native catalogue there is no switch to offer, and the list is empty rather than
    // holding one that is off.
    EXPECT_FALSE(model.hasSources());
    EXPECT_TRUE(model.sourceSwitches().isEmpty());

    auto catalog = std::make_shared<FakeNativeCatalog>();
    // One optional category, off by default. With the switch for the DAW's own plug-ins, which
    // comes first, that makes the two switches expected below.
    catalog->answers.optionalCategories = {
        {.id = "max", .title = "Max for Live", .symbolName = "cube", .help = "Max", .shownByDefault = false}};
    h.driver->answers.nativeCatalog = catalog;
    h.driver->answers.displayName = "Ableton Live";
    QList<SidebarModel::SourceSwitch> switches = model.sourceSwitches();
    ASSERT_EQ(switches.size(), 2);
    EXPECT_EQ(switches[0].title, "Plugins d'Ableton Live");
    EXPECT_EQ(switches[0].help, catalog->answers.examples + " (intégrés à Ableton Live, hors dossier Components)");
    EXPECT_TRUE(switches[0].isOn);
    EXPECT_EQ(switches[1].title, "Max for Live");
    EXPECT_FALSE(switches[1].isOn);

    model.setSource("max", true);
    EXPECT_TRUE(model.sourceSwitches()[1].isOn);
    // Without a category id, the call reaches the first switch, the one for all the native
    // plug-ins.
    model.setSource({}, false);
    EXPECT_FALSE(library.showNativePlugins());
}

TEST_F(SidebarModelTest, GroupTreeShowsChildrenOfExpandedGroupsOnly) {
    const FavoriteGroup bus = group("Bus");
    const FavoriteGroup drums = group("Drums", bus.id); // expands Bus
    group("Kicks", drums.id);
    // Creating Kicks expanded Drums, so it has to be collapsed by hand to start from a tree where
    // Kicks is out of sight.
    stores.groups.setExpanded(false, drums.id);
    group("Voix");
    EXPECT_EQ(groupTree(), QStringList({"Bus +", "  Drums +", "Voix"}));
    const QList<SidebarModel::GroupLine> lines = model.groupLines();
    // The padding is 2 plus 14 per level: 2 for Bus, 16 for Drums and 30 for Kicks at level 2.
    EXPECT_EQ(lines[0].leadingPadding(), 2);
    EXPECT_EQ(lines[1].leadingPadding(), 16);
    model.toggleExpanded(drums.id);
    EXPECT_EQ(groupTree(), QStringList({"Bus +", "  Drums +", "    Kicks", "Voix"}));
    EXPECT_EQ(model.groupLines()[2].leadingPadding(), 30);

    // A group whose children left shows no chevron, whatever its expanded state.
    stores.groups.move(drums.id, std::nullopt);
    EXPECT_EQ(groupTree(), QStringList({"Bus", "Drums +", "  Kicks", "Voix"}));

    // Selection: filled folder, never while the chains show; a second click clears it.
    model.groupLines()[0].row.action();
    EXPECT_EQ(library.selectedGroupID(), bus.id);
    EXPECT_EQ(model.groupLines()[0].row.symbol, "folder.fill");
    library.setShowChains(true);
    // The group is still selected in the library; just its look is off. That is why the next click
    // selects again instead of clearing.
    EXPECT_FALSE(model.groupLines()[0].row.isSelected);
    model.groupLines()[0].row.action(); // selects again and leaves the chains
    EXPECT_EQ(library.selectedGroupID(), bus.id);
    EXPECT_FALSE(library.showChains());
    model.groupLines()[0].row.action();
    EXPECT_EQ(library.selectedGroupID(), std::nullopt);
}

TEST_F(SidebarModelTest, GroupMenuCreatesRenamesMovesAndDeletes) {
    const FavoriteGroup bus = group("Bus");
    const FavoriteGroup drums = group("Drums", bus.id);
    EXPECT_EQ(menuLines(model.groupMenu(bus)),
              QStringList({"Créer un sous-groupe…", "Renommer…", "---", "Supprimer le groupe"}));
    // A nested group has one more item, to move it to the top level. Bus is already there and does
    // not get it.
    EXPECT_EQ(menuLines(model.groupMenu(drums)),
              QStringList(
                  {"Créer un sous-groupe…", "Renommer…", "Déplacer au premier niveau", "---", "Supprimer le groupe"}));

    // A new sub-group is selected, and so is an existing one of the same name.
    answerName("Snares");
    model.groupMenu(bus)[0].action();
    stores.queue.runPending();
    // The new group is read back from the store as the last child of Bus, since the action returns
    // nothing.
    const FavoriteGroup snares = stores.groups.children(bus.id).last();
    EXPECT_EQ(library.selectedGroupID(), snares.id);
    // Lower case on purpose: the name matches the existing "Drums", so no third child is made and
    // the selection goes to the old one.
    answerName("drums");
    model.groupMenu(bus)[0].action();
    stores.queue.runPending();
    EXPECT_EQ(library.selectedGroupID(), drums.id);
    EXPECT_EQ(stores.groups.children(bus.id).size(), 2);

    answerName("Batterie");
    model.groupMenu(drums)[1].action();
    stores.queue.runPending();
    // Looked up by id, because the local copy still has its old name.
    EXPECT_EQ(stores.groups.group(drums.id)->name, "Batterie");

    // The local copy still has Bus as its parent, so the item is offered. The move itself shows in
    // the store.
    menuItem(model.groupMenu(drums), {"Déplacer au premier niveau"})->action();
    EXPECT_EQ(stores.groups.group(drums.id)->parentID, std::nullopt);

    // Deleting another group keeps the selection; deleting the selected one clears it.
    menuItem(model.groupMenu(snares), {"Supprimer le groupe"})->action();
    EXPECT_EQ(library.selectedGroupID(), drums.id);
    // Reads the group again, since the local copy is out of date in both name and parent.
    menuItem(model.groupMenu(*stores.groups.group(drums.id)), {"Supprimer le groupe"})->action();
    EXPECT_EQ(library.selectedGroupID(), std::nullopt);
    EXPECT_EQ(stores.groups.group(drums.id), std::nullopt);

    // From the favourites entry: a top-level group, selected.
    answerName("Voix");
    model.favoritesMenu()[0].action();
    stores.queue.runPending();
    EXPECT_EQ(stores.groups.group(*library.selectedGroupID())->name, "Voix");
    EXPECT_EQ(stores.groups.group(*library.selectedGroupID())->parentID, std::nullopt);
}

TEST_F(SidebarModelTest, ChainsMenuShowsTheNewChain) {
    answerName("Voix");
    // The name is asked for through the queue here too: the chain exists and the screen switches
    // to the chains once it has run.
    model.chainsMenu()[0].action();
    stores.queue.runPending();
    EXPECT_EQ(chains.chains().size(), 1);
    EXPECT_TRUE(library.showChains());
    EXPECT_EQ(model.chainsRow().count, 1);
}

TEST_F(SidebarModelTest, DropsOnTheFavourites) {
    show({make("Echo", "Acme"), make("Verb", "Acme")});
    const FavoriteGroup bus = group("Bus");
    const FavoriteGroup drums = group("Drums", bus.id);
    // Has the prefix of a group payload but no readable id, so it must be skipped without spoiling
    // the other items of the same drop.
    const QString invalid = GroupDragPayload::prefix + "not-a-uuid";

    EXPECT_TRUE(model.dropOnFavorites({SidebarModel::groupPayload(bus.id)})); // already at the top: accepted
    EXPECT_FALSE(model.dropOnFavorites({invalid, "Unknown"}));
    // The valid payload comes second and in lower case: the broken one is passed over and the case
    // of the id does not matter. Drums leaves Bus for the top level.
    EXPECT_TRUE(model.dropOnFavorites({invalid, SidebarModel::groupPayload(drums.id).toLower()}));
    EXPECT_EQ(stores.groups.group(drums.id)->parentID, std::nullopt);

    // One known key is enough for the drop to be accepted, and "Unknown" is not stored.
    EXPECT_TRUE(model.dropOnFavorites({"Echo", "Unknown"}));
    EXPECT_EQ(stores.favorites.keys(), QSet<QString>({"Echo"}));
    EXPECT_TRUE(model.dropOnFavorites({"Echo"})); // already a favourite
    EXPECT_EQ(stores.favorites.keys(), QSet<QString>({"Echo"}));
}

TEST_F(SidebarModelTest, DropsOnAGroupRow) {
    show({make("Echo", "Acme"), make("Verb", "Acme"), make("Dry", "Acme")});
    const FavoriteGroup a = group("A");
    const FavoriteGroup b = group("B", a.id);
    const FavoriteGroup c = group("C");
    const FavoriteGroup d = group("D");

    // Accepting this would make A a child of its own child, a loop cut off from the top level.
    EXPECT_FALSE(model.dropOnGroup(b.id, {SidebarModel::groupPayload(a.id)})); // onto its own child
    // B is already in A, so nothing moves and the drop is refused, unlike a top-level group
    // dropped on the favourites, which is accepted.
    EXPECT_FALSE(model.dropOnGroup(a.id, {SidebarModel::groupPayload(b.id)})); // onto its parent
    EXPECT_EQ(stores.groups.group(a.id)->parentID, std::nullopt);

    // Groups and plug-ins may come in one drop. Both groups move under A, the three known keys are
    // filed in the order of the drop, and the unknown one is left out.
    EXPECT_TRUE(model.dropOnGroup(
        a.id, {SidebarModel::groupPayload(c.id), SidebarModel::groupPayload(d.id), "Echo", "Verb", "Dry", "Unknown"}));
    EXPECT_EQ(stores.groups.group(c.id)->parentID, a.id);
    EXPECT_EQ(stores.groups.group(d.id)->parentID, a.id);
    EXPECT_EQ(stores.groups.group(a.id)->keys, QStringList({"Echo", "Verb", "Dry"}));
    // Filing a plug-in in a group makes it a favourite, hence three without any call to
    // setFavorite.
    EXPECT_EQ(stores.favorites.keys().size(), 3);

    EXPECT_TRUE(model.dropOnGroup(a.id, {"Echo"})); // already filed: handled, nothing added
    EXPECT_EQ(stores.groups.group(a.id)->keys.size(), 3);
    // Filters without removing duplicates: "x" is not in the library and the group payload is not
    // a plug-in, but "Echo" stays twice. The uniqueness seen in the group's keys is thus not this
    // function's work.
    EXPECT_EQ(SidebarModel::droppedPluginKeys({"Echo", "x", "Echo", GroupDragPayload::make(a.id)}, library),
              QStringList({"Echo", "Echo"}));
}

TEST_F(SidebarModelTest, OneDropTargetForEveryZone) {
    const FavoriteGroup bus = group("Bus");
    const QString zone = SidebarModel::groupDropZone(bus.id);
    // The zone's name is the group's id in capitals without braces. Enter and leave are matched by
    // this text, so both have to build it the same way.
    EXPECT_EQ(zone, bus.id.toString(QUuid::WithoutBraces).toUpper());
    model.enterDropZone(SidebarModel::favoritesDropZone);
    EXPECT_TRUE(model.favoritesRow().isDropTarget);
    model.enterDropZone(zone); // moved on to the group before leaving the favourites
    // The leave arrives after the enter of the next zone. It may clear the target only if its zone
    // is still the current one, or the highlight on Bus would go out.
    model.leaveDropZone(SidebarModel::favoritesDropZone);
    EXPECT_FALSE(model.favoritesRow().isDropTarget);
    EXPECT_TRUE(model.groupLines()[0].row.isDropTarget);
    model.leaveDropZone(zone);
    EXPECT_EQ(model.dropTarget(), std::nullopt);
}

TEST(FilterRowTest, LooksFollowTheStates) {
    const QColor tint = QColor::fromRgbF(0.33f, 0.68f, 1.0f);
    // A selected row is filled with its own tint at 22 % opacity.
    QColor selected = tint;
    selected.setAlphaF(0.22f);
    struct Case {
        FilterRow row;
        bool hovering;
        QColor fill;
        qreal border, opacity;
    };
    // Selection wins over hovering for the fill. The border depends on the drop target alone, 1.5
    // or 0, and the opacity on the hidden state alone, so the last row has both a border and 0.45.
    const QList<Case> cases = {
        {{.tint = tint}, false, Qt::transparent, 0, 1},
        {{.tint = tint}, true, Palette::hoverSurface(), 0, 1},
        {{.tint = tint, .isSelected = true}, true, selected, 0, 1},
        {{.tint = tint, .isSelected = true, .isDropTarget = true}, false, selected, 1.5, 1},
        {{.tint = tint, .isHidden = true, .isDropTarget = true}, false, Qt::transparent, 1.5, 0.45},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.row.fill(c.hovering), c.fill);
        EXPECT_EQ(c.row.borderWidth(), c.border);
        EXPECT_EQ(c.row.opacity(), c.opacity);
    }
    EXPECT_EQ((FilterRow{.count = 0}).countText(), "0");
    // The digits are shown without any grouping, and 0 is written out rather than left blank.
    EXPECT_EQ((FilterRow{.count = 12345}).countText(), "12345");
}

} // namespace
