/*
 * Drives a floating wheel from key press to recorded plug-in insertion, with fakes for the screen,
 * pointer, hot keys and stored settings. One plug-in is put in the library and assigned to digit 0
 * of the number pad, then the coordinator is built on these stores and shows its wheel. Keys go to
 * the recording panel, and the result is read from the wheel, the panel and the driver's list of
 * inserted requests. The coordinator receives raw pointers, so the collaborators are declared
 * before it and outlive it.
 */
#include "OrvaneCore/favorites/NumpadSlotsStore.h"
#include "OrvaneCore/favorites/PluginChainStore.h"
#include "OrvaneCore/quick/WheelSettings.h"
#include "OrvaneCore/services/ToastController.h"
#include "OrvaneCore/shell/AppCoordinator.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/MacKeyCodes.h"
#include "platform/fakes/FakeHotKeys.h"
#include "platform/fakes/FakePointerState.h"
#include "tests/support/core/InsertionCenterHarness.h"
#include "tests/support/core/LibraryStores.h"
#include "tests/support/core/RecordingFloatingPanel.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::testing;

namespace {

// The wheel's number pad inserts through the coordinator, which hides the wheel first, or keeps it
// shown (with its toast) for an empty digit.
TEST(AppCoordinatorWheelTest, TheWheelsNumberPadInsertsThroughTheCoordinator) {
    InsertionCenterHarness h;
    LibraryStores stores;
    PluginLibrary library{stores.collaborators()};
    library.setScannedPlugins(
        {AudioPlugin{.id = "sat", .name = "Saturn 2", .detectedType = PluginType::effect, .keyOverride = "sat"}});
    platform::FakeHotKeys backend;
    HotKeyManager hotKeys{backend};
    NumpadSlotsStore numpad{stores.storeDefaults, hotKeys, stores.journal};
    // The key matches the keyOverride given to the scanned plug-in, which ties the slot to the
    // library entry. Digit 5 gets no assignment, so one pad has both a filled and an empty slot.
    numpad.assign("sat", "Saturn 2", 0);
    QTemporaryDir dir;
    PluginChainStore chains{dir.path(), stores.clock, {}, stores.prompter, stores.queue};
    ThumbnailStore thumbnails{stores.storeDefaults, h.queue};
    platform::FakeUserDefaults settings;
    // Set before the wheel is first shown, so that digits pressed in it address the number pad.
    settings.set(WheelSettings::wheelContentKey, QString("numpad"));
    platform::FakePointerState pointer;
    NoScreens screens;
    // Non-owning: the window factory below fills it in, so it stays null until the wheel asks for
    // its window.
    RecordingFloatingPanel* panel = nullptr;
    ToastController toasts{h.queue, h.clock, screens};
    AppCoordinator app({.library = &library,
                        .numpadSlots = &numpad,
                        .insertions = &h.center,
                        .toasts = &toasts,
                        .bundleIdentifier = QString("org.orvane.LogicOrvane"),
                        .wheel = {.model = {.defaults = &settings,
                                            .favorites = &stores.favorites,
                                            .groups = &stores.groups,
                                            .chains = &chains,
                                            .numpad = &numpad,
                                            .thumbnails = &thumbnails,
                                            .insertions = &h.center},
                                  .window =
                                      [&panel](FavoritesWheelController&) {
                                          auto recording = std::make_unique<RecordingFloatingPanel>();
                                          // The raw pointer has to be taken before the move, which
                                          // leaves the unique_ptr empty.
                                          panel = recording.get();
                                          return FavoritesWheelController::Window{std::move(recording)};
                                      },
                                  .screens = &screens,
                                  .pointer = &pointer,
                                  .queue = &h.queue,
                                  .variants = &h.variants,
                                  .reduceMotion = [] { return true; },
                                  .isOurWindowAt = [](QPoint) { return false; }}});

    app.showWheel();
    ASSERT_TRUE(app.wheel());
    ASSERT_TRUE(app.wheel()->isShown());
    EXPECT_TRUE(panel->visible);
    // An empty slot still counts as a handled key: press returns true while the wheel stays up.
    // The keypad code is used here and the plain digit code below, so both kinds of key are
    // exercised.
    EXPECT_TRUE(panel->press(KeyPress{platform::MacKeyCodes::keypadDigit(5)}));
    EXPECT_TRUE(app.wheel()->isShown());
    EXPECT_TRUE(panel->press(KeyPress{platform::MacKeyCodes::digit(0)}));
    EXPECT_FALSE(app.wheel()->isShown());
    EXPECT_FALSE(panel->visible);
    ASSERT_TRUE(h.finish());
    // The size is asserted first because the next line indexes element 0.
    ASSERT_EQ(h.driver->sessions->insertedRequests().size(), 1);
    EXPECT_EQ(h.driver->sessions->insertedRequests()[0].componentKey, "sat");
}

} // namespace
