/*
 * Checks that the menu toggle for always creating a new track and the alert that offers the same
 * choice share one stored setting. The alert turns it on, the toggle's action flips it, and each
 * side is seen through the same user defaults.
 */
#include "LogicOrvane/driver/LogicNewTrackCommands.h"
#include "LogicOrvane/driver/LogicAlerts.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace orvane::logic;
using orvane::platform::AlertResponse;
using orvane::platform::FakeUserDefaults;
using orvane::platform::MenuItem;
using orvane::platform::ScriptedPrompter;

namespace {

TEST(LogicNewTrackCommands, TheToggleFollowsTheSettingThatTheNewTrackAlertSets) {
    FakeUserDefaults defaults;
    // The items are built anew on each call, so the check mark shows the setting as it is at that
    // moment.
    const auto toggle = [&] {
        const QList<MenuItem> items = LogicNewTrackCommands::items(defaults);
        EXPECT_EQ(items.size(), 1);
        EXPECT_EQ(items[0].kind, MenuItem::Kind::toggle);
        EXPECT_EQ(items[0].title,
                  "Instrument sur une pile, une piste audio, aux ou de sortie : toujours créer une nouvelle piste");
        return items[0];
    };
    EXPECT_FALSE(toggle().checked) << "off on a first launch";

    ScriptedPrompter prompter;
    // The scripted answer both accepts the new track and turns the setting on.
    prompter.alertAnswers.push_back(AlertResponse{0, true, {}});
    EXPECT_TRUE(LogicAlerts(prompter, defaults).confirmNewInstrumentTrack("Batterie", "est une pile", "Alchemy"));
    const MenuItem on = toggle();
    EXPECT_TRUE(on.checked);
    on.action();
    // Switching off stores an explicit false.
    EXPECT_EQ(defaults.object(LogicAlerts::alwaysCreateSetting()), QVariant(false));
    EXPECT_FALSE(toggle().checked);
    toggle().action();
    EXPECT_TRUE(toggle().checked);
}

} // namespace
