// The driver's windows, track headers, Browser and selected strip against the simulated Logic
// in process, in its languages, on a virtual clock: the main window closed and reopened, the
// integrated Mixer and a Mixer window, the Browser shown late, and the requests a walk of a
// 200-track project makes.

#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/Windows.h"
#include "platform/InputSynth.h"
#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "tests/LogicOrvane/driver/LogicDriverFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>

using namespace orvane;
using namespace orvane::logic;
using namespace std::chrono_literals;
using orvane::logic::testing::LogicDriverFixture;
using orvane::sim::logic::LogicProject;
using orvane::sim::logic::SimulatedLogic;
using Language = orvane::sim::logic::LogicTexts::Language;

namespace {

// Holds one simulated Logic, the key and mouse synthesizer it receives from, and the driver under
// test, whose log lines land in the journal as "level: text". Nothing exists until a test calls
// startWith, because language and project differ per test. The driver is declared last, so it is
// destroyed before the journal its callback writes to.
class LogicWindowsAndStripsOnSimulatedLogicTest : public ::testing::Test, protected LogicDriverFixture {
protected:
    // Sets the preference and registers the simulated Logic with accessibility and the synthesizer
    // before the driver is built on the same pid. A test that runs several languages calls it
    // again after resetting driver and logic.
    void startWith(const LogicProject& project, const QString& preference) {
        prefer(preference);
        logic = std::make_unique<SimulatedLogic>(project, pid, clock);
        accessibility.addApplication(logic->application());
        synth.addReceiver(pid, *logic);
        driver.emplace(
            pid, [this](LogLevel level, const QString& text) { journal << level.rawValue() + ": " + text; },
            LogicServices{defaults, queue, clock, workspace, paths, prompter, synth});
    }
    // The handle must exist in the simulated tree, since the node is dereferenced without a check.
    AXNode ax(const QString& handle) const { return AXNode(logic->node(handle)->element()); }
    // Takes the front project window, then asks for its selected strip. "aucune" means the driver
    // declined to pick a strip, "?" that the strip has no description. The search also writes its
    // reason to the journal, which is why callers check journal.last() right after it. Both the
    // window and its frame must be there.
    QString selectedName() {
        const auto window = driver->strips().frontProjectWindow();
        const StripLocation location = driver->strips().selectedStrip(*window, *window->frame());
        return location.strip ? location.strip->stringAttribute("AXDescription").value_or("?") : "aucune";
    }

