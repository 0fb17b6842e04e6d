/*
 * Checks the state a capture service keeps: settings and marks read from the defaults, crash
 * recovery, results and progress, and the activity record it publishes. Each test seeds the
 * defaults first and then asks the fixture for the service, because construction already reads the
 * stored marks and handles an interrupted capture. Effects are then observed from outside, through
 * the number of writes to the defaults, the journal, the toasts and the posted notifications. No
 * runner is supplied, so state is driven through setters and no batch is started.
 */
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "family/CaptureActivity.h"
#include "platform/fakes/FakeDistributedNotifications.h"
#include "tests/support/core/InsertionCenterHarness.h"
#include "tests/support/core/PluginFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvane {
namespace {

using testing::InsertionCenterHarness;
using testing::PluginFixture;
using Service = VisualCaptureService;

class CaptureServiceStateTest : public ::testing::Test {
protected:
    CaptureServiceStateTest() {
        h.driver->answers.displayName = QStringLiteral("Logic Pro");
        h.driver->answers.shortName = QStringLiteral("Logic");
        bundle.bundle.info.insert(QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.LogicOrvane"));
    }

    // Built on first call and reused afterwards, so anything stored in the defaults before that
    // call is seen by the constructor. Values that must be present at construction have to be set
    // earlier in the test.
    Service& service() {
        if (!service_)
            service_ = std::make_unique<Service>(Service::Collaborators{.defaults = &h.defaults,
                                                                        .journal = &h.center,
                                                                        .activity = &activity,
                                                                        .prompter = &h.prompter,
                                                                        .bundle = &bundle,
                                                                        .paths = &paths,
                                                                        .processIdentifier = 4242});
        return *service_;
    }

    InsertionCenterHarness h;
    QTemporaryDir folder;
    // Set before the activity record copies its folder.
    platform::AppPaths paths{folder.path(), folder.filePath("Desktop"), folder.filePath("root"), folder.path()};
    platform::MainBundle bundle;
    platform::FakeDistributedNotifications notifications;
    family::CaptureActivity activity{notifications, h.clock, paths};
    // Declared last so it is destroyed before the harness, bundle and activity it points to.
    std::unique_ptr<Service> service_;
};

TEST_F(CaptureServiceStateTest, StoredSettingsAreReadByKindWithDefaultsOtherwise) {
    // The stored type decides, not whether the value could be converted: the integer 4 is read as
    // 4.0, while the text "4" falls back to 2.0.
    const struct {
        const char* what;
        QVariant stored;
        double settle;
    } cases[] = {
        {"absent", QVariant(), 2.0},
        {"integer", QVariant(qlonglong(4)), 4.0},
        {"real", QVariant(2.5), 2.5},
        {"text", QVariant(QStringLiteral("4")), 2.0},
    };
    for (const auto& c : cases) {
        h.defaults.set(Service::settleDelayKey, c.stored);
        // A new service for each case, so no value read in an earlier one can carry over.
        Service fresh({.defaults = &h.defaults, .journal = &h.center, .activity = &activity, .bundle = &bundle});
        EXPECT_EQ(fresh.settleDelay(), c.settle) << c.what;
        EXPECT_EQ(fresh.dawSettleDelay(), 3.0) << c.what;
    }

    // The repeated "b" collapses, since keys are held as a set.
    h.defaults.set(Service::failedKeysKey, QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")});
    // A lone string is not taken as a list of one, so the crashed keys come out empty.
    h.defaults.set(Service::crashedKeysKey, QStringLiteral("a"));
    Service& s = service();
    EXPECT_EQ(s.failedKeys(), (QSet<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(s.crashedKeys().isEmpty());
    EXPECT_TRUE(s.dawFallbackKeys().isEmpty());
    EXPECT_EQ(s.scope(), Service::Scope::missing);
    EXPECT_FALSE(s.includeExisting());
    EXPECT_TRUE(s.skipPreviousFailures());
    EXPECT_EQ(Service::scopeFromRawValue(QStringLiteral("favorites")), Service::Scope::favorites);
    // An unknown raw value gives no scope at all instead of a default, leaving the choice to the
    // caller.
    EXPECT_EQ(Service::scopeFromRawValue(QStringLiteral("all")), std::nullopt);
}

TEST_F(CaptureServiceStateTest, DelaysAreWrittenOnEveryAssignmentButNotifyOnChange) {
    Service& s = service();
    int notified = 0;
    QObject::connect(&s, &Service::settleDelayChanged, [&] { ++notified; });
    // Compared against a baseline, so writes made during construction do not count.
    const int before = h.defaults.writes();
    s.setSettleDelay(2.5);
    // The same value again is written a second time but gives no signal: two writes, one
    // notification.
    s.setSettleDelay(2.5);
    EXPECT_EQ(h.defaults.writes() - before, 2);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(h.defaults.doubleValue(Service::settleDelayKey), 2.5);
}

TEST_F(CaptureServiceStateTest, ACrashDuringACaptureMarksItsPluginOnce) {
    // The in-flight key is what a capture leaves behind when the app dies during it. It must be
    // stored before the service is built, because construction consumes it.
    h.defaults.set(Service::inFlightKey, QStringLiteral("K"));
    h.defaults.set(Service::crashedKeysKey, QStringList{QStringLiteral("Z")});
    Service& s = service();

    EXPECT_FALSE(h.defaults.contains(Service::inFlightKey));
    EXPECT_TRUE(s.crashedKeys().contains(QStringLiteral("K")));
    // Only the interrupted plugin joins the fallback marks. The older crash "Z" stays in its own
    // list and is not copied over.
    EXPECT_EQ(s.dawFallbackKeys(), QSet<QString>{QStringLiteral("K")});
    // The list is stored sorted, so "K" comes before "Z" although "Z" was there first.
    EXPECT_EQ(h.defaults.stringArray(Service::crashedKeysKey), (QStringList{QStringLiteral("K"), QStringLiteral("Z")}));
    EXPECT_EQ(h.defaults.stringArray(Service::dawFallbackKeysKey), QStringList{QStringLiteral("K")});
    ASSERT_EQ(h.center.entries().size(), 1u);
    EXPECT_EQ(h.center.entries().front().level, LogLevel::error);
    EXPECT_EQ(
        h.center.entries().front().message,
        QStringLiteral("L'app a planté pendant la capture hors Logic du plugin « K » : il est marqué « à capturer "
                       "via Logic Pro » et ne sera plus instancié par la capture groupée (« Capturer via Logic "
                       "Pro » dans la feuille de capture ou le menu Visuel)."));
    EXPECT_EQ(h.toasts, (QList<InsertionCenterHarness::Toast>{
                            {ToastStyle::warning,
                             QStringLiteral("Plantage pendant la capture de « K » : plugin marqué « à capturer via "
                                            "Logic Pro ».")}}));

    const int writes = h.defaults.writes();
    // The key is already gone, so a second recovery writes nothing and adds no journal line.
    s.recoverInterruptedCapture();
    EXPECT_EQ(h.defaults.writes(), writes);
    EXPECT_EQ(h.center.entries().size(), 1u);
}

TEST_F(CaptureServiceStateTest, ResultsKeepTheLastTwoHundredAndToastTheProgress) {
    Service& s = service();
    s.setTotal(10);
    s.setProcessed(3);
    // Even numbers succeed and odd ones fail. With 201 results and a limit of 200, the oldest, P0,
    // is dropped.
    for (int i = 0; i < 201; ++i)
        s.appendResult(QStringLiteral("P%1").arg(i), i % 2 == 0, QStringLiteral("M"));
    ASSERT_EQ(s.results().size(), 200);
    EXPECT_EQ(s.results().front().name, QStringLiteral("P1"));
    EXPECT_EQ(s.results().back().name, QStringLiteral("P200"));
    // The 3/10 comes from the processed and total counters set above, not from the number of
    // results appended.
    EXPECT_EQ(h.toasts.back(),
              (InsertionCenterHarness::Toast{ToastStyle::success, QStringLiteral("Visuels 3/10 — P200 : M")}));
    // The toast before the last belongs to P199, an odd number and so a failure.
    EXPECT_EQ(h.toasts.at(h.toasts.size() - 2).style, ToastStyle::error);

    s.setMode(Service::Mode::daw);
    s.setTotal(7);
    s.setProcessed(2);
    EXPECT_EQ(s.progressText(), QStringLiteral("Capture Logic Pro : 2 / 7"));
    // A total of zero gives a progress of 0.0 even with two processed, so the ratio is never taken
    // with a zero divisor.
    s.setTotal(0);
    EXPECT_EQ(s.progress(), 0.0);
}

TEST_F(CaptureServiceStateTest, OnlyARealChangeOfRunningWritesTheActivityRecord) {
    Service& s = service();
    s.setRunning(true);
    // Repeating the same state posts nothing, so the count stays at one until running really
    // changes.
    s.setRunning(true);
    EXPECT_EQ(notifications.posted().size(), 1);
    // The record is filed under the bundle identifier set in the fixture, which is why that entry
    // must exist before the service publishes.
    const auto record = activity.read(QStringLiteral("com.example.LogicOrvane"));
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->captureRunning);
    EXPECT_EQ(record->label, QStringLiteral("capture hors processus"));
    EXPECT_EQ(record->pid, 4242);

    s.setRunning(false);
    EXPECT_EQ(notifications.posted().size(), 2);
    EXPECT_FALSE(activity.read(QStringLiteral("com.example.LogicOrvane"))->captureRunning);
    // The label goes with the running state: the record remains after the capture ends, but
    // without a label.
    EXPECT_EQ(activity.read(QStringLiteral("com.example.LogicOrvane"))->label, std::nullopt);
}

TEST_F(CaptureServiceStateTest, DAWMarksFollowTheFormatTheOverrideAndNativeDevices) {
    Service& s = service();
    AudioPlugin native = PluginFixture::au("Channel EQ", "Apple");
    native.isNativeDAWPlugin = true;
    const AudioPlugin vst = PluginFixture::vst3("Glow", "Acme");
    AudioPlugin overridden = vst;
    // With a visual key of its own, the same VST3 no longer counts as marked, so the format rule
    // yields to the override.
    overridden.visualKeyOverride = QStringLiteral("au-glow");
    const AudioPlugin au = PluginFixture::au("Glow", "Acme");

    const int before = h.defaults.writes();
    s.markForDAWCapture(native);
    // Marking a native device is ignored and leaves the defaults untouched.
    EXPECT_EQ(h.defaults.writes(), before);
    const struct {
        const char* what;
        AudioPlugin plugin;
        bool marked;
    } cases[] = {{"native", native, false}, {"vst", vst, true}, {"override", overridden, false}, {"au", au, false}};
    for (const auto& c : cases)
        EXPECT_EQ(s.isMarkedForDAWCapture(c.plugin), c.marked) << c.what;

    s.markForDAWCapture(au);
    EXPECT_TRUE(s.isMarkedForDAWCapture(au));
    const int marked = h.defaults.writes();
    s.markForDAWCapture(au);
    // The VST3 is marked by its format and has no stored key, so there is nothing to clear and no
    // write, just as for the repeated mark above.
    s.clearMarks(vst);
    EXPECT_EQ(h.defaults.writes(), marked);

    s.clearMarks(au);
    EXPECT_FALSE(s.isMarkedForDAWCapture(au));
    EXPECT_TRUE(h.defaults.stringArray(Service::dawFallbackKeysKey).isEmpty());
}

TEST_F(CaptureServiceStateTest, ClearingTheDAWMarksKeepsTheFailures) {
    h.defaults.set(Service::failedKeysKey, QStringList{QStringLiteral("F")});
    // Building the service turns this key into both a crash mark and a fallback mark, so the
    // clearing below has two sets to empty.
    h.defaults.set(Service::inFlightKey, QStringLiteral("K"));
    Service& s = service();
    s.clearDAWMarks();
    EXPECT_TRUE(s.dawFallbackKeys().isEmpty());
    EXPECT_TRUE(s.crashedKeys().isEmpty());
    EXPECT_TRUE(h.defaults.stringArray(Service::crashedKeysKey).isEmpty());
    EXPECT_EQ(s.failedKeys(), QSet<QString>{QStringLiteral("F")});
    EXPECT_EQ(h.center.entries().back().message,
              QStringLiteral("Marquage « à capturer via Logic Pro » retiré : les plugins tiers seront de nouveau "
                             "instanciés hors Logic."));

    const auto entries = h.center.entries().size();
    // Clearing failures empties the stored list without a journal line, unlike clearing the DAW
    // marks.
    s.clearFailedMarks();
    EXPECT_TRUE(h.defaults.stringArray(Service::failedKeysKey).isEmpty());
    EXPECT_EQ(h.center.entries().size(), entries);
}

} // namespace
} // namespace orvane
