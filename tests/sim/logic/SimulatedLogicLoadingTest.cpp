// The simulated Logic loading a pressed plug-in (at once, late, never, under a shortened name, in
// place of another), and the menus a strip offers: no Instrument slot on audio, aux and output
// strips, stereo-only effects hidden from a Mono strip, MIDI-controlled effects among the Audio FX
// of a track marked so.

#include "platform/fakes/FakeComponentRegistry.h"
#include "sim/logic/LogicOptions.h"
#include "tests/sim/logic/SimulatedLogicFixture.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace orvane;
using namespace orvane::platform;
using namespace orvane::sim::logic;
using namespace std::chrono_literals;
using orvane::sim::logic::testing::SimulatedLogicFixture;
using Kind = LogicProject::Kind;
using Input = LogicProject::Input;

namespace {

// The fields not passed keep their defaults, such as the mark for MIDI-controlled effects, which
// has to be set on the track afterwards.
LogicProject::Track track(int number, const QString& name, Kind kind, LogicProject::Strip strip = {}) {
    LogicProject::Track made;
    made.number = number;
    made.name = name;
    made.kind = kind;
    made.strip = std::move(strip);
    return made;
}

// The loading tests press a plug-in with insertPlugin(), move the virtual clock, run the due
// reactions and compare the project with the strip drawn. The menu tests further down derive from
// this class but work on a simulator of their own, built from a smaller project.
class SimulatedLogicLoadingTest : public ::testing::Test, protected SimulatedLogicFixture {
protected:
    QStringList effects() const { return logic.project().track(logic.project().selected)->strip.audioFx; }
};

TEST_F(SimulatedLogicLoadingTest, APressedPluginShowsInItsSlotAsItsLookSays) {
    const QString slot = QStringLiteral("inspector/strip/audioFx/1");
    const struct {
        const char* label;
        // No value means that the plug-in never loads, while 0 ms loads it within the insertion
        // itself.
        std::optional<platform::Clock::Duration> loadDelay;
        QString shownName;
        // Holds right after the insertion and still at 799 ms; the next list holds from 800 ms on.
        QStringList atOnce;
        QStringList later;
    } cases[] = {
        {"at once", 0ms, {}, {"Compressor", "Space Designer"}, {"Compressor", "Space Designer"}},
        {"after 800 ms", 800ms, {}, {"Compressor"}, {"Compressor", "Space Designer"}},
        {"never", std::nullopt, {}, {"Compressor"}, {"Compressor"}},
        {"shortened", 0ms, "Space Des", {"Compressor", "Space Des"}, {"Compressor", "Space Des"}},
    };
    for (const auto& c : cases) {
        // A new Logic for each case, on the fixture's clock. The clock is not reset between cases,
        // so a delay has to count from the insertion and not from the start.
        SimulatedLogic fresh(LogicProject::demo(), 4321, clock);
        fresh.setPluginLoad("Space Designer", {c.loadDelay, c.shownName});
        // True for the plug-in that never loads as well: it says that the press was taken, not
        // that anything reached the slot.
        ASSERT_TRUE(fresh.insertPlugin(slot, "Space Designer")) << c.label;
        EXPECT_EQ(fresh.project().track(1)->strip.audioFx, c.atOnce) << c.label;
        // 799 ms and then 1 ms more meet the 800 ms delay from both sides, so a reaction one
        // millisecond early or late would fail.
        clock.sleep(799ms);
        fresh.runDueReactions();
        EXPECT_EQ(fresh.project().track(1)->strip.audioFx, c.atOnce) << c.label;
        clock.sleep(1ms);
        fresh.runDueReactions();
        EXPECT_EQ(fresh.project().track(1)->strip.audioFx, c.later) << c.label;
        // The strip drawn shows what the project holds: a group for a loaded slot.
        const auto shown = fresh.node(slot);
        ASSERT_TRUE(shown) << c.label;
        // Slot 1 exists in the list only when it holds more than one effect. Otherwise the slot is
        // drawn as an empty one, which is a button.
        EXPECT_EQ(shown->value("AXRole"), platform::ax::Value(c.later.size() > 1 ? "AXGroup" : "AXButton")) << c.label;
        if (c.later.size() > 1) {
            // For the shortened case this is "Space Des": the strip shows the name that was set,
            // not the name that was pressed in the menu.
            EXPECT_EQ(shown->value("AXDescription"), platform::ax::Value(c.later[1])) << c.label;
        }
    }
}

TEST_F(SimulatedLogicLoadingTest, ALatePluginLandsOnTheTrackItWasPressedOnAndAReplacedOneIsGone) {
    logic.setPluginLoad("ChromaVerb", {500ms, {}});
    ASSERT_TRUE(logic.insertPlugin("inspector/strip/audioFx/0", "ChromaVerb"));
    // Selecting track 2 before the 500 ms are over makes the same inspector handle mean another
    // track's slot. The plug-in has to land by the track remembered from the press.
    ASSERT_EQ(logic.application()->performAction(*logic.node("track/2/radio"), "AXPress", {}),
              platform::ax::Error::Success);
    wait(500ms);
    EXPECT_EQ(logic.project().track(1)->strip.audioFx, QStringList{"ChromaVerb"}) << "replaces the Compressor";
    // Track 2 keeps its own effect, though it is the one in the inspector when the plug-in lands.
    EXPECT_EQ(logic.project().track(2)->strip.audioFx, QStringList{"Channel EQ"});
    const QStringList log = logic.log();
    // Takes the insertion and the entry right after it, so the replacement must be logged next,
    // with nothing in between.
    EXPECT_EQ(log.mid(log.indexOf("insert inspector/strip/audioFx/0 ChromaVerb"), 2),
              QStringList({"insert inspector/strip/audioFx/0 ChromaVerb", "replaced Compressor"}));

    // Track 2 is still selected here, and it is an audio track; the insertion is refused because
    // the slot does not exist.
    ASSERT_TRUE(logic.insertPlugin("inspector/strip/instrument", "Alchemy") == false)
        << "an audio track has no Instrument slot";
}

TEST(SimulatedLogicLoadingMixerTest, TheMixerShowsTheLoadedPluginOnItsTracksStripAndKeepsTheOthers) {
    VirtualClock clock;
    LogicProject project = LogicProject::demo();
    project.mixerShown = true;
    SimulatedLogic logic(project, 4321, clock);
    // Keeps the strip's node from before the insertion. Holding it also keeps its address from
    // being reused, so the comparison below can only succeed for the very same node.
    const auto other = logic.node("mixer/strip/2");
    ASSERT_TRUE(other);
    ASSERT_TRUE(logic.insertPlugin("inspector/strip/audioFx/1", "Tape Delay"));
    const auto loaded = logic.node("mixer/strip/1/audioFx/1");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->value("AXDescription"), platform::ax::Value("Tape Delay"));
    // Compares identity and not content: a change on track 1 leaves the other strips' nodes in
    // place, so elements a client already holds for them stay valid.
    EXPECT_EQ(logic.node("mixer/strip/2"), other);
    // In its place among the others.
    const auto strips = logic.node("mixer/strips")->children();
    ASSERT_GE(strips.size(), 2);
    // The strip that changed stands where it was and is not moved to the end.
    EXPECT_EQ(strips[0], logic.node("mixer/strip/1"));
    EXPECT_EQ(strips[1], other);
}