    platform::InputSynth synth{clock};
    QStringList journal;
    std::optional<LogicProDriver> driver;
};

TEST_F(LogicWindowsAndStripsOnSimulatedLogicTest, AClosedMainWindowIsReopenedThroughTheWindowMenu) {
    startWith(LogicProject::demo(Language::fr), "fr");
    // One second is within the 3 s the driver waits, so the window is missing at first and must be
    // looked for again.
    logic->setMainWindowReopenDelay(1s);
    ax("window/main/close").perform("AXPress");
    ASSERT_FALSE(logic->mainWindowShown());
    // With the main window closed there is no tracks window to find, which is the state
    // ensureMainWindow has to repair.
    EXPECT_EQ(driver->trackList().tracksWindow(), std::nullopt);

    // The argument is the purpose quoted in the journal: it becomes "pour créer la piste…" in the
    // first line below.
    const WindowFrame reopened = driver->windows().ensureMainWindow("créer la piste");
    EXPECT_EQ(reopened.window, ax("window/main"));
    EXPECT_EQ(reopened.frame, logic->project().mainWindow);
    EXPECT_EQ(journal, (QStringList{"info: Fenêtre principale « … - Pistes » fermée : Fenêtre › Ouvrir la fenêtre "
                                    "principale pour créer la piste…",
                                    "info: Menu Fenêtre › « Ouvrir la fenêtre principale ».",
                                    "success: Fenêtre principale rouverte : « Démo - Pistes »."}));
    // Being shown again is not enough: the reopened window must also have been made the main one.
    EXPECT_TRUE(logic->log().contains("main window/main"));

    // Never reopened: the ⌘1 message after 3 s, nothing changed.
    logic->setMainWindowReopenDelay(std::nullopt);
    ax("window/main/close").perform("AXPress");
    journal.clear();
    const auto start = clock.now();
    // The error is compared by value, message included, so the test catches it itself; FAIL covers
    // the case where the call returns normally.
    try {
        driver->windows().ensureMainWindow("créer la piste");
        FAIL() << "no main window came";
    } catch (const InsertionError& error) {
        EXPECT_EQ(error, InsertionError::mainWindowUnavailable(
                             "La fenêtre principale du projet ne s'est pas ouverte : ouvrez-la (Fenêtre › Ouvrir la "
                             "fenêtre principale, ⌘1) puis recommencez. Rien n'a été modifié."));
    }
    // A lower bound, as the last look may fall a little after the 3 s limit.
    EXPECT_GE(clock.now() - start, 3s);
    EXPECT_EQ(journal.last(),
              "error: Fenêtre principale toujours introuvable 3 s après « Ouvrir la fenêtre principale ».");
}

TEST_F(LogicWindowsAndStripsOnSimulatedLogicTest, TheProjectWindowBeatsALargerPluginWindowAndAMixerWindowCanBeMain) {
    startWith(LogicProject::demo(Language::de), "de");
    // At 2400 × 1400 the plug-in window is the larger one, so a choice by size alone would take it
    // instead of the project's window.
    logic->setPluginLook("Alchemy", {sim::logic::LogicPluginLook::Opening::atOnce, {}, QSizeF(2400, 1400), false, {}});
    logic->openPluginWindow("Alchemy");
    EXPECT_EQ(driver->windows().findInsertionWindow(true).window, ax("window/main"));
    // The whole journal is compared here, so the plug-in window must not leave a line of its own.
    EXPECT_EQ(journal, QStringList{"info: Fenêtre de la capture : « Démo - Spuren » (fenêtre principale)."});

    logic->showWindow(SimulatedLogic::ExtraWindow::mixer);
    // Handles run front to back, so the Mixer window just shown comes first, ahead of the plug-in
    // window opened earlier.
    const QString mixer = logic->windowHandles().first();
    logic->makeMain(mixer);
    // With false the journal speaks of the foremost window instead of the capture's window, and a
    // Mixer window of the project is accepted as such.
    EXPECT_EQ(driver->windows().findInsertionWindow(false).window, ax(mixer));
    EXPECT_EQ(journal.last(), "info: Fenêtre au premier plan : « Démo - Mixer » (fenêtre du projet).");
    // The strip is now found through the Mixer window itself, and the reason logged names that
    // Mixer rather than the inspector.
    EXPECT_EQ(selectedName(), "Basse");
    EXPECT_EQ(journal.last(), "info: Tranche « Basse » : tranche sélectionnée dans le Mixer.");
}

TEST_F(LogicWindowsAndStripsOnSimulatedLogicTest, TheIntegratedMixersSelectionInThreeLanguages) {
    for (const auto& [language, code] : {std::pair{Language::fr, "fr"}, {Language::en, "en"}, {Language::de, "de"}}) {
        SCOPED_TRACE(code);
        LogicProject project = LogicProject::demo(language);
        // The project is handed over when the simulated Logic is built, so the Mixer must be
        // switched on before startWith.
        project.mixerShown = true;
        startWith(project, code);
        // One strip is selected in the Mixer and it agrees with the inspector's track, so the
        // driver takes it and logs that agreement.
        EXPECT_EQ(selectedName(), "Basse");
        EXPECT_EQ(
            journal.last(),
            "info: Tranche « Basse » : tranche sélectionnée dans le Mixer intégré (même piste que l'inspecteur).");
        // Two selected strips, "Basse" and "Voix", leave no single answer: the driver returns no
        // strip and names both, rather than taking the first.
        logic->setMixerSelection(QList<int>{1, 2});
        EXPECT_EQ(selectedName(), "aucune");
        EXPECT_EQ(journal.last(),
                  "info: Tranche « aucune » : 2 tranches sélectionnées dans le Mixer intégré (« Basse », "
                  "« Voix ») : sélectionnez-en une seule.");
        // Drops the forced selection, then hides the selected track's strip from the Mixer. No
        // selected strip is left there, so the driver falls back to the inspector's left strip,
        // which still shows "Basse".
        logic->setMixerSelection(std::nullopt);
        logic->hideFromMixer(1);
        EXPECT_EQ(selectedName(), "Basse");
        EXPECT_EQ(journal.last(), "info: Tranche « Basse » : aucune tranche sélectionnée dans le Mixer intégré (piste "
                                  "masquée par ses filtres ?) : tranche gauche de l'inspecteur, piste « Basse ».");
        journal.clear();
        // The driver goes before the simulated Logic it reads, the reverse of the order in
        // startWith, which builds both afresh for the next language.
        driver.reset();
        logic.reset();
    }
}

TEST_F(LogicWindowsAndStripsOnSimulatedLogicTest, AnInspectorInAnUnknownLanguageIsCheckedAgainstTheTrackList) {
    startWith(LogicProject::demo(Language::fr), "fr");
    // The inspector can no longer be recognized by its name, so the driver falls back to the
    // leftmost strip and accepts it because the track list also has "Basse" selected.
    logic->rename("inspector", "Inspektorium");
    EXPECT_EQ(selectedName(), "Basse");
    EXPECT_TRUE(journal.contains(
        "warning: Inspecteur non détecté : utilisation de la tranche la plus à gauche (table de mixage ?)."));
    // The track list shows another track selected than the strip: no strip is trusted.
    logic->rename("track/1/radio", "0");
    // The selection is changed on the headers alone, so the strip stays on "Basse" while the list
    // says "Voix". The two disagree, and the driver must return nothing instead of a strip of the
    // wrong track.
    logic->node("track/1/header")->set("AXSelected", platform::ax::Value::boolean(false));
    logic->node("track/2/header")->set("AXSelected", platform::ax::Value::boolean(true));
    EXPECT_EQ(selectedName(), "aucune");
    EXPECT_EQ(journal.last(), "info: Tranche « aucune » : inspecteur non reconnu : la tranche la plus à gauche, "
                              "« Basse », n'est pas forcément la bonne (la piste sélectionnée, « Voix »).");
}

TEST_F(LogicWindowsAndStripsOnSimulatedLogicTest, TheStripsSlotsByWordsByHelpOrNotAtAll) {
    // Each case gives the strip another look and lists the slots the driver should recognize, top
    // to bottom; the first two looks must lead to the same slots by different clues.
    const struct {
        const char* name;
        SimulatedLogic::StripLook look;
        QStringList expected;
    } cases[] = {
        {"worded", {}, {"vide MIDI FX", "Alchemy", "Compressor", "vide Audio FX"}},
        {"help texts, plug-in controls by their layout",
         {true, true, false, false},
         {"vide MIDI FX", "Alchemy", "Compressor", "vide Audio FX"}},
        // Without an empty slot, groups known by their layout only are not slots either.
        {"empty slots without words", {true, false, false, true}, {}},
    };
    // Expected names are shared by both languages, so the titles of the empty kinds must not vary
    // with Logic's language.
    for (const auto& [language, code] : {std::pair{Language::fr, "fr"}, {Language::de, "de"}}) {
        startWith(LogicProject::demo(language), code);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(code) + ": " + c.name);
            // Only the look changes between cases; driver and simulated Logic stay, so the slots
            // have to be read again from the tree at each call.
            logic->setStripLook(c.look);
            QStringList found;
            // A slot carries either a plug-in name or the kind of an empty slot. The kind is
            // dereferenced when the name is absent, so a slot with neither breaks this rule.
            for (const StripSlot& slot : driver->stripSlots(ax("inspector/strip")))
                found << (slot.pluginName ? *slot.pluginName : "vide " + slot.emptyKind->title());
            EXPECT_EQ(found, c.expected);
        }
        driver.reset();
        logic.reset();
    }
}

