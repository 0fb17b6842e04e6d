// The simulated Logic's plug-in windows and its other windows: when they open, their
// accessibility windows, and what they put on a fake screen, where Logic's window finder takes
// them as it would take the real ones, a late one at its moment on a live screen.
#include "LogicOrvane/capture/LogicWindowFinder.h"
#include "OrvaneCore/capture/ScreenCapture.h"
#include "OrvaneCore/capture/ScreenCapturePermission.h"
#include "platform/SharedInstance.h"
#include "platform/ax/Accessibility.h"
#include "platform/fakes/FakeScreenCapture.h"
#include "platform/fakes/FakeWindowList.h"
#include "platform/fakes/FakeWorkspace.h"
#include "platform/fakes/ManualMainQueue.h"
#include "sim/logic/LogicLiveScreen.h"
#include "sim/logic/LogicPainter.h"
#include "sim/logic/LogicScreen.h"
#include "tests/sim/logic/SimulatedLogicFixture.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::sim::logic;
using namespace std::chrono_literals;
using orvane::sim::logic::testing::SimulatedLogicFixture;
namespace ax = orvane::platform::ax;

namespace {

// Given to the simulators built in this file and returned to the finders as Logic's process id, so
// both sides speak of the same process.
constexpr qint32 logicPid = 4321;
const QString eq = QStringLiteral("Channel EQ");
// The first audio effect slot of the inspector's strip, counted from 0. What is inserted there
// shows up in track 1's audioFx, and adding /open gives the handle of the slot's open button.
const QString slot = QStringLiteral("inspector/strip/audioFx/0");

// The tests change the simulated Logic, then look at it through its accessibility tree or through
// the fake window list and screen. Time passes in steps: the clock is advanced, runDueReactions
// carries out what has fallen due, and published copies the result to the fakes.
class LogicPluginWindowsTest : public ::testing::Test, protected SimulatedLogicFixture {
protected:
    void SetUp() override { accessibility.addApplication(logic.application()); }

    // The copy is a snapshot, so it has to be taken again after a change before the list or the
    // pictures are read. The plug-in window comes before the main one in the result.
    QList<QVariantMap> published() {
        LogicScreen::publish(logic, list, screen);
        return list.onScreenWindows();
    }
    // The titles of the accessibility windows, front to back.
    QStringList axWindows() {
        std::optional<ax::Value> windows;
        accessibility.copyAttributeValue(logic.application()->element(), QStringLiteral("AXWindows"), windows);
        QStringList titles;
        for (const ax::Value& window : *windows->asList()) {
            std::optional<ax::Value> title;
            accessibility.copyAttributeValue(*window.asElement(), QStringLiteral("AXTitle"), title);
            // A window without a title gives an empty string, so the list keeps one entry per
            // window.
            titles << (title && title->asString() ? *title->asString() : QString());
        }
        return titles;
    }
    // Puts AXPosition and AXSize together into one rectangle; an unknown handle gives an empty
    // optional.
    std::optional<QRectF> frameOf(const QString& handle) const {
        const auto node = logic.node(handle);
        if (!node)
            return std::nullopt;
        return QRectF(*node->value("AXPosition")->asPoint(), *node->value("AXSize")->asSize());
    }
    quint32 firstWindow() const { return SimulatedLogic::firstWindowNumber; }
    // Names the first plug-in window, or a part of it when given a suffix such as /header.
    QString windowHandle(const char* part = "") const {
        return QStringLiteral("window/%1").arg(firstWindow()) + QLatin1String(part);
    }

