// The simulated Logic as a capture run meets it: a default-named track renamed after the
// instrument it receives, the user renaming or deleting a track or closing the main window, the
// integrated Mixer's selection written, or refused with a chosen error, the test track's format
// following its utility, a plug-in whose window never opens, the Browser reopened or left open,
// an undo that does nothing, and Logic quitting at a set moment.

#include "platform/MacKeyCodes.h"
#include "platform/fakes/FakeComponentRegistry.h"
#include "tests/sim/logic/SimulatedLogicFixture.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace orvane;
using namespace orvane::platform;
using namespace orvane::platform::ax;
using namespace orvane::sim::logic;
using namespace std::chrono_literals;
using orvane::sim::logic::testing::SimulatedLogicFixture;
using When = SimulatedLogic::QuitMoment::When;

namespace {

// Each test drives one simulated Logic on a virtual clock and then reads back the project, the
// accessibility nodes or the log. Actions go in through press() and app, as a capture run would
// send them, or through the simulator's own setters, which stand for the user or for a chosen
// misbehaviour. Time moves only through the clock, and a delayed effect shows only after
// runDueReactions(), so a test that sleeps without running the reactions would still see the old
// state; wait() does both in that order.
class SimulatedLogicCaptureRunTest : public ::testing::Test, protected SimulatedLogicFixture {
protected:
    SimulatedLogicCaptureRunTest() : SimulatedLogicFixture(project()) {}

    // Static because the constructor calls it while the fixture base is not yet built. The Mixer
    // is shown so that the mixer/strip nodes the tests select and read are there.
    static LogicProject project() {
        LogicProject project = LogicProject::demo();
        project.mixerShown = true;
        return project;
    }
    // Reads the name as an accessibility client sees it, not as the project holds it. The node and
    // its attribute must exist, since both are dereferenced; only a value that is not text becomes
    // an empty string.
    QString header(int number) const {
        return logic.node(QStringLiteral("track/%1/name").arg(number))->value("AXDescription")->asString().value_or("");
    }
    QString inspector() const { return logic.node("inspector/strip")->value("AXDescription")->asString().value_or(""); }
    // Sends the strips' elements as one list in a single write to their container and returns the
    // error of that write. Each number needs a strip in the Mixer, since its node is dereferenced.
    Error writeMixerSelection(const QList<int>& numbers) {
        Value::List strips;
        for (int number : numbers)
            strips.push_back(logic.node(QStringLiteral("mixer/strip/%1").arg(number))->element());
        return app->setAttributeValue(*logic.node("mixer/strips"), "AXSelectedChildren", Value(std::move(strips)), {});
    }

