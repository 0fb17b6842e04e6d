/*
 * Drives the demo capture against fakes, without a real DAW. A pick function receives the sheet
 * built from the library and returns a batch, the fake DAW capture records that batch and begins a
 * run in the shared service, and the tests then advance the run by hand through that same service.
 * The order matters: a run must have begun before items are named and counted, and ending it is
 * what fires the end callback. Separate tests cover how a batch is split, which maker and type are
 * shown, and which prompts are answered without the user.
 */
#include "OrvaneCore/shell/ui/DemoCapture.h"
#include "OrvaneCore/shell/ui/DemoCapturePrompter.h"

#include "tests/OrvaneCore/capture/CaptureSheetServices.h"
#include "tests/support/core/PluginFixture.h"

#include <gtest/gtest.h>

using namespace orvane;
using orvane::testing::PluginFixture;

namespace {

// Id and name are the same, so each device in a test needs its own name. The native flag is set
// because the tests expect these among a batch's natives, and the VST3 plugins among its others.
AudioPlugin device(const QString& name, PluginType type = PluginType::instrument) {
    return AudioPlugin{
        .id = name, .name = name, .manufacturer = "Ableton", .detectedType = type, .isNativeDAWPlugin = true};
}

QStringList names(const QList<AudioPlugin>& plugins) {
    QStringList all;
    for (const AudioPlugin& plugin : plugins)
        all << plugin.name;
    return all;
}

// A capture through the DAW whose request starts a run in the service, as the editions' do, or
// refuses it when `refuses` is set.
class StartingCapture : public orvane::testing::FakeDAWVisualCapture {
public:
    explicit StartingCapture(VisualCaptureService& service) : service_(service) {}

    // The base class is called first so that a refused request is still recorded; the refusal case
    // relies on finding one entry. The run begins inside this call, so the service is already
    // running when the request returns.
    void logBatchRequest(const QList<AudioPlugin>& natives, const QList<AudioPlugin>& others, bool onlyMissing,
                         const std::optional<QString>& hiddenNote) override {
        FakeDAWVisualCapture::logBatchRequest(natives, others, onlyMissing, hiddenNote);
        if (refuses)
            service_.report(QStringLiteral("Une insertion est en cours."), LogLevel::warning);
        else
            service_.beginDAWRun(int(natives.size() + others.size()));
    }

    // Read at the moment of the request, so it must be set before the run is asked for.
    bool refuses = false;

private:
    VisualCaptureService& service_;
};

// The service and driver come from the CaptureSheetServices base, which is built before the
// members below, so those can already refer to them.
class DemoCaptureTest : public ::testing::Test, protected orvane::testing::CaptureSheetServices {
protected:
    // Five plugins are scanned but Verb is hidden, which leaves Analog, Drift, Reverb and Pad to
    // capture and gives the sheet something to mention in its hidden note.
    DemoCaptureTest() {
        driver->answers.visualCapture = starting;
        library.setScannedPlugins({device("Analog"), device("Drift"), device("Reverb", PluginType::effect), pad, verb});
        hidden.setPlugin(true, verb);
    }

    void run(const DemoCapture::Pick& pick) {
        capture.run({library, thumbnails, service, *driver}, pick, [this] { ++ended; });
    }

    // The run's next item, as the editions report it.
    void begin(const QString& name) { service.setCurrentName(name); }
    // Called after begin() for the same item; it counts the item but does not end the run, which
    // takes endRun() on the service.
    void finish() { service.addCounts(1, 0, 1); }

    std::shared_ptr<StartingCapture> starting = std::make_shared<StartingCapture>(service);
    const AudioPlugin pad = PluginFixture::vst3("Pad", "Aurora").type(PluginType::instrument);
    const AudioPlugin verb = PluginFixture::vst3("Verb", "Aurora");
    DemoCapture capture;
    int ended = 0;
    int lastItems = 0;
    // Must stay below `capture`, whose address it uses during initialisation. Only that capture is
    // counted, not the local ones some tests create.
    QMetaObject::Connection lastItem =
        QObject::connect(&capture, &DemoCapture::lastItemStarted, [this] { ++lastItems; });
};

} // namespace

