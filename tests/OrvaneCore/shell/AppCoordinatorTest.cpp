/*
 * Runs the application's coordinator with real stores and fake system services, from launch to hot
 * keys, quick panel, keypad slots and menu-bar menu. The fixture holds the plug-in scan on a gate,
 * so a test can look at the state before the scan ends, open the gate, and pump the queue until
 * the result arrives. Hot keys are pressed through a fake that can also refuse a combination.
 * Effects are read from the toasts, the journal, the recorded panel and an ordered list of events.
 * The menu tests reuse that fixture and build the menu from the same live objects.
 */
#include "OrvaneCore/shell/AppCoordinator.h"
#include "OrvaneCore/capture/CaptureTask.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/favorites/NumpadSlotsStore.h"
#include "OrvaneCore/favorites/PluginChainStore.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/quick/WheelSettings.h"
#include "OrvaneCore/services/ToastController.h"
#include "OrvaneCore/shell/AppDelegate.h"
#include "OrvaneCore/shell/MenuBarSources.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "OrvaneCore/visuals/VisualMerge.h"
#include "platform/MacKeyCodes.h"
#include "platform/MainBundle.h"
#include "platform/SharedInstance.h"
#include "platform/Worker.h"
#include "platform/fakes/FakeDistributedNotifications.h"
#include "platform/fakes/FakeHotKeys.h"
#include "tests/support/core/FakeDAWDriver.h"
#include "tests/support/core/LibraryServices.h"
#include "tests/support/core/NoScreens.h"
#include "tests/support/core/RecordingFloatingPanel.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <future>
#include <mutex>

using namespace orvane;
using namespace std::chrono_literals;

namespace {

AudioPlugin au(const QString& name) {
    // The same key serves as id and override, so a slot assigned to "au:Acme:Saturn 2" finds the
    // scanned plug-in under exactly that text.
    const QString key = "au:Acme:" + name;
    return AudioPlugin{
        .id = key, .name = name, .manufacturer = "Acme", .detectedType = PluginType::effect, .keyOverride = key};
}

// What happened, in order, seen from the notifications and the disk scan.
struct Events {
    // The scan adds its line while start() goes on, from another thread than the notifications, so
    // the list is locked.
    std::mutex mutex;
    QStringList lines;
    void add(const QString& line) {
        std::lock_guard lock(mutex);
        lines.append(line);
    }
};

class RecordingNotifications : public platform::FakeDistributedNotifications {
public:
    RecordingNotifications(Events& events, platform::ax::Accessibility& accessibility)
        : events_(events), accessibility_(accessibility) {}
    void post(const QString& name, const QString& object) override {
        // The number of prompts so far is written into the line. That is how one list can also
        // show whether the record came before or after the accessibility prompt.
        events_.add(QString("record posted, prompts %1").arg(accessibility_.trustPromptCount()));
        FakeDistributedNotifications::post(name, object);
    }

private:
    Events& events_;
    platform::ax::Accessibility& accessibility_;
};

class AppCoordinatorTest : public ::testing::Test, protected orvane::testing::LibraryServices {
protected:
    AppCoordinatorTest() {
        auto with = LibraryServices::collaborators();
        // Replaces the disk scan: it notes its start, waits for the gate, then returns two fixed
        // plug-ins.
        with.scanAudioUnits = [this] {
            events.add(QString("scan, prompts %1").arg(accessibility.trustPromptCount()));
            release.wait();
            return std::vector<AudioPlugin>{au("Pro-Q 3"), au("Saturn 2")};
        };
        library = std::make_unique<PluginLibrary>(with);
    }
    ~AppCoordinatorTest() override {
        // The gate must open before the wait: a scan still blocked on it would never end, and
        // waitForAll() would not return. Doing it here, ahead of the destruction of the members,
        // keeps the events and the gate alive for the scan.
        releaseScan();
        platform::Worker::waitForAll();
    }