TEST_F(LogicWindowsAndStripsOnSimulatedLogicTest, HeadersListedBottomToTopComeBackInScreenOrder) {
    startWith(LogicProject::demo(Language::en), "en");
    logic->setHeadersListedReversed(true);
    const auto window = driver->trackList().tracksWindow();
    ASSERT_EQ(window, ax("window/main"));
    QStringList names;
    // Marks the selected header with "*" and a stack with "+", so order, selection and stacks are
    // checked in one comparison.
    for (const TrackHeader& header : driver->trackList().trackHeaders(*window))
        names << header.name + (header.selected ? "*" : "") + (header.isStack ? "+" : "");
    EXPECT_EQ(names, (QStringList{"Basse*", "Voix", "Batterie+", "Kick", "Caisse claire", "Réverbe", "Stereo Out"}));
}

TEST_F(LogicWindowsAndStripsOnSimulatedLogicTest, TheBrowserShownLateAndWithoutValue) {
    startWith(LogicProject::demo(Language::fr), "fr");
    // The panel appears 350 ms after the press, so setBrowserOpen has to wait for it before
    // reporting success.
    logic->setBrowserDelay(350ms);
    EXPECT_TRUE(driver->setBrowserOpen(true));
    EXPECT_TRUE(logic->project().browserShown);
    EXPECT_EQ(journal, QStringList{"info: Browser rouvert."});

    // Without the button's value, the open state has to be concluded from the panel in the window.
    logic->setLibraryValueShown(false);
    journal.clear();
    EXPECT_EQ(driver->browserPanelState(), BrowserPanelState::open);
    // The Browser is already open, so this succeeds without a press: the journal below has no
    // "Browser rouvert." line.
    EXPECT_TRUE(driver->setBrowserOpen(true));
    // Reports closed because it really shut an open panel. The text passed in ends up in "fermé le
    // temps de l'insertion".
    EXPECT_EQ(driver->windows().closeBrowserWhileWorking("l'insertion"), BrowserClosing::closed);
    EXPECT_FALSE(logic->project().browserShown);
    EXPECT_EQ(journal, (QStringList{"info: Panneau Browser ouvert : ignoré pendant le parcours de la fenêtre.",
                                    "info: Browser refermé.",
                                    "info: Browser de Logic fermé le temps de l'insertion (rouvert à la fin)."}));

    // A refused press falls back to a click on the button, which Logic answers late.
    logic->setLibraryValueShown(true);
    logic->refuseAction("controlBar/libraryButton", "AXPress", platform::ax::Error::Failure);
    journal.clear();
    EXPECT_TRUE(driver->setBrowserOpen(true));
    // The journal line is the same for a press and a click, so only the simulated Logic's own log
    // shows which way was taken.
    EXPECT_TRUE(logic->log().contains("click controlBar/libraryButton"));
    EXPECT_EQ(journal, QStringList{"info: Browser rouvert."});
}