    ax::Accessibility accessibility;
    // Built from accessibility and therefore declared after it: members are destroyed in reverse
    // order, so the scope ends first.
    platform::SharedInstance<ax::Accessibility>::Scope scope{accessibility};
    platform::FakeWindowList list{clock};
    platform::FakeScreenCapture screen;
};

TEST_F(LogicPluginWindowsTest, APluginWindowOpensAsItsLookSays) {
    const struct {
        const char* label;
        LogicPluginLook::Opening opening;
        bool atInsertion;
        bool afterDelay;
    } cases[] = {
        {"at once", LogicPluginLook::Opening::atOnce, true, true},
        {"after a delay", LogicPluginLook::Opening::afterDelay, false, true},
        {"only through « open »", LogicPluginLook::Opening::onOpenButton, false, false},
    };
    for (const auto& c : cases) {
        // A new simulator gives each case empty slots and no windows. The clock is shared and
        // keeps running from case to case, so the delay counts from the insertion.
        SimulatedLogic fresh(LogicProject::demo(), logicPid, clock);
        LogicPluginLook look;
        look.opening = c.opening;
        look.delay = 800ms;
        fresh.setPluginLook(eq, look);
        ASSERT_TRUE(fresh.insertPlugin(slot, eq)) << c.label;
        EXPECT_EQ(fresh.scene().windows.size(), c.atInsertion ? 1 : 0) << c.label;
        // Exactly the look's delay, so a window due at this very moment has to open.
        clock.advance(800ms);
        fresh.runDueReactions();
        EXPECT_EQ(fresh.scene().windows.size(), c.afterDelay ? 1 : 0) << c.label;
        // The plug-in sits in its slot whether or not its window has opened.
        ASSERT_EQ(fresh.project().track(1)->strip.audioFx, QStringList{eq}) << c.label;
        // Where the window is already open, pressing the button must not add a second one.
        fresh.application()->performAction(*fresh.node(slot + QStringLiteral("/open")), QStringLiteral("AXPress"), {});
        EXPECT_EQ(fresh.scene().windows.size(), 1) << c.label << ": « open » shows the one window";
    }
    EXPECT_FALSE(logic.insertPlugin(QStringLiteral("inspector/strip/audioFx/9"), eq));
}

TEST_F(LogicPluginWindowsTest, TheAccessibilityWindowHasTheHeaderTheViewAndTheFooter) {
    logic.setPluginLook(eq, {LogicPluginLook::Opening::atOnce, {}, QSizeF(620, 420), true, {}});
    logic.insertPlugin(slot, eq);
    // The plug-in window stands in front of the main window.
    EXPECT_EQ(axWindows(), (QStringList{eq, logic.scene().title}));

    const QRectF frame = *frameOf(windowHandle());
    EXPECT_EQ(frame.size(), QSizeF(620, 420));
    // The header, the view, the footer and the close button, which AXCloseButton names.
    EXPECT_EQ(logic.node(windowHandle())->children().size(), 4);
    EXPECT_EQ(logic.node(windowHandle())->value("AXCloseButton"),
              platform::ax::Value(logic.node(windowHandle("/close"))->element()));
    EXPECT_EQ(frameOf(windowHandle("/header")), QRectF(frame.topLeft(), QSizeF(620, 40)));
    // The view takes what the header and footer leave: 420 - 40 - 24 = 356 high.
    EXPECT_EQ(frameOf(windowHandle("/view")), QRectF(frame.left(), frame.top() + 40, 620, 420 - 40 - 24));
    EXPECT_EQ(frameOf(windowHandle("/footer")), QRectF(frame.left(), frame.bottom() - 24, 620, 24));

    // A separate simulator numbers its windows from the start again, so windowHandle fits its
    // first window too.
    SimulatedLogic plain(LogicProject::demo(), logicPid, clock);
    plain.insertPlugin(slot, QStringLiteral("ChromaVerb"));
    EXPECT_EQ(plain.node(windowHandle())->children().size(), 3) << "no footer by default";
}

TEST_F(LogicPluginWindowsTest, PicturesShowTheViewsColourBelowTheHeaderAndBlackWhileLoading) {
    // Channel EQ stays black for 500 ms and Alchemy for good, so both ends of loading are covered.
    logic.setPluginLook(eq, {LogicPluginLook::Opening::atOnce, {}, QSizeF(560, 380), false, 500ms});
    logic.setPluginLook(QStringLiteral("Alchemy"),
                        {LogicPluginLook::Opening::atOnce, {}, QSizeF(700, 500), false, LogicPluginLook::always});
    logic.insertPlugin(slot, eq);
    const QList<QVariantMap> entries = published();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].value(platform::WindowList::layerKey), 3);
    EXPECT_EQ(entries[0].value(platform::WindowList::nameKey), eq);
    EXPECT_EQ(entries[1].value(platform::WindowList::numberKey), LogicScene::mainWindowNumber);
    EXPECT_TRUE(ScreenCapture::isBlank(screen.windows.value(firstWindow()).image));

    // The stored picture is still the black one until the scene is published again.
    clock.advance(500ms);
    logic.runDueReactions();
    published();
    const QImage loaded = screen.windows.value(firstWindow()).image;
    EXPECT_EQ(loaded.size(), QSize(560, 380));
    // The pixel at height 2 lies in the 40-high header, the one at 45 just below it in the view.
    EXPECT_NE(loaded.pixelColor(2, 2).rgb(), LogicPainter::viewColour(eq).rgb());
    EXPECT_EQ(loaded.pixelColor(2, 45).rgb(), LogicPainter::viewColour(eq).rgb());
    // Colours differ between plug-ins, so a match tells whose view is shown.
    EXPECT_NE(LogicPainter::viewColour(eq), LogicPainter::viewColour(QStringLiteral("ChromaVerb")));

    logic.insertPlugin(QStringLiteral("inspector/strip/instrument"), QStringLiteral("Alchemy"));
    // An hour stands for any length of time: always must outlast it.
    clock.advance(1h);
    logic.runDueReactions();
    published();
    EXPECT_TRUE(ScreenCapture::isBlank(screen.windows.value(firstWindow() + 1).image));
}