// With Analog, Bass, Drift, Pad on the sheet, a count of 3 takes the first three and splits them
// into natives Analog, Drift and others Bass. A count of 8 exceeds the four items and yields them
// all, and 0 yields an empty batch.
TEST(DemoCaptureBatchTest, TheLeadingItemsKeepTheSheetsOrderSplitAsTheButtonHandsThem) {
    CaptureSheetContent sheet;
    sheet.dawSelection = {device("Analog"), PluginFixture::vst3("Bass", "Aurora"), device("Drift"),
                          PluginFixture::vst3("Pad", "Aurora")};
    const struct {
        qsizetype count;
        QStringList natives;
        QStringList others;
    } cases[] = {
        {8, {"Analog", "Drift"}, {"Bass", "Pad"}},
        {3, {"Analog", "Drift"}, {"Bass"}},
        {1, {"Analog"}, {}},
        {0, {}, {}},
    };
    for (const auto& c : cases) {
        const DemoCapture::Batch batch = DemoCapture::leadingItems(sheet, c.count);
        EXPECT_EQ(names(batch.natives), c.natives) << c.count;
        EXPECT_EQ(names(batch.others), c.others) << c.count;
    }
}

TEST_F(DemoCaptureTest, TheBatchIsAskedFromTheWholeLibrarysSheetAndEndsWithTheRun) {
    // Stays empty if the pick is never called, which the assertion below checks before the sheet
    // is read.
    std::optional<CaptureSheetContent> seen;
    run([&](const CaptureSheetContent& sheet) {
        seen = sheet;
        return DemoCapture::leadingItems(sheet, 4);
    });

    // The sheet's DAW lists, its hidden note, and the request as its button makes it.
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->scope, CaptureSheetContent::Scope::library);
    ASSERT_EQ(starting->batchRequests.size(), 1);
    const auto& request = starting->batchRequests.front();
    EXPECT_EQ(names(request.natives), QStringList({"Analog", "Drift", "Reverb"}));
    EXPECT_EQ(names(request.thirdParty), QStringList{"Pad"});
    EXPECT_FALSE(request.onlyMissing);
    EXPECT_EQ(request.hiddenNote, seen->dawHiddenNote);
    // The comparison above would also hold with both notes absent, so this makes sure the hidden
    // Verb really produced one.
    ASSERT_TRUE(request.hiddenNote);

    // The last item's start is told once; the end only when the run has ended.
    begin("Analog");
    finish();
    begin("Drift");
    finish();
    begin("Reverb");
    finish();
    // Three of the four items are done, yet the signal must wait for the fourth to start, not for
    // the third to finish.
    EXPECT_EQ(lastItems, 0);
    begin("Pad");
    EXPECT_EQ(lastItems, 1);
    finish();
    // Every item is counted by now, but the callback still waits for the service to end the run.
    EXPECT_EQ(ended, 0);
    service.endRun(QStringLiteral("Terminé : 4 capturés, 0 échec."));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(lastItems, 1);

    // Nothing is asked twice, and a later run is not this one.
    run([](const CaptureSheetContent& sheet) { return DemoCapture::leadingItems(sheet, 8); });
    // The same capture object has already made its request, so the second call sends nothing and
    // goes straight to its callback, taking `ended` from 1 to 2.
    EXPECT_EQ(starting->batchRequests.size(), 1);
    EXPECT_EQ(ended, 2);
    // This run is begun directly on the service, so its end must leave the count at 2.
    service.beginDAWRun(1);
    service.endRun(QStringLiteral("Terminé : 1 capturé, 0 échec."));
    EXPECT_EQ(ended, 2);
}