    std::unique_ptr<AppCoordinator> coordinator(std::optional<QString> identifier = "org.orvane.LogicOrvane") {
        // Everything is lent by pointer, so the coordinator a test holds must go before the
        // fixture. As a local variable of the test body, it does.
        return std::make_unique<AppCoordinator>(AppCoordinator::Collaborators{
            .library = library.get(),
            .permission = &permission,
            .captureActivity = &activity,
            .numpadSlots = &numpad,
            .insertions = &journal,
            .toasts = &toasts,
            .bundleIdentifier = identifier,
            .processIdentifier = 4242,
            .launchOffer = [this](const PluginLibrary&) { offersWithPlugins.append(library->scannedPlugins().size()); },
            .hotKeys = &hotKeyManager,
            .defaults = &storeDefaults,
            .quickPanelFactory =
                [this](QuickSearchModel&, QSize) {
                    // The coordinator's side owns the panel; the fixture keeps a plain pointer to
                    // look at it. That pointer is null until the factory has run and must not be
                    // used once the coordinator is gone.
                    auto made = std::make_unique<orvane::testing::RecordingFloatingPanel>();
                    panel = made.get();
                    return made;
                },
            .quickPanel = {.defaults = &storeDefaults,
                           .screens = &screens,
                           .queue = &queue,
                           .model = {.defaults = &storeDefaults,
                                     .favorites = &favorites,
                                     .groups = &groups,
                                     .chains = &chains,
                                     .variants = &variants}}});
    }
    // The id the coordinator's start registered for the combination.
    std::optional<quint32> claimed(quint32 modifiers) const {
        // Claims also list combinations that were given back, so the id must be among those still
        // held. 49 is the key code of the space bar.
        for (const auto& claim : hotKeys.claims())
            if (claim.keyCode == 49 && claim.modifiers == modifiers && hotKeys.heldIDs().contains(claim.id))
                return claim.id;
        return std::nullopt;
    }
    void releaseScan() {
        // A promise accepts its value once and throws on a second try. The flag lets a test open
        // the gate and the destructor ask again.
        if (!released) {
            released = true;
            gate.set_value();
        }
    }

    // Comes first because the paths, the chains folder and, through the paths, the capture
    // activity are built from it.
    QTemporaryDir dir;
    platform::AppPaths paths{dir.filePath("support"), dir.filePath("Desktop"), "/", dir.path()};
    Events events;
    RecordingNotifications notifications{events, accessibility};
    family::CaptureActivity activity{notifications, clock, paths};
    std::shared_ptr<orvane::testing::FakeDAWDriver> driver = std::make_shared<orvane::testing::FakeDAWDriver>();
    Orvane::ConfigurationScope configuration{"LogicOrvane", driver};
    // The shared future must be taken from this promise, so it is declared after it. Opening the
    // gate sets the value, which frees the waiting scan.
    std::promise<void> gate;
    std::shared_future<void> release = gate.get_future().share();
    bool released = false;
    std::unique_ptr<PluginLibrary> library;
    platform::FakeHotKeys hotKeys;
    HotKeyManager hotKeyManager{hotKeys};
    NumpadSlotsStore numpad{storeDefaults, hotKeyManager, LibraryStores::journal};
    orvane::testing::NoScreens screens;
    ToastController toasts{queue, clock, screens};
    PluginChainStore chains{dir.filePath("chains"), clock, {}, prompter, queue};
    orvane::testing::RecordingFloatingPanel* panel = nullptr;
    // Installs the fixture's toasts as the shared ones, so that code calling
    // ToastController::shared() and code given the pointer write to the same model.
    platform::SharedInstance<ToastController>::Scope toastScope{toasts};
    QList<qsizetype> offersWithPlugins; // the scanned plug-ins at each launch offer
};

TEST_F(AppCoordinatorTest, StartWritesTheRecordPromptsThenScansAndReturnsBeforeTheScanEnds) {
    driver->answers.requiresAccessibility = true;
    accessibility.setTrusted(false);
    auto app = coordinator();
    int scanned = 0;
    QObject::connect(app.get(), &AppCoordinator::launchScanFinished, [&] { ++scanned; });

    app->start();
    // The gate is still closed, so reaching this line at all proves that start() does not wait for
    // the scan.
    EXPECT_TRUE(library->isScanning());
    EXPECT_TRUE(library->scannedPlugins().isEmpty());
    // Read back through the activity, after start() has returned: the record is written during the
    // call, not when the scan ends.
    const auto record = activity.read("org.orvane.LogicOrvane");
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->captureRunning);
    EXPECT_EQ(record->pid, 4242);