TEST_F(SimulatedLogicLoadingTest, AudioAuxAndOutputStripsHaveNoInstrumentSlot) {
    const struct {
        int number;
        bool instrumentSlot;
    } cases[] = {{1, true}, {2, false}, {6, false}, {7, false}};
    for (const auto& c : cases) {
        ASSERT_EQ(logic.application()->performAction(*logic.node(QStringLiteral("track/%1/radio").arg(c.number)),
                                                     "AXPress", {}),
                  platform::ax::Error::Success);
        EXPECT_EQ(bool(logic.node("inspector/strip/instrument")), c.instrumentSlot) << c.number;
        // Shows that the strip itself is drawn, so a missing Instrument slot comes from the kind
        // of track and not from an empty inspector.
        EXPECT_TRUE(logic.node("inspector/strip/audioFx/0")) << c.number;
    }
}

// The slot menus built with their submenus, read as the titles under each item.
class SimulatedLogicStripMenuTest : public SimulatedLogicLoadingTest {
protected:
    // Builds a simulator of its own beside the fixture's, on the same clock. Its three tracks
    // cover what decides the menus: an instrument track still without instrument, a Mono audio
    // track, and a stereo instrument track marked for MIDI-controlled effects.
    SimulatedLogicStripMenuTest() {
        LogicProject project;
        project.tracks = {
            track(1, "Inst 1", Kind::softwareInstrument),
            track(2, "Audio 1", Kind::audio, {{}, {}, {}, Input::mono}),
            track(3, "Inst 2", Kind::softwareInstrument, {{}, "Alchemy", {}, Input::stereo}),
        };
        // Index 2 is track number 3, the only one marked.
        project.tracks[2].midiControlledEffectsInAudioFx = true;
        project.selected = 1;
        mono = std::make_unique<SimulatedLogic>(project, 4321, clock);
        LogicSlotMenu::Look look;
        // Names one of Logic's own effects and one Audio Unit, since the rule has to hide both
        // kinds from a Mono strip.
        look.stereoOnly = {"Stereo Spread", "Wide Verb"};
        mono->setSlotMenuLook(look);
        FakeComponentRegistry registry;
        // The type code decides the menu: aufx is a plain effect, while aumf is an effect
        // controlled by MIDI, listed among instruments and, on a marked track, among effects too.
        registry.add(u"aufx", u"Wvrb", u"Acme", "Acme: Wide Verb");
        registry.add(u"aumf", u"Duck", u"Acme", "Acme: Ducker");
        mono->setAudioUnits(registry.entries);
        mono->setSlotSubmenus(true, 0ms);
    }
    // The inspector handles always mean the selected track, so this decides whose menus paths()
    // reads next.
    void select(int number) {
        ASSERT_EQ(mono->application()->performAction(*mono->node(QStringLiteral("track/%1/radio").arg(number)),
                                                     "AXPress", {}),
                  platform::ax::Error::Success);
    }
    // Every item's path in the slot's menu ("Imaging › Stereo Spread").
    QStringList paths(const QString& slot) {
        EXPECT_TRUE(mono->openSlotMenu(slot));
        QStringList found;
        // The titles are collected while the menu is open; the key that closes it comes after.
        walk(mono->node("slotMenu"), {}, found);
        // Escape closes it.
        mono->receiveKey(53, 0, true);
        mono->receiveKey(53, 0, false);
        return found;
    }
    // Adds an item before going into its submenus, so categories are in the result as well:
    // "Imagerie" comes first and then "Imagerie › Stereo Spread". An item without children ends
    // the recursion.
    void walk(const std::shared_ptr<platform::ax::Node>& menu, const QString& prefix, QStringList& found) {
        for (const auto& item : menu->children()) {
            const QString path = prefix + item->value("AXTitle")->asString().value_or("");
            found << path;
            for (const auto& submenu : item->children())
                walk(submenu, path + QStringLiteral(" › "), found);
        }
    }

