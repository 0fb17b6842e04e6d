/*
 * Drives a toast controller through its whole life on virtual time: panel made, shown, fading,
 * ordered out. The fixture gives it a manual queue, a fixed pair of screens and a factory whose
 * panel writes each call into a record owned by the test. A test shows toasts, moves the clock to
 * chosen moments, then compares the phase, the recorded calls and the work still scheduled. No
 * real time passes, so delays can be checked to the millisecond.
 */
#include "OrvaneCore/services/ToastController.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/ManualMainQueue.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::platform;
using namespace std::chrono_literals;
using Style = ToastController::Style;
using Phase = ToastController::Phase;

namespace {

// Two screens side by side; the second has a dock of 70 points at its bottom.
class TwoScreens : public ScreenProvider {
public:
    // The first rectangle is the whole screen, the second the area left free for windows: here 25
    // points are reserved at the top, so it still ends at y = 1080.
    static inline const ScreenGeometry first{QRect(0, 0, 1920, 1080), QRect(0, 25, 1920, 1055)};
    static inline const ScreenGeometry second{QRect(1920, 0, 1280, 800), QRect(1920, 0, 1280, 730)};

    QList<ScreenGeometry> screens() const override { return all; }
    std::optional<ScreenGeometry> mainScreen() const override { return main; }
    QPoint mouseLocation() const override { return mouse; }

    // Public on purpose: a test moves the mouse or removes the main screen between two toasts.
    QList<ScreenGeometry> all{first, second};
    std::optional<ScreenGeometry> main = first;
    QPoint mouse{100, 100};
};

// Lives in the fixture and not in the panel, so it can still be read after the controller and its
// panel are gone.
struct PanelCalls {
    QStringList calls;
    QList<double> alphas;
    int made = 0;
};

class RecordingPanel : public ToastPresenter {
public:
    explicit RecordingPanel(PanelCalls& record) : record_(record) {}
    void moveTo(QPoint topLeft) override { record_.calls << QString("move %1,%2").arg(topLeft.x()).arg(topLeft.y()); }
    void orderFront() override { record_.calls << "front"; }
    void setAlpha(double alpha) override {
        // Every value is kept in alphas, but only the two ends go into calls. The number of steps
        // in a fade therefore does not disturb the exact call lists that tests compare.
        record_.alphas << alpha;
        if (alpha == 0 || alpha == 1)
            record_.calls << QString("alpha %1").arg(alpha);
    }
    void orderOut() override { record_.calls << "out"; }

private:
    PanelCalls& record_;
};

class ToastControllerTest : public ::testing::Test {
protected:
    std::unique_ptr<ToastController> makeController() {
        // The factory reads the fixture's controller when it runs, at the first toast, not when it
        // is built. By then the new controller has been stored there, so the address comparison is
        // valid.
        return std::make_unique<ToastController>(queue, clock, screens, [this](ToastModel& model, QSize size) {
            EXPECT_EQ(&model, &controller->model());
            EXPECT_EQ(size, QSize(460, 64));
            ++record.made;
            return std::make_unique<RecordingPanel>(record);
        });
    }

    // Moves virtual time to `t` after the start of the test.
    void at(Clock::Duration t) { queue.advance(t - clock.elapsed()); }