    releaseScan();
    // The end of the scan comes back through the queue, so it has to be run for the signal to
    // arrive.
    ASSERT_TRUE(queue.runUntil([&] { return scanned == 1; }));
    EXPECT_EQ(library->scannedPlugins().size(), 2);
    // No prompt yet when the record was posted, one when the scan began: the order is record,
    // prompt, scan.
    EXPECT_EQ(events.lines, (QStringList{"record posted, prompts 0", "scan, prompts 1"}));
    // One offer, made when the library already held both plug-ins. An offer made before the scan
    // would have added a 0.
    EXPECT_EQ(offersWithPlugins, QList<qsizetype>{2});

    // The monitor runs: the permission granted later is seen within its interval.
    accessibility.setTrusted(true);
    queue.advance(AccessibilityPermission::monitorInterval);
    EXPECT_TRUE(permission.isTrusted());
}

TEST_F(AppCoordinatorTest, ThePromptOnlyWhenTheDriverNeedsAccessibilityAndABundleWithoutIdentifierWritesNothing) {
    driver->answers.requiresAccessibility = false;
    accessibility.setTrusted(false);
    auto app = coordinator(QString());
    int scanned = 0;
    QObject::connect(app.get(), &AppCoordinator::launchScanFinished, [&] { ++scanned; });
    app->start();
    releaseScan();
    ASSERT_TRUE(queue.runUntil([&] { return scanned == 1; }));
    // Permission is missing here too, yet no prompt appears, because the driver does not ask for
    // accessibility.
    EXPECT_EQ(accessibility.trustPromptCount(), 0);
    EXPECT_TRUE(notifications.posted().isEmpty());
    EXPECT_TRUE(QDir(activity.folderURL().toLocalFile()).entryList(QDir::Files).isEmpty());
    // The missing identifier stops the record and nothing else: the scan still ran and filled the
    // library.
    EXPECT_EQ(library->scannedPlugins().size(), 2);
}

TEST_F(AppCoordinatorTest, TheDelegateStartsOnceNeverQuitsOnLastWindowAndReopensOnlyWhenNothingIsVisible) {
    auto app = coordinator();
    QStringList opened;
    app->setOpenWindowAction([&](const QString& id) { opened.append(id); });
    AppDelegate delegate(*app);
    delegate.applicationDidFinishLaunching();
    // A second launch notice must change nothing; the counts below would be 2 if it started the
    // coordinator again.
    delegate.applicationDidFinishLaunching();
    releaseScan();
    ASSERT_TRUE(queue.runUntil([&] { return !library->isScanning(); }));
    // The filter keeps the lines that contain "scan", which the line of the posted record does
    // not.
    EXPECT_EQ(events.lines.filter("scan").size(), 1);
    EXPECT_EQ(notifications.posted().size(), 1);

    EXPECT_FALSE(delegate.applicationShouldTerminateAfterLastWindowClosed());
    // The argument tells whether a window is visible. The answer is true in both cases; only with
    // false is the library window opened.
    EXPECT_TRUE(delegate.applicationShouldHandleReopen(true));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(delegate.applicationShouldHandleReopen(false));
    EXPECT_EQ(opened, QStringList{"library"});
}