class LogicWindowsFoundTest : public LogicPluginWindowsTest {
protected:
    platform::ManualMainQueue queue{clock};
    platform::FakeWorkspace workspace;
    ScreenCapture capture{screen};
    ScreenCapturePermission permission{screen, workspace};
    // Before the two colons, name lookup passes over the fixture's member logic and finds the
    // namespace. The finder is built from the members above, so it has to stay after them.
    logic::LogicWindowFinder finder{
        list, [] { return std::optional<qint64>(logicPid); }, accessibility, capture, permission, clock, queue};
};

TEST_F(LogicWindowsFoundTest, TheFinderTakesThePluginWindowCroppedAndPassesOverLogicsOwn) {
    // The plug-in window is opened between the others, so it has windows both behind it and in
    // front of it.
    logic.setPluginLook(eq, {LogicPluginLook::Opening::atOnce, {}, QSizeF(560, 380), true, {}});
    logic.showWindow(SimulatedLogic::ExtraWindow::secondProject);
    logic.showWindow(SimulatedLogic::ExtraWindow::mixer);
    logic.insertPlugin(slot, eq);
    logic.showWindow(SimulatedLogic::ExtraWindow::palette);
    logic.showWindow(SimulatedLogic::ExtraWindow::transparent);
    published();

    const QStringList report = finder.logicWindowReport();
    // The window at opacity 0 is not listed.
    ASSERT_EQ(report.size(), 5) << report.join('\n').toStdString();
    // The palette is frontmost but passed over for its size, 140×90 against a minimum of 150×100,
    // which leaves the next window to be taken. Numbers follow the order of opening: Channel EQ
    // came third and has 102, the palette fourth and has 103.
    EXPECT_EQ(report[0], "n°103, 140×90, niveau 3, « Palette » — ignorée : trop petite (minimum 150×100)");
    EXPECT_EQ(report[1], "n°102, 560×380, niveau 3, « Channel EQ » — RETENUE");
    EXPECT_TRUE(report[2].endsWith("« Démo - Mixer » — ignorée : une autre fenêtre est plus en avant"))
        << report[2].toStdString();
    EXPECT_TRUE(report[3].endsWith("« Autre.logicx - Pistes » — ignorée : une autre fenêtre est plus en avant"))
        << report[3].toStdString();

    const QImage image = finder.captureLogicPluginWindow();
    // The crop takes 44 off the top and 24 off the bottom: 380 - 44 - 24 = 312.
    EXPECT_EQ(image.size(), QSize(560, 380 - 44 - 24));
    // The first and last rows both have the view's colour, so no strip of header or footer
    // remains.
    EXPECT_EQ(image.pixelColor(0, 0).rgb(), LogicPainter::viewColour(eq).rgb());
    EXPECT_EQ(image.pixelColor(0, image.height() - 1).rgb(), LogicPainter::viewColour(eq).rgb());
}

