/*
 * Checks the main content view and its display settings against in-memory stores and a fake
 * driver. Stored values go through the settings, which replace unusable ones on reading. The view
 * builds its menus from the library, the hidden-items store, the capture state and the driver's
 * answers. A menu is a list made at the time of the call, so the tests change the state, ask for a
 * new menu, then run an entry's action and look for its effect in the stores or recorded calls.
 */
#include "OrvaneCore/shell/ContentView.h"
#include "OrvaneCore/shell/LibraryDisplaySettings.h"
#include "tests/OrvaneCore/cards/MenuLines.h"
#include "tests/OrvaneCore/cards/SidebarFixture.h"
#include "tests/support/core/FakeNativeCatalog.h"

#include <gtest/gtest.h>
#include <limits>

using namespace orvane;
using namespace orvane::testing;

namespace {

using F = PluginFormat;

// Members are built in declaration order, after those of the base fixture. The settings need
// displayDefaults, and the view takes a pointer to the settings, so view has to stay last.
class ContentViewTest : public SidebarFixture {
protected:
    platform::FakeUserDefaults displayDefaults;
    LibraryDisplaySettings settings{displayDefaults};
    // Window ids the view asks to open, in order; no real window is involved.
    QStringList opened;
    ContentView view{library,
                     {.settings = &settings,
                      .capture = &capture,
                      .thumbnails = &thumbnails,
                      .insertions = &h.center,
                      .workspace = &h.workspace,
                      .queue = &stores.queue,
                      .openWindow = [this](const QString& id) { opened << id; }}};
};

TEST(LibraryDisplaySettingsTest, DefaultsAndBadStoredValues) {
    platform::FakeUserDefaults defaults;
    LibraryDisplaySettings settings(defaults);
    EXPECT_EQ(settings.layoutMode(), LibraryLayout::grid);
    EXPECT_EQ(settings.cardWidth(), 240);
    EXPECT_TRUE(settings.showNumpadBar());
    EXPECT_FALSE(settings.touchMode());

    struct Case {
        QVariant stored;
        double width;
    };
    // Finite numbers are clamped to 170..420, so 1000 gives 420 and 100 gives 170, while 300.5
    // passes unrounded. NaN, infinity and text give the default of 240; infinity is not clamped to
    // 420.
    const QList<Case> widths = {{1000, 420},
                                {100.0, 170},
                                {300.5, 300.5},
                                {std::numeric_limits<double>::quiet_NaN(), 240},
                                {std::numeric_limits<double>::infinity(), 240},
                                {"wide", 240}};
    for (const Case& c : widths) {
        // The store is written behind the settings object's back, so this also shows that a live
        // object follows later changes to the stored value.
        defaults.set(LibraryDisplaySettings::cardWidthKey, c.stored);
        EXPECT_EQ(settings.cardWidth(), c.width) << c.stored.toString().toStdString();
    }
    // Reading clamps the answer without writing it back. The setter further down differs: it
    // clamps first, so 900 is stored as 420.
    defaults.set(LibraryDisplaySettings::cardWidthKey, 1000);
    EXPECT_EQ(settings.cardWidth(), 420);
    EXPECT_EQ(defaults.object(LibraryDisplaySettings::cardWidthKey), QVariant(qlonglong(1000))); // kept as stored

    // An unknown layout name falls back to the grid, as if nothing were stored.
    defaults.set(LibraryDisplaySettings::layoutModeKey, "mosaic");
    EXPECT_EQ(settings.layoutMode(), LibraryLayout::grid);
    int layoutChanges = 0, touchChanges = 0;
    QObject::connect(&settings, &LibraryDisplaySettings::layoutModeChanged, [&] { ++layoutChanges; });
    QObject::connect(&settings, &LibraryDisplaySettings::touchModeChanged, [&] { ++touchChanges; });
    settings.setLayoutMode(LibraryLayout::coverFlow);
    // Repeating the current value emits nothing, hence one change for two calls.
    settings.setLayoutMode(LibraryLayout::coverFlow);
    EXPECT_EQ(layoutChanges, 1);
    EXPECT_EQ(defaults.string(LibraryDisplaySettings::layoutModeKey), "coverFlow");

    settings.setTouchMode(true);
    EXPECT_EQ(touchChanges, 1);
    // The key is spelled out here instead of using a constant, which pins the name under which the
    // value is stored.
    EXPECT_TRUE(defaults.boolValue("touchMode"));
    settings.setCardWidth(900);
    EXPECT_EQ(defaults.doubleValue(LibraryDisplaySettings::cardWidthKey), 420);
}

TEST_F(ContentViewTest, ToolbarItemsFollowTheirState) {
    using T = ContentViewToolbar;
    // Arguments are the hidden count and whether hidden plug-ins are being shown. The outer
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(T::hiddenItems(0, false),
              (T::Item{"Afficher les masqués (0)", "eye.slash",
                       "Cliquer pour afficher le plugin masqué · flèche : gérer les éléments masqués"}));
    // From the singular text used for 0, the help switches to a plural that names the number. Once
    // hidden plug-ins are shown, the help no longer depends on that wording and the symbol loses
    // its slash.
    EXPECT_EQ(T::hiddenItems(3, false).help,
              "Cliquer pour afficher les 3 plugins masqués · flèche : gérer les éléments masqués");
    EXPECT_EQ(T::hiddenItems(3, true),
              (T::Item{"Afficher les masqués (3)", "eye",
                       "Les plugins masqués sont affichés en transparence — cliquer pour les cacher"}));
    EXPECT_EQ(T::touchModeToggle(true).symbol, "hand.tap.fill");
    // Favourites, number pad, clean-up and touch mode grow in touch mode; the others do not.
    for (const bool touch : {false, true}) {
        EXPECT_EQ(T::favoritesToggle(false, touch).large, touch);
        EXPECT_EQ(T::numpadToggle(touch).large, touch);
        EXPECT_EQ(T::stripCleanup("Logic Pro", touch).large, touch);
        EXPECT_EQ(T::touchModeToggle(touch).large, touch);
    }
    EXPECT_EQ(T::stripCleanup("Logic Pro", false).help, "Nettoyer la tranche de la piste sélectionnée dans Logic Pro");
}

// The mono and stereo variants form one family each, Echo and Dry. A family is counted only once
// all its members are hidden.
TEST_F(ContentViewTest, HiddenItemsMenuCountsFamiliesNoneOfWhoseMembersShow) {
    AudioPlugin mono = make("Echo (m)", "Acme", F::au, PluginType::effect, "echo-m");
    AudioPlugin stereo = make("Echo (s)", "Acme", F::au, PluginType::effect, "echo-s");
    AudioPlugin dryMono = make("Dry (m)", "Acme", F::au, PluginType::effect, "dry-m");
    AudioPlugin dryStereo = make("Dry (s)", "Acme", F::au, PluginType::effect, "dry-s");
    show({mono, stereo, dryMono, dryStereo});
    // With nothing hidden the toggle remains listed with a zero, and the entry that restores
    // everything is disabled.
    EXPECT_EQ(menuLines(view.hiddenItemsMenu()), QStringList({"Afficher les masqués (0) [ ]", "---",
                                                              "Gérer les éléments masqués…", "Tout réafficher (off)"}));

    stores.hidden.setPlugin(true, mono);
    stores.hidden.setPlugin(true, stereo);
    stores.hidden.setPlugin(true, dryMono); // one of two: still shown
    // Three plug-ins are hidden, yet the count is 1: both Echo variants are hidden, whereas Dry
    // still has its stereo one.
    EXPECT_EQ(view.hiddenFamilyCount(), 1);
    QList<platform::MenuItem> menu = view.hiddenItemsMenu();
    EXPECT_EQ(menu[0].title, "Afficher les masqués (1)");
    EXPECT_TRUE(menu.last().enabled);
    menu[0].action();
    EXPECT_TRUE(library.showHidden());
    menuItem(menu, {"Gérer les éléments masqués…"})->action();
    EXPECT_EQ(opened, QStringList({"hidden-items"}));
    // Restoring clears the whole store, including the lone Dry variant that was never part of the
    // count.
    menu.last().action();
    EXPECT_TRUE(stores.hidden.isEmpty());
    EXPECT_EQ(view.hiddenFamilyCount(), 0);

    // The DAW's own devices and their category, never switched: its default.
    auto catalog = std::make_shared<FakeNativeCatalog>();
    catalog->answers.optionalCategories = {{.id = "max", .title = "Max for Live", .shownByDefault = false}};
    h.driver->answers.nativeCatalog = catalog;
    h.driver->answers.displayName = "Ableton Live";
    // The menu must be built again, since the earlier list predates the catalog and the new DAW
    // name.
    menu = view.hiddenItemsMenu();
    EXPECT_EQ(menuLines(menu).mid(1, 2),
              QStringList({"Plugins natifs d'Ableton Live (0) [x]", "Max for Live (0) [ ]"}));
    // Entry 0 is the hidden toggle, 1 the native devices and 2 the optional category. Running it
    // turns the unchecked default into an explicit choice of true stored under the category's id.
    menu[2].action();
    EXPECT_EQ(library.optionalCategoryChoices().value("max"), true);
}

TEST_F(ContentViewTest, StripCleanupMenu) {
    EXPECT_EQ(menuLines(view.stripCleanupMenu()),
              QStringList({"Vider tous les effets audio {slider.vertical.3}", "Retirer l'instrument {pianokeys}", "---",
                           "Tout vider sur la piste {xmark.bin}"}));
    EXPECT_TRUE(view.stripCleanupMenu().last().destructive);
    // When the driver offers no clean-ups the menu is wholly empty, with no separator left behind.
    h.driver->answers.stripCleanups = {};
    EXPECT_TRUE(view.stripCleanupMenu().isEmpty());
}

TEST_F(ContentViewTest, VisualsMenu) {
    // The long and short names differ on purpose for the texts below: the titles say "Logic Pro",
    // while part of the help says "hors Logic".
    h.driver->answers.displayName = "Logic Pro";
    h.driver->answers.shortName = "Logic";
    show({make("Pad", "Arturia", F::vst3), make("Lead", "Arturia")});
    // Without a DAW capture from the driver its entry is absent, and with no visuals both erase
    // entries are disabled at 0.
    EXPECT_EQ(menuLines(view.visualsMenuContent()),
              QStringList({"Capturer automatiquement les visuels…", "Ouvrir le dossier des visuels", "---",
                           "Effacer tous les visuels… (0) (off)", "Effacer les visuels des plugins tiers… (0) (off)"}));

    library.setSelectedManufacturer("Arturia");
    library.setSearchText("pad");
    h.driver->answers.visualCapture = dawCapture;
    // Nothing can be captured, so the DAW entry shows 0, is disabled and explains why in its help.
    dawCapture->capturable = [](const AudioPlugin&) { return false; };
    QList<platform::MenuItem> menu = view.visualsMenuContent();
    EXPECT_EQ(menu[0].title, "Capturer automatiquement les visuels (Arturia · recherche « pad »)…");
    EXPECT_EQ(menuLines(menu)[1], "Capturer via Logic Pro (natifs, échecs et visuels manquants)… (0) (off) ? Tous les "
                                  "plugins visibles qui peuvent être chargés dans Logic Pro ont un visuel.");
    menu[0].action();
    // Asserted because the next line dereferences the optional.
    ASSERT_TRUE(view.captureRequest());
    EXPECT_EQ(view.captureRequest()->filter->label, "Arturia · recherche « pad »");

    // During a capture only the automatic capture stays enabled.
    dawCapture->capturable = [](const AudioPlugin&) { return true; };
    picture("Lead");
    stores.hidden.setPlugin(true, make("Pad", "Arturia", F::vst3));
    capture.setRunning(true);
    menu = view.visualsMenuContent();
    // The three disabled entries are the DAW capture and the two erasures; opening the folder
    // remains available too.
    EXPECT_EQ(menuLines(menu).filter("(off)").size(), 3);
    EXPECT_TRUE(menu[0].enabled);
    EXPECT_EQ(menu[1].title, "Capturer via Logic Pro (natifs, échecs et visuels manquants)… (1)");
    EXPECT_TRUE(menu[1].help.startsWith("Charge un par un dans Logic Pro les plugins natifs sans visuel, les plugins "
                                        "en échec hors Logic et"));
    // Skips the two captures and the folder entry. The closing header tells how many hidden
    // plug-ins are left out, here the one Pad.
    EXPECT_EQ(menuLines(menu).mid(3), QStringList({"---", "Effacer tous les visuels… (1) (off)",
                                                   "Effacer les visuels des plugins tiers… (1) (off)", "---",
                                                   "= Plugins visibles uniquement — 1 plugin masqué non concerné"}));

    // Stopping the capture is not enough for the old list, whose entries were built while it ran,
    // so a new menu is requested before its DAW action is used.
    capture.setRunning(false);
    menu = view.visualsMenuContent();
    menu[1].action();
    ASSERT_EQ(dawCapture->requests.size(), 1);
    // Lead is requested, while the hidden Pad appears only in the scope text.
    EXPECT_EQ(dawCapture->requests[0].others, QStringList({"Lead"}));
    EXPECT_EQ(dawCapture->requests[0].scope, "1 plugin masqué non concerné");
    menu[2].action();
    ASSERT_EQ(h.workspace.openedUrls.size(), 1);
    EXPECT_EQ(h.workspace.openedUrls[0], QUrl::fromLocalFile(thumbnails.directory()));
}

TEST_F(ContentViewTest, HidingTheSelectionClearsItButNotTheFirstLook) {
    show({make("Echo", "Acme"), make("Piano", "Keys", F::au, PluginType::instrument)});
    stores.hidden.setManufacturer(true, "Acme");
    library.setSelectedManufacturer("Acme"); // chosen while already hidden: left alone until a change
    // Built after the selection was hidden, unlike the fixture's view, so it starts on a hidden
    // selection. Neither its construction nor the search change below may drop that choice.
    ContentView fresh(library, {.settings = &settings,
                                .capture = &capture,
                                .thumbnails = &thumbnails,
                                .insertions = &h.center,
                                .workspace = &h.workspace,
                                .queue = &stores.queue});
    library.setSearchText("e");
    EXPECT_EQ(library.selectedManufacturer(), "Acme");

    stores.hidden.setManufacturer(false, "Acme");
    library.setSelectedType(PluginType::instrument);
    // Here the selection comes first and the hiding second, so the selected type is cleared.
    stores.hidden.setType(true, PluginType::instrument);
    EXPECT_EQ(library.selectedType(), std::nullopt);

    // Hidden plug-ins listed: nothing to drop, until they are no longer listed.
    library.setShowHidden(true);
    library.setSelectedManufacturer("Keys");
    stores.hidden.setManufacturer(true, "Keys");
    EXPECT_EQ(library.selectedManufacturer(), "Keys");
    // The manufacturer was hidden earlier without effect; it is the end of showing hidden plug-ins
    // that clears the selection.
    library.setShowHidden(false);
    EXPECT_EQ(library.selectedManufacturer(), std::nullopt);
}

TEST_F(ContentViewTest, CaptureRequestsAndTheScanProgress) {
    int requests = 0;
    QObject::connect(&view, &ContentView::captureRequestChanged, [&] { ++requests; });
    view.openCapture("Acme");
    // The id is copied because the next call replaces the request. A new id tells two requests
    // apart even when their contents are alike.
    const QUuid first = view.captureRequest()->id;
    EXPECT_EQ(view.captureRequest()->manufacturer, "Acme");
    EXPECT_FALSE(view.captureRequest()->filter);
    // Replaces the open request instead of reusing it, so the "Acme" restriction is gone.
    view.showCaptureProgress(); // no filter set: none
    EXPECT_NE(view.captureRequest()->id, first);
    EXPECT_FALSE(view.captureRequest()->manufacturer);
    EXPECT_FALSE(view.captureRequest()->filter);
    view.dismissCapture();
    EXPECT_FALSE(view.captureRequest());
    // One signal each for opening, replacing and dismissing.
    EXPECT_EQ(requests, 3);
}

} // namespace