// The index of the journal's first line for the insertion of `name`, or -1.
qsizetype insertionLine(const InsertionCenter& journal, const QString& name) {
    const auto& entries = journal.entries();
    // Looks for the heading that opens an insertion. It compares the start of the message, with
    // the closing quotation mark included, so a name that merely begins the same way is not taken
    // for it.
    const auto found = std::find_if(entries.cbegin(), entries.cend(), [&](const InsertionLogEntry& entry) {
        return entry.message.startsWith(QString::fromUtf8("──── Insertion de « ") + name + QString::fromUtf8(" »"));
    });
    return found == entries.cend() ? -1 : found - entries.cbegin();
}

TEST_F(AppCoordinatorTest, StartGivesTheDigitsTheirGlobalKeysWhichInsertTheSlotsPlugIn) {
    numpad.setGlobalHotKeysEnabled(true);
    numpad.assign("au:Acme:Saturn 2", "Saturn 2", 4);
    // 0x5C is the 9 of the keypad, as the list of unavailable digits confirms. The refusal is set
    // before start(), which is when the keys are registered.
    hotKeys.refusals.insert({0x5C, platform::HotKeys::controlKey}, platform::HotKeys::eventHotKeyExistsErr);
    auto app = coordinator();
    app->start();
    EXPECT_EQ(numpad.unavailableGlobalDigits(), QList<int>{9});
    ASSERT_EQ(numpad.hotKeyIDs().size(), 9);

    // Digit 3, then digit 4 before and after the scan finds its plug-in.
    hotKeys.press(numpad.hotKeyIDs()[2]);
    EXPECT_EQ(toasts.model().style(), ToastStyle::warning);
    EXPECT_EQ(toasts.model().message(), QString::fromUtf8("Pavé numérique 3 : emplacement vide"));
    // The slot is filled, but the scan is still held and the library does not know the plug-in.
    // The result is an error, not the warning of an empty slot, and the journal gets no insertion.
    hotKeys.press(numpad.hotKeyIDs()[3]);
    EXPECT_EQ(toasts.model().style(), ToastStyle::error);
    EXPECT_EQ(toasts.model().message(),
              QString::fromUtf8("Pavé numérique 4 : « Saturn 2 » est introuvable (désinstallé ?)"));
    EXPECT_EQ(insertionLine(journal, "Saturn 2"), -1);

    releaseScan();
    ASSERT_TRUE(queue.runUntil([&] { return !library->isScanning(); }));
    // The same key now succeeds without being registered again: the plug-in is looked up at each
    // press.
    hotKeys.press(numpad.hotKeyIDs()[3]);
    EXPECT_GE(insertionLine(journal, "Saturn 2"), 0);
}

TEST_F(AppCoordinatorTest, ANumpadSlotHandsItsPlugInToTheCallerBeforeTheInsertion) {
    auto app = coordinator();
    app->start();
    releaseScan();
    ASSERT_TRUE(queue.runUntil([&] { return !library->isScanning(); }));
    // The stored name is deliberately out of date. The callback must receive "Pro-Q 3", the
    // library's name for that id.
    numpad.assign("au:Acme:Pro-Q 3", "Pro-Q 3 (old name)", 0);

    QStringList seen;
    qsizetype linesAtCallback = -1;
    const auto willInsert = [&](const AudioPlugin& plugin) {
        seen.append(plugin.name);
        // The size of the journal at this moment is the index of the next line. An insertion
        // heading at or after it was written after the callback ran.
        linesAtCallback = qsizetype(journal.entries().size());
    };
    // Slot 1 is empty: the call returns false and does not run the callback, since the list below
    // holds a single name.
    EXPECT_FALSE(app->insertNumpadSlot(1, willInsert));
    EXPECT_TRUE(app->insertNumpadSlot(0, willInsert));
    EXPECT_EQ(seen, QStringList{"Pro-Q 3"});
    EXPECT_GE(insertionLine(journal, "Pro-Q 3"), linesAtCallback);
    // Switched off, the start-up registered no digit.
    EXPECT_EQ(hotKeys.claims().size(), 1);
    EXPECT_EQ(hotKeys.claims().first().keyCode, platform::MacKeyCodes::space);
}