    // The order counts: the queue needs the clock, and makeController uses the queue, the clock
    // and the screens, so the controller comes last. It is also destroyed first, while all of
    // these still exist.
    VirtualClock clock;
    ManualMainQueue queue{clock};
    TwoScreens screens;
    PanelCalls record;
    std::unique_ptr<ToastController> controller = makeController();
};

TEST_F(ToastControllerTest, EachStyleHidesAfterItsDelayWithAQuarterSecondFade) {
    struct Case {
        Style style;
        std::optional<Clock::Duration> delay;
    };
    // A running toast has no delay: it stays until another toast replaces it.
    const Case cases[] = {{Style::success, 2500ms}, {Style::warning, 4s}, {Style::error, 6s}, {Style::running, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToastController::symbolName(c.style).toStdString());
        EXPECT_EQ(ToastController::hideDelay(c.style), c.delay);
        controller = makeController();
        // The clock keeps running from one case to the next, so each moment is counted from here.
        // at() itself counts from the start of the test.
        const Clock::Duration start = clock.elapsed();
        controller->show(c.style, "Message");
        EXPECT_EQ(controller->phase(), Phase::shown);

        if (!c.delay) {
            // Nothing may wait in the queue for a running toast, which is why an hour later it is
            // still shown.
            EXPECT_EQ(queue.scheduledCount(), 0);
            at(start + 1h);
            EXPECT_EQ(controller->phase(), Phase::shown);
            continue;
        }
        // Both edges are pinned to the millisecond. For success, the toast is still shown at 2499
        // ms and fades at 2500 ms; it is still fading at 2749 ms and out at 2750 ms.
        at(start + *c.delay - 1ms);
        EXPECT_EQ(controller->phase(), Phase::shown);
        at(start + *c.delay);
        EXPECT_EQ(controller->phase(), Phase::fading);
        at(start + *c.delay + ToastController::fadeDuration - 1ms);
        EXPECT_EQ(controller->phase(), Phase::fading);
        EXPECT_FALSE(record.calls.contains("out"));
        at(start + *c.delay + ToastController::fadeDuration);
        EXPECT_EQ(controller->phase(), Phase::orderedOut);
        EXPECT_EQ(record.calls.last(), "out");
        EXPECT_EQ(queue.scheduledCount(), 0);
        // Without this, the "out" of this style would make the check for its absence fail in the
        // next round.
        record.calls.clear();
    }
}

TEST_F(ToastControllerTest, TheFadeLowersTheAlphaSteadilyToZeroThenOrdersThePanelOut) {
    controller->show(Style::success, "Fait");
    // Drops the full opacity set by show(), so that the list holds the values of the fade alone.
    record.alphas.clear();
    at(2500ms + 125ms);
    ASSERT_FALSE(record.alphas.isEmpty());
    // Half of the 250 ms have passed. The tolerance leaves room for a fade that moves in steps and
    // may not land on 0.5 exactly.
    EXPECT_NEAR(record.alphas.last(), 0.5, 0.07);
    at(3s);
    // Sorted when read backwards means that the alpha never rises during the fade; equal
    // neighbours are accepted.
    EXPECT_TRUE(std::is_sorted(record.alphas.rbegin(), record.alphas.rend()));
    EXPECT_EQ(record.alphas.last(), 0.0);
    EXPECT_EQ(record.calls.mid(record.calls.size() - 2), (QStringList{"alpha 0", "out"}));
}

TEST_F(ToastControllerTest, ALaterToastDecidesWhenThePanelHides) {
    struct Step {
        Clock::Duration at;
        Style style;
    };
    struct Case {
        const char* name;
        QList<Step> steps;
        std::optional<Clock::Duration> fadeStarts; // none: still shown an hour later
    };
    // The delay counts from the last toast and follows its style: a warning at 1 s fades at 1 + 4
    // = 5 s, an error at 3 s at 3 + 6 = 9 s, a repeated success at 2 + 2.5 = 4.5 s. A running
    // toast after an error cancels the hiding altogether.
    const QList<Case> cases = {
        {"success then warning 1 s later", {{0s, Style::success}, {1s, Style::warning}}, 5s},
        {"running then error", {{0s, Style::running}, {3s, Style::error}}, 9s},
        {"error then running 1 s later", {{0s, Style::error}, {1s, Style::running}}, std::nullopt},
        {"the same success twice", {{0s, Style::success}, {2s, Style::success}}, 4500ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller = makeController();
        const Clock::Duration start = clock.elapsed();
        for (const Step& step : c.steps) {
            at(start + step.at);
            controller->show(step.style, "Message");
        }
        if (!c.fadeStarts) {
            at(start + 1h);
            EXPECT_EQ(controller->phase(), Phase::shown);
            EXPECT_EQ(queue.scheduledCount(), 0);
            continue;
        }
        // One piece of work, not two: the hiding planned by the earlier toast must no longer be
        // pending, or it would cut the later one short.
        EXPECT_EQ(queue.scheduledCount(), 1);
        at(start + *c.fadeStarts - 1ms);
        EXPECT_EQ(controller->phase(), Phase::shown);
        at(start + *c.fadeStarts);
        EXPECT_EQ(controller->phase(), Phase::fading);
    }
}

TEST_F(ToastControllerTest, AToastShownDuringTheFadeSurvivesItsEnd) {
    controller->show(Style::success, "« Pro-Q 3 » inséré.");
    // 100 ms into the first toast's fade, so steps of that fade are still to come when the error
    // arrives.
    at(2500ms + 100ms);
    ASSERT_EQ(controller->phase(), Phase::fading);

    record.calls.clear();
    controller->show(Style::error, "Logic Pro ne répond pas.");
    // The same three calls as for a first toast, which undo the lowered alpha.
    EXPECT_EQ(record.calls, (QStringList{"move 730,926", "alpha 1", "front"}));
    // Well past 2750 ms, when the interrupted fade would have ended. A leftover step would show
    // here as an "out" or as an alpha below 1.
    at(2500ms + ToastController::fadeDuration + 1s);
    EXPECT_EQ(controller->phase(), Phase::shown);
    EXPECT_FALSE(record.calls.contains("out"));
    EXPECT_EQ(record.alphas.last(), 1.0);

    // The error was shown at 2600 ms, so its six seconds end at 8600 ms and the panel goes at 8850
    // ms.
    at(2600ms + 6s);
    EXPECT_EQ(controller->phase(), Phase::fading);
    at(2600ms + 6s + ToastController::fadeDuration);
    EXPECT_EQ(record.calls.last(), "out");
}

TEST_F(ToastControllerTest, ThePanelIsMadeOnTheFirstToastOnlyAndShownAtFullOpacity) {
    EXPECT_EQ(controller->phase(), Phase::notCreated);
    EXPECT_EQ(record.made, 0);
    controller->show(Style::running, "Insertion…");
    controller->show(Style::success, "Fait");
    EXPECT_EQ(record.made, 1);
    // The second toast repeats the whole sequence on the existing panel: it is placed again, in
    // case the mouse has changed screen, and made opaque again.
    EXPECT_EQ(record.calls, (QStringList{"move 730,926", "alpha 1", "front", "move 730,926", "alpha 1", "front"}));
}

TEST_F(ToastControllerTest, TheModelNotifiesRealChangesOnlyButARepeatedToastIsShownAgain) {
    int styleChanges = 0;
    int messageChanges = 0;
    QObject::connect(&controller->model(), &ToastModel::styleChanged, [&] { ++styleChanges; });
    QObject::connect(&controller->model(), &ToastModel::messageChanged, [&] { ++messageChanges; });

    controller->show(Style::warning, "Attention");
    controller->show(Style::warning, "Attention");
    EXPECT_EQ(styleChanges, 1);
    EXPECT_EQ(messageChanges, 1);
    // The repeated toast leaves the model silent, yet the panel is brought to the front a second
    // time. The two effects are independent.
    EXPECT_EQ(record.calls.count("front"), 2);

    // An empty message is a change like any other and reaches the model.
    controller->show(Style::running, "");
    EXPECT_EQ(controller->model().style(), Style::running);
    EXPECT_EQ(controller->model().message(), "");
    EXPECT_EQ(styleChanges, 2);
    EXPECT_EQ(messageChanges, 2);
}

TEST_F(ToastControllerTest, ThePanelGoesToTheBottomCentreOfTheScreenUnderTheMouse) {
    struct Case {
        const char* name;
        QPoint mouse;
        std::optional<ScreenGeometry> main;
        QString move; // empty: the panel keeps its place
    };
    // The first screen covers x from 0 to 1919, so a mouse at x = 1920 is already on the second.
    // Across the first screen, the panel's left edge is 960 - 230 = 730.
    const Case cases[] = {
        // The first screen's visible area ends at y = 1080: 1080 - 90 - 64.
        {"first screen", {100, 100}, TwoScreens::first, "move 730,926"},
        // Centre x 1920 + 640 - 230; the dock leaves the visible area ending at y = 730.
        {"second screen", {2500, 700}, TwoScreens::first, "move 2330,576"},
        {"second screen, its top-left corner", {1920, 0}, TwoScreens::first, "move 2330,576"},
        {"no screen under the mouse: the main screen", {5000, 5000}, TwoScreens::second, "move 2330,576"},
        {"no screen under the mouse and no main screen", {-10, -10}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screens.mouse = c.mouse;
        screens.main = c.main;
        record.calls.clear();
        controller->show(Style::success, "Fait");
        // The move comes before the alpha when there is a screen to place the panel on. In the
        // last row there is none, so the list starts with "alpha 1".
        EXPECT_EQ(record.calls.first(), c.move.isEmpty() ? "alpha 1" : c.move);
    }
}

TEST_F(ToastControllerTest, WithoutAPanelTheToastsRunTheirCourse) {
    // Built without a factory, so panel() stays null while the phases still advance on the same
    // timing.
    ToastController bare(queue, clock, screens);
    bare.show(Style::error, "Erreur");
    EXPECT_EQ(bare.panel(), nullptr);
    at(6s + ToastController::fadeDuration);
    EXPECT_EQ(bare.phase(), Phase::orderedOut);
}

TEST_F(ToastControllerTest, WorkScheduledByAControllerThatIsGoneDoesNothing) {
    controller->show(Style::success, "Fait");
    // Inside the fade of the first toast (2500 to 2750 ms), so this controller has replaced
    // scheduled work once before it is destroyed.
    at(2600ms);
    controller->show(Style::warning, "Attention");
    at(6600ms + 100ms); // fading
    ASSERT_EQ(controller->phase(), Phase::fading);
    controller.reset();
    record.calls.clear();
    // Ten seconds cover any step of the fade that was pending. One that still reached the
    // destroyed controller's panel would leave a call in the record.
    queue.advance(10s);
    EXPECT_TRUE(record.calls.isEmpty());
}

TEST_F(ToastControllerTest, SharedIsTheInstalledController) {
    // The scope installs the fixture's controller by reference; the fixture keeps ownership, and
    // shared() returns this one while the scope lasts.
    SharedInstance<ToastController>::Scope scope(*controller);
    ToastController::shared().show(Style::warning, "Une insertion est déjà en cours…");
    EXPECT_EQ(controller->model().message(), "Une insertion est déjà en cours…");
}

} // namespace
