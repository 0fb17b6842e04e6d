// The batch capture's cases of the simulated Logic as the Logic driver meets them, in process on
// a virtual clock: a plug-in this Logic lacks is in none of its menus, a surround Audio Unit is
// absent from a stereo track's menu while a Mono → Stéréo one is offered on a mono track, a stuck
// MIDI FX outlasts the undos, and Drum Machine Designer's stack comes back in one undo or not.

#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "platform/fakes/FakeComponentRegistry.h"
#include "tests/LogicOrvane/driver/LogicSelectionFixture.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::logic;
using orvane::logic::testing::LogicSelectionFixture;
using orvane::sim::logic::LogicProject;
using Case = InsertionError::Case;

namespace {

class LogicCaptureCasesOnDriverTest : public ::testing::Test, protected LogicSelectionFixture {
protected:
    static InsertionRequest native(const QString& name, PluginType type) {
        InsertionRequest request(name, "Apple", type, "aufx:logi:appl");
        request.isNative = true;
        return request;
    }
    static InsertionRequest acme(const QString& name) {
        return InsertionRequest(name, "Acme", PluginType::effect, "aufx:Wide:Acme");
    }
    // The case thrown; none when inserted.
    std::optional<Case> failure(const InsertionRequest& request) {
        try {
            driver->insert(request);
            return std::nullopt;
        } catch (const InsertionError& error) {
            return error.kind();
        }
    }
    QStringList audioFx(int number) const { return logic->project().track(number)->strip.audioFx; }
};

TEST_F(LogicCaptureCasesOnDriverTest, WhatTheMenusLackIsFoundNowhereAndChannelVariantsFollowTheTrack) {
    platform::FakeComponentRegistry registry;
    registry.add(u"aufx", u"Wms1", u"Acme", "Acme: Wide (m->s)");
    registry.add(u"aufx", u"Wsu1", u"Acme", "Acme: Wide (6->6)");
    registry.add(u"aufx", u"Wst1", u"Acme", "Acme: Wide (s)");
    sim::logic::LogicSlotMenu::Look look;
    look.absent = {"Compressor"};
    look.legacyMenu = true;
    for (const auto input : {LogicProject::Input::stereo, LogicProject::Input::mono}) {
        const bool mono = input == LogicProject::Input::mono;
        SCOPED_TRACE(mono ? "mono" : "stereo");
        // Basse, as a capture's test track is once given its utility in Mono or Stéréo.
        LogicProject project = LogicProject::demo();
        project.tracks[0].strip = {{}, "Instrument externe", {}, input};
        startWith(project);
        logic->setSlotMenuLook(look);
        logic->setAudioUnits(registry.entries);
        EXPECT_EQ(failure(acme("Wide (m->s)")), mono ? std::nullopt : std::optional(Case::auPluginNotInMenu));
        EXPECT_EQ(failure(acme("Wide (6->6)")), Case::auPluginNotInMenu);
        EXPECT_EQ(audioFx(1), mono ? QStringList({"Wide (m->s)"}) : QStringList());
        EXPECT_EQ(failure(native("Compressor", PluginType::effect)), Case::notInLogicMenus);
    }
}

TEST_F(LogicCaptureCasesOnDriverTest, AStuckMIDIFXOutlastsTheUndosWhileAnotherIsTakenBack) {
    for (const bool stuck : {false, true}) {
        SCOPED_TRACE(stuck);
        startWith(LogicProject::demo());
        logic->setUndoStuck("Arpeggiator", stuck);
        ASSERT_EQ(failure(native("Arpeggiator", PluginType::midiProcessor)), std::nullopt);
        EXPECT_EQ(driver->undoUntilMIDIFXCount(2, "retiré", "resté", 0), !stuck);
        EXPECT_EQ(logic->project().track(1)->strip.midiFx.size(), stuck ? 1 : 0);
    }
}

TEST_F(LogicCaptureCasesOnDriverTest, DrumMachineDesignersStackComesBackInOneUndoUnlessSetNot) {
    for (const bool undone : {true, false}) {
        SCOPED_TRACE(undone);
        startWith(LogicProject::demo());
        logic->setStackUndone(undone);
        ASSERT_EQ(failure(native("Drum Machine Designer", PluginType::instrument)), std::nullopt);
        ASSERT_EQ(logic->project().track(1)->kind, LogicProject::Kind::stack);
        EXPECT_EQ(driver->undoUntilInstrumentSlot(3, "rétablie", "non rétablie"), undone);
        EXPECT_EQ(logic->project().track(1)->kind,
                  undone ? LogicProject::Kind::softwareInstrument : LogicProject::Kind::stack);
    }
}

} // namespace