    // A new software-instrument track, selected; its number.
    int createTrack() {
        // EXPECT rather than ASSERT, here and in walk(), because ASSERT can only return from a
        // void function; a failure is recorded and the helper carries on.
        EXPECT_EQ(press("menu/track/newSoftwareInstrumentTrack"), Error::Success);
        // The selection is read only after this wait. It gives the new track's number because
        // Logic selects the track it creates; read earlier, it would give the track selected
        // before.
        wait(1s);
        return logic.project().selected;
    }
    // The menu of `slot` opened, and the titles down `path` walked (its submenus come filled):
    // the titles of the last menu reached, the last title pressed when `pick`.
    QStringList walk(const QString& slot, const QStringList& path, bool pick) {
        // With no delay on the submenus, the loop below can step from menu to menu without moving
        // the clock.
        logic.setSlotSubmenus(true, 0ms);
        EXPECT_TRUE(logic.openSlotMenu(slot));
        std::shared_ptr<Node> menu = logic.node("slotMenu");
        for (const QString& title : path) {
            std::shared_ptr<Node> item;
            // There is no break, so among items of the same title the last one wins.
            for (const auto& child : menu->children())
                if (child->value("AXTitle") == Value(title))
                    item = child;
            // The missing title comes back as the result, which lets a test assert an absence: on
            // a stereo track {"Audio Units"} gives "(no Audio Units)". This return leaves before
            // the Escape below.
            if (!item)
                return {QStringLiteral("(no %1)").arg(title)};
            // The last step is recognised by its title, not its position, so a path must not
            // repeat its last title at an earlier level, or the press would fall there.
            if (pick && title == path.last()) {
                EXPECT_EQ(app->performAction(*item, "AXPress", {}), Error::Success);
                return {};
            }
            // An item's first child is its submenu. Every title that is not pressed must therefore
            // name an item that has one.
            menu = item->children().at(0);
        }
        QStringList shown;
        for (const auto& child : menu->children())
            shown << child->value("AXTitle")->asString().value_or("?");
        // Closes the menu once its titles are read, so that a later walk does not begin with this
        // one still open.
        logic.receiveKey(MacKeyCodes::escape, 0, true);
        EXPECT_EQ(logic.node("slotMenu"), nullptr);
        return shown;
    }
    QStringList windows() const { return logic.windowHandles(); }
};

TEST_F(SimulatedLogicCaptureRunTest, OnlyADefaultNamedTrackTakesItsInstrumentsNameAndOnlyWhenSet) {
    ASSERT_EQ(app->performAction(*logic.node("menu/track/newSoftwareInstrumentTrack"), "AXPress", {}), Error::Success);
    clock.sleep(std::chrono::seconds(1));
    logic.runDueReactions();
    const int created = logic.project().selected;
    ASSERT_EQ(logic.project().track(created)->name, "Inst 8");
    ASSERT_TRUE(logic.insertPlugin("inspector/strip/instrument", "Sculpture"));
    // Renaming is off until it is set, so a default-named track keeps its name even though it now
    // has an instrument.
    EXPECT_EQ(logic.project().track(created)->name, "Inst 8");

    logic.setRenamedToInstrument(true);
    ASSERT_TRUE(logic.insertPlugin("inspector/strip/instrument", "Alchemy"));
    EXPECT_EQ(logic.project().track(created)->name, "Alchemy");
    // The header and the inspector are checked beside the project, since a rename has to reach
    // what is drawn as well as what is stored.
    EXPECT_EQ(header(created), "Alchemy");
    EXPECT_EQ(inspector(), "Alchemy");

    // A track of the user's own name keeps it.
    ASSERT_TRUE(logic.insertPlugin("inspector/strip/instrument", "Retro Synth"));
    // "Alchemy" came from Logic and not from the user, yet it is no longer a default name, so the
    // next instrument leaves it alone: one track is renamed at most once this way.
    EXPECT_EQ(logic.project().track(created)->name, "Alchemy");
}

TEST_F(SimulatedLogicCaptureRunTest, TheUserRenamesDeletesAndClosesWithoutLogicsQuestion) {
    logic.renameTrack(1, "Basse fretless");
    EXPECT_EQ(header(1), "Basse fretless");
    EXPECT_EQ(inspector(), "Basse fretless");

    // The track is marked first so that the missing dialog below means something: deleteTrackNow()
    // goes past a question that was due, rather than deleting a track that had none to ask.
    logic.markToConfirm(2);
    logic.deleteTrackNow(2);
    EXPECT_EQ(logic.project().track(2), nullptr);
    EXPECT_FALSE(logic.dialogShown());

    logic.closeMainWindow();
    // Both views of the window must agree: the simulator's own state, and the accessibility tree,
    // where the node is gone and not merely hidden from the user.
    EXPECT_FALSE(logic.mainWindowShown());
    EXPECT_EQ(logic.node("window/main"), nullptr);
}

TEST_F(SimulatedLogicCaptureRunTest, AMixerSelectionWriteSelectsTheStripsTrackUnlessRefused) {
    EXPECT_EQ(writeMixerSelection({2}), Error::Success);
    // Writing the Mixer's selection moves the project's selected track too, and the inspector
    // follows to that track's name.
    EXPECT_EQ(logic.project().selected, 2);
    EXPECT_EQ(inspector(), "Voix");
    EXPECT_TRUE(logic.log().contains("mixer select 2"));

    logic.setMixerSelectionRefused(Error::CannotComplete);
    EXPECT_EQ(writeMixerSelection({1}), Error::CannotComplete);
    // A refusal has no partial effect: the caller gets exactly the error chosen, and track 2 from
    // the earlier write stays selected.
    EXPECT_EQ(logic.project().selected, 2);

    // No error set means writes are accepted again.
    logic.setMixerSelectionRefused(std::nullopt);
    EXPECT_EQ(writeMixerSelection({1, 4}), Error::Success);
    const auto selected = logic.node("mixer/strips")->value("AXSelectedChildren");
    ASSERT_TRUE(selected && selected->asList());
    // A write may select several strips at once, and reading the attribute back gives as many as
    // were written.
    EXPECT_EQ(selected->asList()->size(), 2u);
}

TEST_F(SimulatedLogicCaptureRunTest, TheTestTracksFormatFollowsItsUtilitysVariantAndItsMenusFollowTheFormat) {
    // Two effects of one maker, each with its channel configuration in its name: m->s fits a Mono
    // strip and 6->6 a surround one. Neither fits a stereo strip, which is what makes the menu's
    // content show the track's format.
    platform::FakeComponentRegistry registry;
    registry.add(u"aufx", u"Wms1", u"Acme", "Acme: Wide (m->s)");
    registry.add(u"aufx", u"Wsu1", u"Acme", "Acme: Wide (6->6)");
    logic.setAudioUnits(registry.entries);
    const int track = createTrack();
    const QString audioFx = "inspector/strip/audioFx/0";
    // Without an instrument Logic counts it Mono.
    EXPECT_EQ(walk(audioFx, {"Audio Units", "Acme"}, false), QStringList({"Wide (m->s)"}));

    // The last title of the path is the variant, and picking it sets the strip's input: Stéréo
    // makes the track stereo.
    walk("inspector/strip/instrument", {"Utilitaire", "Gain", "Stéréo"}, true);
    EXPECT_EQ(logic.project().track(track)->strip.input, LogicProject::Input::stereo);
    // No registered effect fits stereo, so the whole category is left out of the menu instead of
    // opening on an empty list.
    EXPECT_EQ(walk(audioFx, {"Audio Units"}, false), QStringList({"(no Audio Units)"}));

    // A second utility replaces the first one in the same slot, and its Mono variant takes the
    // format back from stereo, which brings the m->s effect back below.
    walk("inspector/strip/instrument", {"Utilitaire", "Instrument externe", "Mono"}, true);
    EXPECT_EQ(logic.project().track(track)->strip.instrument, "Instrument externe");
    EXPECT_EQ(logic.project().track(track)->strip.input, LogicProject::Input::mono);
    EXPECT_EQ(walk(audioFx, {"Audio Units", "Acme"}, false), QStringList({"Wide (m->s)"}));
    walk(audioFx, {"Audio Units", "Acme", "Wide (m->s)"}, true);
    // The slot holds the title as the menu shows it, without the "Acme: " that the registered name
    // starts with.
    EXPECT_EQ(logic.project().track(track)->strip.audioFx, QStringList({"Wide (m->s)"}));

    // A surround track offers the surround configuration only.
    LogicProject surround = project();
    // The list counts from 0 while selected holds a track number, so tracks[1] and selected = 2
    // are meant as the same track.
    surround.tracks[1].strip.input = LogicProject::Input::surround;
    surround.selected = 2;
    // A second Logic with a process id of its own, on the fixture's clock, because the format is
    // set in the project before the simulator is built from it.
    SimulatedLogic other(surround, 4322, clock);
    other.setAudioUnits(registry.entries);
    other.setSlotSubmenus(true, 0ms);
    ASSERT_TRUE(other.openSlotMenu("inspector/strip/audioFx/1"));
    QStringList acme;
    // Goes down three levels by hand, the category, then the maker, then the plug-in, taking the
    // first child of each item as its submenu. Titles of every maker would be gathered, so the
    // expected single title also shows that nothing else is offered.
    for (const auto& item : other.node("slotMenu")->children())
        if (item->value("AXTitle") == Value("Audio Units"))
            for (const auto& maker : item->children().at(0)->children())
                for (const auto& plugin : maker->children().at(0)->children())
                    acme << plugin->value("AXTitle")->asString().value_or("?");
    EXPECT_EQ(acme, QStringList({"Wide (6->6)"}));
    EXPECT_EQ(other.node("inspector/strip/format")->value("AXValue"), Value("5.1 (ITU 775)"));
}

TEST_F(SimulatedLogicCaptureRunTest, APluginSetNeverToOpenShowsNoWindowNotEvenFromItsOpenButton) {
    LogicPluginLook never;
    never.opening = LogicPluginLook::Opening::never;
    logic.setPluginLook("ChromaVerb", never);
    ASSERT_TRUE(logic.insertPlugin("inspector/strip/audioFx/1", "ChromaVerb"));
    EXPECT_TRUE(windows().isEmpty());
    // The press itself succeeds although no window follows, so a caller can tell the failure only
    // by looking for the window, not from the returned error.
    EXPECT_EQ(press("inspector/strip/audioFx/1/open"), Error::Success);
    logic.openPluginWindow("ChromaVerb");
    EXPECT_TRUE(windows().isEmpty());
    // Another plug-in's window still opens.
    ASSERT_TRUE(logic.insertPlugin("inspector/strip/audioFx/2", "Tape Delay"));
    // Exactly one window: the setting belongs to ChromaVerb alone, and an insertion opens the
    // window of a plug-in with the usual look by itself.
    EXPECT_EQ(windows().size(), 1);
}

TEST_F(SimulatedLogicCaptureRunTest, LogicReopensTheBrowserAfterEachInsertionAndAStuckLibraryButtonLeavesItOpen) {
    const auto shown = [this] { return logic.project().browserShown; };
    ASSERT_TRUE(logic.insertPlugin("inspector/strip/audioFx/1", "Tape Delay"));
    // Without the setting an insertion leaves the Browser closed, which shows that the reopening
    // below comes from the setting.
    EXPECT_FALSE(shown());
    logic.setBrowserReopenedOnInsertion(true);
    ASSERT_TRUE(logic.insertPlugin("inspector/strip/audioFx/1", "Echo"));
    EXPECT_TRUE(shown());
    EXPECT_NE(logic.node("browser"), nullptr);
    EXPECT_EQ(press("controlBar/libraryButton"), Error::Success);
    EXPECT_FALSE(shown());
    ASSERT_TRUE(logic.insertPlugin("inspector/strip/audioFx/1", "ChromaVerb"));
    // The Browser was closed by its button just before, so this shows that it reopens on each
    // insertion and not only on the first.
    EXPECT_TRUE(shown());

    logic.setLibraryButtonStuck(true);
    // A stuck button still answers with success. What betrays it is the state: the Browser stays
    // shown and the button's value stays 1.
    EXPECT_EQ(press("controlBar/libraryButton"), Error::Success);
    EXPECT_TRUE(shown());
    EXPECT_EQ(logic.node("controlBar/libraryButton")->value("AXValue"), Value::integer(1));
    logic.setLibraryButtonStuck(false);
    EXPECT_EQ(press("controlBar/libraryButton"), Error::Success);
    EXPECT_FALSE(shown());
    // Stuck, it still opens a closed Browser.
    logic.setLibraryButtonStuck(true);
    // Stuck works in one direction only: it blocks closing, and the Browser was closed just above
    // while the button was free.
    EXPECT_EQ(press("controlBar/libraryButton"), Error::Success);
    EXPECT_TRUE(shown());
}

TEST_F(SimulatedLogicCaptureRunTest, EditUndoDoesNothingToAStuckPluginsStepAndStillUndoesTheOthers) {
    logic.setUndoStuck("Arpeggiator", true);
    ASSERT_TRUE(logic.insertPlugin("inspector/strip/midiFx/0", "Chord Trigger"));
    ASSERT_TRUE(logic.insertPlugin("inspector/strip/midiFx/1", "Arpeggiator"));
    // The stuck step is the latest one. Undo does not skip it to reach the step below, so Chord
    // Trigger stays as well, however often the item is pressed.
    for (int times = 0; times < 3; ++times) {
        EXPECT_EQ(press("menu/edit/undo"), Error::Success);
        EXPECT_EQ(logic.project().track(1)->strip.midiFx, QStringList({"Chord Trigger", "Arpeggiator"}));
    }
    EXPECT_TRUE(logic.log().contains("undo stuck Arpeggiator"));
    logic.setUndoStuck("Arpeggiator", false);
    // Two presses undo two insertions, first Arpeggiator and then Chord Trigger: the three presses
    // that did nothing used up no step.
    EXPECT_EQ(press("menu/edit/undo"), Error::Success);
    EXPECT_EQ(press("menu/edit/undo"), Error::Success);
    EXPECT_TRUE(logic.project().track(1)->strip.midiFx.isEmpty());
}

TEST_F(SimulatedLogicCaptureRunTest, LogicQuitsAtTheMomentSetAndTellsWhoeverWatches) {
    const struct {
        // The number counts events of that kind: {insertion, 2} lets Tape Delay in and quits at
        // Echo, which is why that case expects only Compressor and Tape Delay.
        SimulatedLogic::QuitMoment moment;
        QStringList audioFxLeft;
        // Tells whether the new track made it into the project. It did not when Logic quit at its
        // creation, and it did when Logic quit at the deletion that follows.
        qsizetype tracksAdded;
    } cases[] = {
        {{When::insertion, 2}, {"Compressor", "Tape Delay"}, 0},
        {{When::newTrack, 1}, {"Compressor", "Tape Delay", "Echo"}, 0},
        // The new track stays.
        {{When::deleteTrack, 1}, {"Compressor", "Tape Delay", "Echo"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.moment.when));
        // A fresh Logic for each case, since one that has quit is of no use to the next; they
        // share the fixture's clock, which simply runs on.
        SimulatedLogic quitting(project(), 4322, clock);
        int told = 0;
        quitting.setOnQuit([&] { ++told; });
        quitting.setQuitMoment(c.moment);
        const auto application = quitting.application();
        ASSERT_TRUE(quitting.insertPlugin("inspector/strip/audioFx/1", "Tape Delay"));
        // True even in the case where Logic quits at this very insertion, so the return value does
        // not say that the plug-in landed.
        ASSERT_TRUE(quitting.insertPlugin("inspector/strip/audioFx/2", "Echo"));
        const auto newTrack = quitting.node("menu/track/newSoftwareInstrumentTrack");
        // The error is not checked, here or for the deletion, because whether Logic still answers
        // by then depends on the case.
        application->performAction(*newTrack, "AXPress", {});
        clock.sleep(1s);
        quitting.runDueReactions();
        if (const auto deleteTrack = quitting.node("menu/track/deleteTrack"))
            application->performAction(*deleteTrack, "AXPress", {});
        clock.sleep(1s);
        quitting.runDueReactions();
        EXPECT_TRUE(quitting.hasQuit());
        // Told exactly once, although further actions are sent after Logic has quit in some of the
        // cases.
        EXPECT_EQ(told, 1);
        std::optional<Value> value;
        // A node obtained earlier outlives the process it came from, and reading it then gives
        // CannotComplete.
        EXPECT_EQ(application->copyAttributeValue(*newTrack, "AXTitle", value, {}), Error::CannotComplete);
        // The project can still be read after the quit, which is how the state Logic left behind
        // is compared.
        EXPECT_EQ(quitting.project().track(1)->strip.audioFx, c.audioFxLeft);
        EXPECT_EQ(quitting.project().tracks.size(), project().tracks.size() + c.tracksAdded);
    }
}

TEST_F(SimulatedLogicCaptureRunTest, AReactionSetAfterAnInsertionRunsOnceThatPluginShows) {
    QStringList seen;
    // The count is of insertions from here on: the first leaves seen empty, the second fires the
    // reaction, and the third does not fire it again.
    logic.afterInsertion(2, [&] {
        // Records the slots at the moment the reaction runs. Echo being in the text proves that it
        // runs after the plug-in is in its slot, not when it is pressed.
        seen << logic.project().track(1)->strip.audioFx.join(',');
        logic.renameTrack(1, "Basse fretless");
    });
    ASSERT_TRUE(logic.insertPlugin("inspector/strip/audioFx/1", "Tape Delay"));
    EXPECT_TRUE(seen.isEmpty());
    ASSERT_TRUE(logic.insertPlugin("inspector/strip/audioFx/2", "Echo"));
    ASSERT_TRUE(logic.insertPlugin("inspector/strip/audioFx/3", "Chorus"));
    EXPECT_EQ(seen, QStringList({"Compressor,Tape Delay,Echo"}));
    EXPECT_EQ(header(1), "Basse fretless");
}

} // namespace