TEST_F(LogicWindowsFoundTest, DrumMachineDesignersPictureIsItsPadsWithoutLogicsTitleBar) {
    ASSERT_TRUE(logic.insertPlugin(QStringLiteral("inspector/strip/instrument"), "Drum Machine Designer"));
    published();
    const QImage image = finder.captureLogicPluginWindow();
    // This window is cropped by other amounts, 28 at the top and 4 at the bottom, which leaves
    // 348.
    EXPECT_EQ(image.size(), QSize(560, 380 - 28 - 4));
    const QRgb view = LogicPainter::viewColour("Drum Machine Designer").rgb();
    EXPECT_EQ(image.pixelColor(0, 0).rgb(), view);
    EXPECT_EQ(image.pixelColor(0, image.height() - 1).rgb(), view);
}

// Here the finder, the capture and the permission read through the live screen and not from the
// fakes directly, so the tests never call published.
class LogicLiveScreenTest : public LogicPluginWindowsTest {
protected:
    platform::ManualMainQueue queue{clock};
    platform::FakeWorkspace workspace;
    LogicLiveScreen live{logic, list, screen};
    ScreenCapture capture{live};
    ScreenCapturePermission permission{live, workspace};
    logic::LogicWindowFinder finder{
        live, [] { return std::optional<qint64>(logicPid); }, accessibility, capture, permission, clock, queue};
};

TEST_F(LogicLiveScreenTest, AWaitOnTheVirtualClockSeesALateWindowOpenAtItsMomentAndPhotographsItLoaded) {
    // The window opens 1200 ms after the insertion and stays black for 1000 ms more, so its view
    // shows from 2200 ms on.
    LogicPluginLook look{LogicPluginLook::Opening::afterDelay, 1200ms, QSizeF(560, 380), false, 1000ms};
    logic.setPluginLook(eq, look);
    ASSERT_TRUE(logic.insertPlugin(slot, eq));
    const auto start = clock.now();
    const auto window = finder.waitForLogicPluginWindow(10s, {});
    ASSERT_TRUE(window);
    EXPECT_EQ(window->id, firstWindow());
    const auto waited = clock.now() - start;
    EXPECT_GE(waited, 1200ms);
    // The upper bound leaves room for the wait's steps, yet ends before 2200 ms, so the picture
    // taken next must still be black.
    EXPECT_LT(waited, 2s);
    EXPECT_TRUE(ScreenCapture::isBlank(capture.capture(window->id))) << "still loading";
    // A settle on the clock alone, then the photograph shows the view.
    clock.sleep(1s);
    // At least 1200 ms of waiting and 1000 ms of sleep reach 2200 ms. This picture is uncropped,
    // so height 45 is just under the header.
    EXPECT_EQ(capture.capture(window->id).pixelColor(2, 45).rgb(), LogicPainter::viewColour(eq).rgb());

    // A window that never opens is never seen.
    LogicPluginLook never;
    never.opening = LogicPluginLook::Opening::never;
    logic.setPluginLook("ChromaVerb", never);
    ASSERT_TRUE(logic.insertPlugin(QStringLiteral("inspector/strip/audioFx/1"), "ChromaVerb"));
    // Channel EQ's window is still open, so it is named as one to leave out; otherwise the wait
    // could return it.
    EXPECT_EQ(finder.waitForLogicPluginWindow(10s, {}, {firstWindow()}), std::nullopt);
}

} // namespace