// Each case must call back exactly once before run() returns, with no run left in the service.
// Only the refused case gets as far as making a request.
TEST_F(DemoCaptureTest, NothingAskedOrARefusedRunEndsAtOnce) {
    const DemoCapture::Pick leading = [](const CaptureSheetContent& sheet) {
        return DemoCapture::leadingItems(sheet, 8);
    };
    const struct {
        const char* why;
        bool hasCapture;
        DemoCapture::Pick pick;
        size_t requests;
    } cases[] = {
        {"no capture through the DAW", false, leading, 0},
        {"no demo batch", true, {}, 0},
        {"the edition picks nothing", true, [](const CaptureSheetContent&) { return std::nullopt; }, 0},
        {"an empty batch", true, [](const CaptureSheetContent&) { return std::optional(DemoCapture::Batch{}); }, 0},
        {"the run refused", true, leading, 1},
    };
    for (const auto& c : cases) {
        // A new fake per case starts the request count at zero. It refuses in every case, so a
        // request made by mistake shows up in the count without leaving a run behind for the next
        // case.
        auto refusing = std::make_shared<StartingCapture>(service);
        refusing->refuses = true;
        driver->answers.visualCapture = c.hasCapture ? refusing : nullptr;
        DemoCapture fresh;
        int freshEnded = 0;
        fresh.run({library, thumbnails, service, *driver}, c.pick, [&] { ++freshEnded; });
        EXPECT_EQ(freshEnded, 1) << c.why;
        EXPECT_EQ(refusing->batchRequests.size(), c.requests) << c.why;
        EXPECT_FALSE(service.isRunning()) << c.why;
    }
}

TEST_F(DemoCaptureTest, TheLibraryShowsTheMakerOfMostItemsAndTheirTypeWhenShared) {
    EXPECT_EQ(capture.shownScope(), DemoCapture::Scope{});
    // Ignores the sheet and hands over the given batch, so the scope depends on that batch alone.
    // The run is ended before returning so that the next call finds the service idle, which also
    // means the scope is read after the end and must outlast it.
    const auto scopeOf = [this](const DemoCapture::Batch& batch) {
        auto starting = std::make_shared<StartingCapture>(service);
        driver->answers.visualCapture = starting;
        DemoCapture fresh;
        fresh.run(
            {library, thumbnails, service, *driver},
            [&batch](const CaptureSheetContent&) { return std::optional(batch); }, [] {});
        service.endRun(QStringLiteral("Terminé"));
        return fresh.shownScope();
    };
    const AudioPlugin bass = PluginFixture::vst3("Bass", "Aurora").type(PluginType::instrument);
    // A tie goes to the maker met first.
    EXPECT_EQ(scopeOf({{device("Analog"), device("Drift")}, {pad, bass}}),
              (DemoCapture::Scope{"Ableton", PluginType::instrument}));
    // Aurora leads two to one, and all three items are instruments, so the type is shown as well.
    EXPECT_EQ(scopeOf({{device("Analog")}, {pad, bass}}), (DemoCapture::Scope{"Aurora", PluginType::instrument}));
    // Ableton leads two to one, but its items are an instrument and an effect, so the maker is
    // shown without a type.
    EXPECT_EQ(scopeOf({{device("Analog"), device("Reverb", PluginType::effect)}, {pad}}),
              (DemoCapture::Scope{"Ableton", std::nullopt}));
}

TEST(DemoCapturePrompterTest, TheCapturesConfirmationIsStartedAndEveryOtherQuestionPassedOn) {
    platform::ScriptedPrompter user;
    user.answerButton(1);
    DemoCapturePrompter prompter(user);

    platform::AlertRequest confirmation;
    confirmation.title = QStringLiteral("Capture des visuels via Ableton Live");
    confirmation.buttons = {QStringLiteral("Annuler"), QStringLiteral("Démarrer la capture")};
    EXPECT_EQ(prompter.alert(confirmation).button, 1);
    // The scripted user would also have answered 1, so only the empty list proves that the
    // prompter replied by itself.
    EXPECT_TRUE(user.alerts.empty());

    platform::AlertRequest other;
    other.title = QStringLiteral("Supprimer ?");
    other.buttons = {QStringLiteral("Supprimer"), QStringLiteral("Annuler")};
    // Here 1 is the scripted user's answer, and the request must reach that user unchanged.
    EXPECT_EQ(prompter.alert(other).button, 1);
    ASSERT_EQ(user.alerts.size(), 1u);
    EXPECT_EQ(user.alerts.front(), other);
    EXPECT_EQ(prompter.savePanel({}), std::nullopt);
    EXPECT_EQ(user.savePanels.size(), 1u);
}