TEST_F(AppCoordinatorTest, OptionSpaceShowsTheQuickPanelAndHidesItOnlyWhileItHasTheKeyboard) {
    auto app = coordinator();
    app->start();
    // 2048 is the Carbon mask for Option; 2560 adds 512 for Shift.
    const std::optional<quint32> id = claimed(2048);
    ASSERT_TRUE(id);
    EXPECT_TRUE(app->hotKeyAvailable());
    EXPECT_FALSE(claimed(2560)); // off unless enabled

    hotKeys.press(*id);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->visible);
    // The focus request is put on the queue when the panel is shown, so the token rises only once
    // the queue has run.
    queue.runPending();
    EXPECT_EQ(app->quickPanel()->model().focusToken(), 1);
    hotKeys.press(*id);
    EXPECT_FALSE(panel->visible);
    hotKeys.press(*id);
    // The panel is visible but another window has the keyboard. The press must then show it again
    // instead of hiding it, which makes three shows for the presses 1, 3 and 4.
    panel->keyboard = false;
    hotKeys.press(*id);
    EXPECT_TRUE(panel->visible);
    EXPECT_EQ(panel->calls.count("show"), 3);

    // Set to the wheel, the same key takes the panel away.
    storeDefaults.set(WheelSettings::optionSpaceOpensKey, "wheel");
    // The panel still lacks the keyboard, so what hides it here is the changed setting and not the
    // toggle of before. The setting is read at the press, without a restart.
    hotKeys.press(*id);
    EXPECT_FALSE(panel->visible);
}

TEST_F(AppCoordinatorTest, OptionShiftSpaceFollowsItsSettingRetriesAfterARefusalAndOpensTheOtherPopUp) {
    // Both combinations are refused, so the two availability flags can be checked separately from
    // the start.
    hotKeys.refusals.insert({49, 2048}, platform::HotKeys::eventHotKeyExistsErr);
    hotKeys.refusals.insert({49, 2560}, platform::HotKeys::eventHotKeyExistsErr);
    storeDefaults.set(WheelSettings::secondaryHotKeyEnabledKey, true);
    auto app = coordinator();
    int warnings = 0;
    QObject::connect(app.get(), &AppCoordinator::secondaryHotKeyAvailableChanged, [&] { ++warnings; });
    app->start();
    EXPECT_FALSE(app->hotKeyAvailable());
    EXPECT_FALSE(app->secondaryHotKeyAvailable());
    EXPECT_FALSE(app->secondaryHotKeyID());

    // Off clears the warning; on again tries again.
    storeDefaults.set(WheelSettings::secondaryHotKeyEnabledKey, false);
    // With the setting off there is nothing to register, so availability returns to true even
    // though the refusal is still in place.
    app->updateSecondaryHotKey();
    EXPECT_TRUE(app->secondaryHotKeyAvailable());
    hotKeys.refusals.clear();
    storeDefaults.set(WheelSettings::secondaryHotKeyEnabledKey, true);
    app->updateSecondaryHotKey();
    // The second call in a row must keep one working registration and send no further signal.
    app->updateSecondaryHotKey();
    EXPECT_TRUE(app->secondaryHotKeyAvailable());
    // One signal for the refusal at the start, one for switching off. Switching on again succeeds,
    // so the flag stays true and nothing is sent.
    EXPECT_EQ(warnings, 2);
    const std::optional<quint32> id = claimed(2560);
    ASSERT_TRUE(id);
    EXPECT_EQ(app->secondaryHotKeyID(), id);

    app->showQuickSearch();
    hotKeys.press(*id); // opens the wheel: the panel goes
    EXPECT_FALSE(panel->visible);
    // The second key opens whichever of the two the first does not. With Option-Space set to the
    // wheel, it now brings up the panel.
    storeDefaults.set(WheelSettings::optionSpaceOpensKey, "wheel");
    hotKeys.press(*id);
    EXPECT_TRUE(panel->visible);

    storeDefaults.set(WheelSettings::secondaryHotKeyEnabledKey, false);
    app->updateSecondaryHotKey();
    // Switching off both forgets the id and gives the combination back, which claimed() shows by
    // finding no held id.
    EXPECT_FALSE(app->secondaryHotKeyID());
    EXPECT_FALSE(claimed(2560));
}

