/*
 * Checks how a plain State value becomes the rows of the menu bar menu: titles, order, ticks,
 * enabled flags and submenus. Two base states, one needing a permission and one with a plug-in
 * source, are adjusted field by field before MenuBarContent::items builds the list. Rows are then
 * found by position or by title. The last test passes recording callbacks and triggers rows to see
 * what reaches them; the others pass empty actions and trigger nothing.
 */
#include "OrvaneCore/shell/MenuBarContent.h"

#include <gtest/gtest.h>

using namespace orvane;
using platform::MenuItem;
using State = MenuBarContent::State;

namespace {

// A Logic-like state: permission needed, no plug-in source.
State logicState() {
    // Fields left out here keep the State's own defaults. Tests count on some of them, such as the
    // quick search being the target of an available ⌥ Espace.
    return State{.requiresAccessibility = true,
                 .shortName = "Logic",
                 .diagnosticMenuTitle = "Exporter le diagnostic Logic…",
                 .settingName = "Accessibilité",
                 .mergeTitle = "Fusionner les images…",
                 .pluginCount = 12,
                 .appName = "LogicOrvane"};
}

// A Live-like state: a plug-in source, no permission.
State liveState() {
    // Starts from the Logic state and overrides some fields, so the rest carries over. That is why
    // the Live menu is still expected to say "À propos de LogicOrvane…".
    State state = logicState();
    state.requiresAccessibility = false;
    state.hasPluginSource = true;
    state.sourceFormats = {PluginFormat::vst3, PluginFormat::au, PluginFormat::vst2};
    state.refreshTitle = "Relire les plugins de Live";
    state.shortName = "Live";
    return state;
}

// Separators appear as "—", so that a comparison of titles also checks where the groups begin and
// end.
QStringList titles(const QList<MenuItem>& items) {
    QStringList made;
    for (const MenuItem& item : items)
        made << (item.kind == MenuItem::Kind::separator ? QString("—") : item.title);
    return made;
}

// Returns the first match among the top-level rows, or null; submenus are not searched. The
// pointer leads into the list passed in, so that list must outlive it: call this on a named list,
// not on a temporary one.
const MenuItem* find(const QList<MenuItem>& items, const QString& title) {
    for (const MenuItem& item : items)
        if (item.title == title)
            return &item;
    return nullptr;
}

TEST(MenuBarContentTest, ThePopUpItemsNameTheHotKeyThatOpensThem) {
    // The main hot key opens the target and the secondary one opens the other mode. A row names a
    // hot key only if that key is available and, for the secondary one, also switched on. In the
    // fourth case the main key is taken, so the quick search shows none while the wheel still
    // shows ⌥⇧ Espace.
    struct Case {
        HotKeyTarget target;
        bool available;
        bool secondary;
        bool secondaryAvailable;
        QString quick;
        QString wheel;
    };
    const Case cases[] = {
        {HotKeyTarget::wheel, true, false, true, "Recherche rapide", "Roue des favoris  (⌥ Espace)"},
        {HotKeyTarget::wheel, true, true, true, "Recherche rapide  (⌥⇧ Espace)", "Roue des favoris  (⌥ Espace)"},
        {HotKeyTarget::quickSearch, true, true, false, "Recherche rapide  (⌥ Espace)", "Roue des favoris"},
        {HotKeyTarget::quickSearch, false, true, true, "Recherche rapide", "Roue des favoris  (⌥⇧ Espace)"},
        {HotKeyTarget::quickSearch, false, false, true, "Recherche rapide", "Roue des favoris"},
    };
    for (const Case& c : cases) {
        State state = logicState();
        state.hotKeyTarget = c.target;
        state.hotKeyAvailable = c.available;
        state.secondaryHotKey = c.secondary;
        state.secondaryHotKeyAvailable = c.secondaryAvailable;
        const QList<MenuItem> items = MenuBarContent::items(state, {});
        // The quick search comes first and the wheel second, whichever of them is the main target.
        EXPECT_EQ(items[0].title, c.quick);
        EXPECT_EQ(items[1].title, c.wheel);
    }
}

TEST(MenuBarContentTest, WarningsShowOnlyForWhatIsOnAndTaken) {
    State state = logicState();
    state.hotKeyAvailable = false;
    state.secondaryHotKeyAvailable = false; // a failed registration, then switched off
    QStringList shown = titles(MenuBarContent::items(state, {}));
    EXPECT_TRUE(shown.contains("⚠︎ ⌥ Espace est déjà utilisé par une autre app"));
    EXPECT_FALSE(shown.contains("⚠︎ ⌥⇧ Espace est déjà utilisé par une autre app"));
    // The registration flag has not changed; switching the secondary key on is what makes its
    // warning appear.
    state.secondaryHotKey = true;
    shown = titles(MenuBarContent::items(state, {}));
    EXPECT_TRUE(shown.contains("⚠︎ ⌥⇧ Espace est déjà utilisé par une autre app"));

    // Starts again from the base state, so that the hot-key warnings do not shift the rows checked
    // by position below.
    state = logicState();
    state.captureRunning = true;
    state.captureProgress = "3/10";
    state.warningMenuTitle = "⚠︎ Logic ne répond pas";
    state.mergeRunning = true;
    const QList<MenuItem> items = MenuBarContent::items(state, {});
    // The capture row comes right after the quick search, the wheel and the library. Without a
    // capture, a separator holds this place, as the next test shows.
    EXPECT_EQ(items[3].title, "Arrêter la capture (3/10)");
    EXPECT_TRUE(find(items, "⚠︎ Logic ne répond pas"));
    // While a merge runs, the row keeps its title but is disabled. If the title were missing, find
    // would return null.
    EXPECT_FALSE(find(items, "Fusionner les images…")->enabled);
}

TEST(MenuBarContentTest, TheDriverDecidesThePermissionAndThePluginSourceRows) {
    State logic = logicState();
    const QStringList untrusted = titles(MenuBarContent::items(logic, {}));
    EXPECT_EQ(untrusted.mid(0, 5),
              QStringList({"Recherche rapide  (⌥ Espace)", "Roue des favoris", "Ouvrir la bibliothèque", "—",
                           "⚠︎ Autoriser… (réglage « Accessibilité »)"}));
    // The preferred format makes sense only with a plug-in source, which this state lacks.
    EXPECT_FALSE(untrusted.contains("Format préféré"));
    logic.isTrusted = true;
    EXPECT_TRUE(titles(MenuBarContent::items(logic, {})).contains("✓ Autorisation « Accessibilité » accordée"));

    const QList<MenuItem> live = MenuBarContent::items(liveState(), {});
    const QStringList shown = titles(live);
    // The fragment "Autoris" covers both the request "Autoriser…" and the granted "Autorisation",
    // so neither form of the permission row may appear.
    EXPECT_FALSE(shown.filter("Autoris").size());
    EXPECT_EQ(shown.mid(shown.indexOf("Rescanner les plugins"), 5),
              QStringList({"Rescanner les plugins", "Relire les plugins de Live", "Format préféré",
                           "Exporter le rapport du rapprochement des formats", "12 plugins"}));
    // The choices come as AU, VST3, VST2 although the state lists VST3 first: the menu uses its
    // own order.
    EXPECT_EQ(titles(find(live, "Format préféré")->children), QStringList({"AU", "VST3", "VST2"}));
    // AU is ticked without the state having set a preference.
    EXPECT_TRUE(find(live, "Format préféré")->children[0].checked);
    EXPECT_EQ(shown.mid(shown.size() - 5), QStringList({"—", "Aide…", "À propos de LogicOrvane…", "—", "Quitter"}));
    EXPECT_EQ(live.last().shortcuts, QStringList({"Ctrl+Q"}));
}

TEST(MenuBarContentTest, ScanningAndRefreshingDisableTheirRows) {
    State state = liveState();
    // A scan renames and disables its own row and also disables the refresh row, which keeps its
    // usual title.
    state.isScanning = true;
    QList<MenuItem> items = MenuBarContent::items(state, {});
    EXPECT_FALSE(find(items, "Analyse en cours…")->enabled);
    EXPECT_FALSE(find(items, "Relire les plugins de Live")->enabled);
    state.isScanning = false;
    // The reverse does not hold: a refresh disables its own row, while a rescan stays possible.
    state.isRefreshingExternal = true;
    items = MenuBarContent::items(state, {});
    EXPECT_TRUE(find(items, "Rescanner les plugins")->enabled);
    EXPECT_FALSE(find(items, "Lecture des plugins dans Live…")->enabled);
}

TEST(MenuBarContentTest, PickersTickTheCurrentValueAndTheirChoicesReachTheActions) {
    State state = logicState();
    state.position = QuickPanelPosition::cursor;
    state.wheelContent = WheelContent::chains;
    state.secondaryHotKey = true;
    // Each callback appends a line here, so one comparison at the end checks which callbacks ran,
    // with what value and in what order.
    QStringList calls;
    // The callbacks hold a reference to calls, which is declared first and so outlives them. Only
    // the actions triggered below are filled in.
    MenuBarContent::Actions actions{
        .openWindow = [&](const QString& id) { calls << "open " + id; },
        .setPosition = [&](QuickPanelPosition position) { calls << position.rawValue(); },
        .setHotKeyTarget = [&](HotKeyTarget target) { calls << target.rawValue(); },
        .setWheelContent = [&](WheelContent content) { calls << content.rawValue(); },
        .setSecondaryHotKey = [&](bool on) { calls << QString("secondary %1").arg(on); },
        .setReleaseOptionToInsert = [&](bool on) { calls << QString("release %1").arg(on); }};
    const QList<MenuItem> items = MenuBarContent::items(state, actions);
    // A reference into items, valid as long as that list lives. The same goes for the wheel's
    // content row below.
    const MenuItem& position = *find(items, "Position du panneau");
    EXPECT_EQ(titles(position.children), QStringList({"Près du curseur", "Centre de l'écran"}));
    EXPECT_TRUE(position.children[0].checked);
    const MenuItem& content = *find(items, "Contenu de la roue");
    EXPECT_EQ(titles(content.children), QStringList({"Pavé numérique", "Favoris", "Chaînes d'effets"}));
    EXPECT_TRUE(content.children[2].checked);
    EXPECT_TRUE(find(items, "⌥⇧ Espace ouvre l'autre mode")->checked);

    position.children[1].action();
    find(items, "⌥ Espace ouvre")->children[1].action();
    content.children[0].action();
    // A toggle sends the opposite of its current state. The secondary key is on in this state, so
    // its callback gets false, recorded as "secondary 0"; the release option is off and so gives
    // "release 1".
    find(items, "⌥⇧ Espace ouvre l'autre mode")->action();
    find(items, "Roue : relâcher ⌥ pour insérer")->action();
    // Both window rows go through openWindow and differ only in the id they pass.
    find(items, "Éléments masqués…")->action();
    find(items, "Afficher le journal d'insertion")->action();
    EXPECT_EQ(calls,
              QStringList({"center", "wheel", "numpad", "secondary 0", "release 1", "open hidden-items", "open log"}));
}

} // namespace