TEST_F(LogicWindowsAndStripsOnSimulatedLogicTest, AnElementAnsweringPastTheTimeOutIsLeftOutAndAFramelessWindowRefused) {
    startWith(LogicProject::demo(Language::fr), "fr");
    logic->setResponseTime("track/2/header", 3s);
    QStringList names;
    for (const TrackHeader& header : driver->trackList().trackHeaders(ax("window/main")))
        names << header.name;
    // "Voix", whose header answers too slowly, is missing, while the headers listed after it are
    // still read. The walk leaves it out without a journal line.
    EXPECT_EQ(names, (QStringList{"Basse", "Batterie", "Kick", "Caisse claire", "Réverbe", "Stereo Out"}));
    EXPECT_TRUE(journal.isEmpty());

    // Without a size the window has no frame, and the driver must throw instead of returning a
    // window it cannot place.
    logic->node("window/main")->remove("AXSize");
    try {
        driver->windows().findInsertionWindow(false);
        FAIL() << "a window without frame was taken";
    } catch (const InsertionError& error) {
        EXPECT_EQ(error, InsertionError(InsertionError::Case::noMainWindow));
    }
    EXPECT_EQ(driver->windows().insertionWindow(), std::nullopt);
}

// The requests of the track-header walk of a 200-track project with its Mixer shown: one
// snapshot per examined element, one per child of each layout item tested as a header, the
// selection of each header found, and the Browser test of the window's groups; the walk
// stops after 8,000 elements.
TEST_F(LogicWindowsAndStripsOnSimulatedLogicTest, TheHeaderWalkOfALargeProjectReadsEachElementOnce) {
    startWith(LogicProject::manyTracks(200), "fr");
    const AXNode window = ax("window/main");
    // Done before the counting starts, so that requests made for these names stay out of the
    // measured difference.
    driver->browser().names();

    using platform::ax::Node;
    qint64 examined = 0, headerChildren = 0, headers = 0, reachable = 0;
    // This queue repeats the driver's walk on the simulated nodes directly, breadth first, to work
    // out the expected number of requests. The order matters: it decides which elements fall
    // within the first 8,000.
    std::deque<std::pair<std::shared_ptr<Node>, int>> queue{{logic->node("window/main"), 0}};
    QList<AXNode> windowGroups;
    while (!queue.empty()) {
        const auto [node, depth] = queue.front();
        queue.pop_front();
        ++reachable;
        // Decided before the increment, so the 8,000th element still counts and the next does not.
        // The loop goes on past the limit only to measure how much is reachable.
        const bool counted = examined < 8000;
        examined += counted ? 1 : 0;
        const QList<std::shared_ptr<Node>> children = node->children();
        if (depth == 1 && node->value("AXRole") == platform::ax::Value("AXGroup"))
            windowGroups << AXNode(node->element());
        const auto size = node->value("AXSize");
        // Only layout items less than 500 high are candidates for headers; a taller one is walked
        // like any other element.
        if (node->value("AXRole") == platform::ax::Value("AXLayoutItem") && size && size->asSize()->height() < 500) {
            // The children are paid for before it is known whether the item is a header, so items
            // that turn out not to be one count too.
            headerChildren += counted ? children.size() : 0;
            const bool header = std::any_of(children.begin(), children.end(), [](const auto& child) {
                return child->value("AXRole") == platform::ax::Value("AXRadioButton");
            });
            if (header) {
                headers += counted ? 1 : 0;
                // Nothing below a header is queued, matching a walk that stops at the headers it
                // finds.
                continue;
            }
        }
        // Elements at depth 24 still pass their children on, so the deepest ones examined are at
        // depth 25.
        if (depth <= 24)
            for (const auto& child : children)
                queue.emplace_back(child, depth + 1);
    }
    // Guards the sum below, which uses 8,000 outright: a smaller tree would end the walk before
    // the limit.
    ASSERT_GT(reachable, 8000);
    const auto requests = logic->application()->requestCount();
    for (const AXNode& group : windowGroups)
        isBrowserPanel(group.snapshot());
    // The Browser test is measured by running it once per group. The snapshot taken here for each
    // group is subtracted, because the walk already counts one for every examined element.
    const qint64 browserTest = logic->application()->requestCount() - requests - windowGroups.size();

    const auto before = logic->application()->requestCount();
    const QList<TrackHeader> found = driver->trackList().trackHeaders(window);
    EXPECT_EQ(found.size(), 200);
    EXPECT_EQ(headers, 200);
    // A header with five children, for example, adds 1 + 5 + 1 requests: its own snapshot, one per
    // child, and its selection. Any element read twice would push the difference above this sum.
    EXPECT_EQ(logic->application()->requestCount() - before, 8000 + headerChildren + headers + browserTest);
}

} // namespace