    // A pointer because the project has to be filled in the constructor's body before the
    // simulator can be built from it.
    std::unique_ptr<SimulatedLogic> mono;
};

TEST_F(SimulatedLogicStripMenuTest, AMonoStripHidesTheStereoOnlyEffectsUntilItIsStereo) {
    const QString spread = QStringLiteral("Imagerie › Stereo Spread");
    const QString wide = QStringLiteral("Audio Units › Acme › Wide Verb");
    EXPECT_FALSE(paths("inspector/strip/audioFx/0").contains(spread)) << "an instrument track without instrument";
    EXPECT_FALSE(paths("inspector/strip/audioFx/0").contains(wide));
    // An effect of the same category that is not stereo-only does show, so the two absences above
    // are not due to a menu read badly.
    EXPECT_TRUE(paths("inspector/strip/audioFx/0").contains("Imagerie › Direction Mixer"));

    // The change of format comes from the instrument alone; nothing sets the track's input here.
    ASSERT_TRUE(mono->insertPlugin("inspector/strip/instrument", "Alchemy"));
    EXPECT_TRUE(paths("inspector/strip/audioFx/0").contains(spread)) << "its instrument makes it stereo";
    EXPECT_TRUE(paths("inspector/strip/audioFx/0").contains(wide));

    select(2);
    EXPECT_FALSE(paths("inspector/strip/audioFx/0").contains(spread)) << "a Mono audio track";
    // The audio track has no instrument to make it stereo, so its format button is pressed
    // instead.
    ASSERT_EQ(mono->application()->performAction(*mono->node("inspector/strip/format"), "AXPress", {}),
              platform::ax::Error::Success);
    // The change of format needs this time and the due reactions before the menu is opened again;
    // read at once, it could still be the Mono menu.
    clock.sleep(100ms);
    mono->runDueReactions();
    EXPECT_TRUE(paths("inspector/strip/audioFx/0").contains(spread)) << "switched to Stéréo";
}