TEST_F(AppCoordinatorTest, AKeypadDigitInThePanelInsertsItsSlotAndHidesThePanelUnlessTheSlotIsEmpty) {
    auto app = coordinator();
    app->start();
    releaseScan();
    ASSERT_TRUE(queue.runUntil([&] { return !library->isScanning(); }));
    numpad.assign("au:Acme:Saturn 2", "Saturn 2", 5);
    // Also makes the panel, so the fixture's pointer can be used from here on.
    app->showQuickSearch();
    // The press counts as handled although the slot is empty; the panel stays open so that another
    // digit can be tried, and the toast gives the reason.
    EXPECT_TRUE(panel->press({platform::MacKeyCodes::keypadDigit(3), 0}));
    EXPECT_TRUE(panel->visible);
    EXPECT_EQ(toasts.model().message(), QString::fromUtf8("Pavé numérique 3 : emplacement vide"));
    EXPECT_TRUE(panel->press({platform::MacKeyCodes::keypadDigit(5), 0}));
    EXPECT_FALSE(panel->visible);
    EXPECT_GE(insertionLine(journal, "Saturn 2"), 0);
}

// The menu-bar menu as the live objects make it.
class MenuBarSourcesTest : public AppCoordinatorTest {
protected:
    QStringList titles(const QList<platform::MenuItem>& items) {
        QStringList made;
        for (const platform::MenuItem& item : items)
            made << item.title;
        return made;
    }
    // The result refers into the list that was passed. With a temporary list it lasts until the
    // end of the statement, so .action() may be chained to it, but the reference must not be kept.
    const platform::MenuItem& item(const QList<platform::MenuItem>& items, const QString& title) {
        for (const platform::MenuItem& item : items)
            if (item.title == title)
                return item;
        // A missing title is reported as a failure, then the first item stands in so that a
        // reference can be returned. The list must therefore not be empty.
        ADD_FAILURE() << title.toStdString();
        return items.first();
    }

    MenuBarSources sourcesOf(AppCoordinator& app) {
        // Takes the coordinator by reference and the rest by pointer, all of which must outlive
        // the sources.
        return MenuBarSources(app, {.defaults = &storeDefaults,
                                    .permission = &permission,
                                    .warnings = &warnings,
                                    .capture = &capture,
                                    .merge = &merge,
                                    .insertions = &journal,
                                    .formats = &preference,
                                    .numpad = &numpad});
    }

    // Comes before the capture service and the merge, which both receive its address, so it is
    // built before them and destroyed after them.
    ThumbnailStore thumbnails{storeDefaults, queue};
    platform::MainBundle bundle;
    VisualCaptureService capture{{.defaults = &storeDefaults,
                                  .journal = &journal,
                                  .thumbnails = &thumbnails,
                                  .favorites = &favorites,
                                  .variants = &variants,
                                  .prompter = &prompter,
                                  .bundle = &bundle,
                                  .paths = &paths,
                                  .queue = &queue}};
    VisualMerge merge{{.defaults = &storeDefaults,
                       .thumbnails = &thumbnails,
                       .journal = &journal,
                       .prompter = &prompter,
                       .workspace = &workspace,
                       .queue = &queue,
                       .clock = &clock}};
    PluginFormatPreference preference{storeDefaults};
};