TEST_F(SimulatedLogicStripMenuTest, MIDIControlledEffectsShowInTheInstrumentMenuAndTheAudioFXOfAMarkedTrack) {
    const QString asInstrument = QStringLiteral("Effets MIDI AU contrôlés › Acme › Ducker");
    const QString asEffect = QStringLiteral("Audio Units › Acme › Ducker");
    EXPECT_TRUE(paths("inspector/strip/instrument").contains(asInstrument));
    // The mark governs only the Audio FX menu: the same unmarked track offers Ducker as an
    // instrument just above.
    EXPECT_FALSE(paths("inspector/strip/audioFx/0").contains(asEffect)) << "an unmarked track";
    select(3);
    EXPECT_TRUE(paths("inspector/strip/instrument").contains(asInstrument));
    const QStringList effects = paths("inspector/strip/audioFx/0");
    EXPECT_TRUE(effects.contains(asEffect));
    // Wide Verb is stereo-only and shows because track 3 was built stereo. Both effects share one
    // Acme submenu.
    EXPECT_TRUE(effects.contains("Audio Units › Acme › Wide Verb")) << "beside the effects of its maker";
}

TEST(SimulatedLogicLoadingFileTest, TheProjectFileAndTheOptionsCarryTheLoadingAndTheStrips) {
    LogicProject project = LogicProject::demo();
    project.tracks[0].midiControlledEffectsInAudioFx = true;
    QString error;
    // Written out and read back, the project must equal the original, the mark included; if
    // reading fails, the parser's message is printed.
    EXPECT_EQ(LogicProject::fromJson(project.toJson(), &error), project) << error.toStdString();
    EXPECT_FALSE(LogicProject::fromJson(R"({"tracks": [{"number": 1, "midiControlledEffects": "yes"}]})", &error));
    // The text "yes" is not taken for true. The message gives the place by list index and by the
    // key in the file, which is shorter than the field's name in the code.
    EXPECT_EQ(error, "tracks[0].midiControlledEffects: expected true or false");

    const auto options =
        LogicOptions::parse({"--plugin-load", "Space Designer=never", "--plugin-load",
                             "Vintage Electric Piano=delay:700,shown:Vintage EP", "--new-track-returns", "2"},
                            {}, "fr_FR", &error);
    ASSERT_TRUE(options) << error.toStdString();
    EXPECT_EQ(options->loads.value("Space Designer").delay, std::nullopt);
    EXPECT_EQ(options->loads.value("Vintage Electric Piano"), (SimulatedLogic::PluginLoad{700ms, "Vintage EP"}));
    EXPECT_EQ(options->newTrackReturns, 2);
    // Three ways to be refused: a delay that is no number, a shown name left empty, and no plug-in
    // before the equals sign.
    for (const char* bad : {"X=delay:soon", "X=shown:", "=never"})
        EXPECT_FALSE(LogicOptions::parse({"--plugin-load", bad}, {}, "fr_FR", &error)) << bad;
    EXPECT_FALSE(LogicOptions::parse({"--new-track-returns", "many"}, {}, "fr_FR", &error));
}

} // namespace