TEST_F(MenuBarSourcesTest, SettingsAreReadAtEachBuildAndTheSecondaryToggleRetriesTheHotKey) {
    auto app = coordinator();
    app->start();
    // Made once and asked for its items several times: each call to items() reads the settings
    // afresh.
    MenuBarSources sources = sourcesOf(*app);
    // Stored values of another type or unknown give the defaults.
    storeDefaults.set(WheelSettings::optionSpaceOpensKey, 7);
    QList<platform::MenuItem> items = sources.items();
    EXPECT_TRUE(item(items, "⌥ Espace ouvre").children[0].checked);
    // Nothing was stored for the content of the wheel, so its default, the second entry, is the
    // one checked.
    EXPECT_TRUE(item(items, "Contenu de la roue").children[1].checked);
    storeDefaults.set(WheelSettings::optionSpaceOpensKey, "xyz");
    EXPECT_TRUE(item(sources.items(), "⌥ Espace ouvre").children[0].checked);

    // The toggle writes first, then registers: a refusal shows at once.
    hotKeys.refusals.insert({49, 2560}, platform::HotKeys::eventHotKeyExistsErr);
    item(sources.items(), "⌥⇧ Espace ouvre l'autre mode").action();
    EXPECT_TRUE(storeDefaults.boolValue(WheelSettings::secondaryHotKeyEnabledKey));
    EXPECT_TRUE(titles(sources.items()).contains("⚠︎ ⌥⇧ Espace est déjà utilisé par une autre app"));
    // The second use of the toggle switches the setting off, and the warning goes with it although
    // the combination is still refused.
    item(sources.items(), "⌥⇧ Espace ouvre l'autre mode").action();
    EXPECT_FALSE(titles(sources.items()).contains("⚠︎ ⌥⇧ Espace est déjà utilisé par une autre app"));

    item(item(sources.items(), "Position du panneau").children, "Près du curseur").action();
    EXPECT_EQ(storeDefaults.string(QuickPanelPosition::defaultsKey), "cursor");
    // A running capture is shown and stopped from the menu.
    const CaptureTask task;
    // The state of a running capture is set by hand; no capture is started. Cancelling from the
    // menu is visible in the test's own task, so the one handed over shares its state.
    capture.setTask(task);
    capture.setRunning(true);
    const QList<platform::MenuItem> running = sources.items();
    // Checked before the action is used, since the item is taken by position and not by title.
    ASSERT_TRUE(running[3].title.startsWith("Arrêter la capture ("));
    running[3].action();
    EXPECT_TRUE(task.isCancelled());
    // Puts the service back to rest before the fixture takes it down.
    capture.setRunning(false);
    capture.setTask(std::nullopt);
}

TEST_F(MenuBarSourcesTest, TheNumpadSwitchNamesTheTakenDigitsAndTheCountFollowsTheScan) {
    numpad.setGlobalHotKeysEnabled(true);
    // The key codes of 3, 7 and 0 on the keypad, refused together with Control. The warning must
    // name these digits in one line instead of showing one line for each.
    for (const quint16 code : {0x55, 0x59, 0x52})
        hotKeys.refusals.insert({code, platform::HotKeys::controlKey}, platform::HotKeys::eventHotKeyExistsErr);
    auto app = coordinator();
    app->start();
    MenuBarSources sources = sourcesOf(*app);
    QStringList shown = titles(sources.items());
    EXPECT_TRUE(shown.contains("⚠︎ Ctrl + pavé 3, 7, 0 déjà utilisés par une autre app"));
    // The gate is still closed, so the menu counts an empty library. The same sources give 2 after
    // the scan, without being rebuilt.
    EXPECT_TRUE(shown.contains("0 plugins"));
    releaseScan();
    ASSERT_TRUE(queue.runUntil([&] { return !library->isScanning(); }));
    EXPECT_TRUE(titles(sources.items()).contains("2 plugins"));
}

} // namespace
