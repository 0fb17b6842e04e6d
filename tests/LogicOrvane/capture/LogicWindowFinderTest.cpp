/*
 * Checks how Logic's windows are listed, how one of them is picked as the plug-in window, and how
 * that window is measured, photographed and waited for. Everything runs on fakes and on a virtual
 * clock, so waits of seconds take no real time. A test first arranges the window list, the running
 * process or the accessibility tree, then calls the shared finder, which reads them afresh. The
 * table tests of classification go straight to the static function with literal candidates and
 * need none of that state. A second fixture adds an accessibility application under the same
 * process id, for the insets and for telling the main window.
 */
#include "LogicOrvane/capture/LogicWindowFinder.h"

#include "LogicOrvane/capture/LogicCaptureError.h"
#include "OrvaneCore/capture/CaptureCancelled.h"
#include "OrvaneCore/model/CaptureError.h"
#include "platform/SharedInstance.h"
#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "platform/fakes/FakeScreenCapture.h"
#include "platform/fakes/FakeWindowList.h"
#include "platform/fakes/FakeWorkspace.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/VirtualClock.h"
#include "tests/support/Thrown.h"

#include <gtest/gtest.h>

#include <thread>

namespace orvane::logic {
namespace {

using orvane::testing::thrown;
using platform::FakeWindowList;
using namespace std::chrono_literals;
namespace ax = platform::ax;

// The window entries, the running process and the accessibility application must all carry this
// same id, or the finder would not link them.
constexpr qint64 logicPid = 5210;

QVariantMap logic(quint32 id, const QRectF& bounds, const QString& title = {}, int layer = 0) {
    return FakeWindowList::entry(id, logicPid, QStringLiteral("Logic Pro"), title, bounds, layer);
}

const QRectF mainFrame(0, 0, 1500, 1000);
// Spans 150 to 550 vertically. The child frames and the expected insets further down are worked
// out from these edges.
const QRectF pluginFrame(200, 150, 600, 400);

// A window list that lets a test act at a given read, as a stop pressed while a wait polls.
struct SteppedList : FakeWindowList {
    using FakeWindowList::FakeWindowList;
    // The hook runs before the base reads its windows, so a list set by the hook is already in the
    // result of that same read. It gets the number of the read under way, counted from 1.
    QList<QVariantMap> onScreenWindows() const override {
        if (onRead)
            onRead(reads + 1);
        return FakeWindowList::onScreenWindows();
    }
    std::function<void(int)> onRead;
};

// Notes the thread of each grab.
struct ThreadedScreen : platform::FakeScreenCapture {
    std::optional<WindowImage> grab(quint32 windowNumber) override {
        thread = std::this_thread::get_id();
        return FakeScreenCapture::grab(windowNumber);
    }
    std::thread::id thread;
};

// Members are built in the order declared: the clock comes before the queue and list made from it,
// and the finder comes last because it takes nearly all the others.
class LogicWindowFinderTest : public ::testing::Test {
protected:
    // Keeps the order of the windows, so comparing with a literal list checks the front-to-back
    // order as well as the contents.
    QList<quint32> ids(const QList<LogicWindow>& windows) const {
        QList<quint32> result;
        for (const LogicWindow& window : windows)
            result << window.id;
        return result;
    }
    // Scans anew at each call, so it reflects whatever the test has just changed in the list or
    // the tree.
    std::optional<quint32> chosen(const QSet<quint32>& passOver = {}) const {
        const auto window = finder.scanLogicWindows(passOver).pluginWindow;
        return window ? std::optional<quint32>(window->id) : std::nullopt;
    }

    platform::VirtualClock clock;
    platform::ManualMainQueue queue{clock};
    SteppedList list{clock};
    platform::FakeWorkspace workspace;
    ThreadedScreen screen;
    ScreenCapture capture{screen};
    ScreenCapturePermission permission{screen, workspace};
    ax::Accessibility accessibility;
    platform::SharedInstance<ax::Accessibility>::Scope scope{accessibility};
    // The finder gets a lambda that reads this at each call, not a fixed value, so a test can
    // reset it halfway to make Logic quit.
    std::optional<qint64> running = logicPid;
    LogicWindowFinder finder{list, [this] { return running; }, accessibility, capture, permission, clock, queue};
};

TEST_F(LogicWindowFinderTest, SummaryTruncatesTheSizeAndEndsAfterTheLayerWithoutATitle) {
    // Sizes are cut, not rounded: 820.9 gives 820 and 540.5 gives 540, where rounding would print
    // 821.
    EXPECT_EQ((LogicWindow{5123, QRectF(10, 20, 820.9, 540.5), 3, QStringLiteral("Channel EQ")}.summary()),
              QStringLiteral("n°5123, 820×540, niveau 3, « Channel EQ »"));
    EXPECT_EQ((LogicWindow{42, QRectF(-5, 0, 400, 300), 0, {}}.summary()), QStringLiteral("n°42, 400×300, niveau 0"));
}

// One window for each side of each limit: 150×100 must be exceeded in both directions, an alpha of
// 0.01 is dropped while 0.02 is kept, and an entry without an owner id is left out.
TEST_F(LogicWindowFinderTest, ListsOnlyLogicsReadableWindowsAndCandidatesLargerThanTheMinimum) {
    QVariantMap clear = logic(4, pluginFrame);
    clear.insert(platform::WindowList::alphaKey, 0.01);
    QVariantMap faint = logic(5, pluginFrame);
    faint.insert(platform::WindowList::alphaKey, 0.02);
    QVariantMap anonymous = logic(6, pluginFrame);
    anonymous.remove(platform::WindowList::ownerPidKey);
    list.setWindows({logic(1, QRectF(0, 0, 150, 100)), logic(2, QRectF(0, 0, 151, 101)),
                     logic(3, QRectF(0, 0, 151, 100)), clear, faint, anonymous,
                     FakeWindowList::entry(7, 777, QStringLiteral("Other"), {}, pluginFrame), logic(8, mainFrame)});

    // Size plays no part in this list, so 1 and 3 stay. Gone are 4 (too transparent), 6 (no owner)
    // and 7 (another process).
    EXPECT_EQ(ids(finder.logicWindows()), (QList<quint32>{1, 2, 3, 5, 8}));
    // Window 3 fails by its height alone: 151 is above 150, but 100 is not above 100.
    EXPECT_EQ(ids(finder.candidateLogicWindows()), (QList<quint32>{2, 5, 8}));
    EXPECT_EQ(ids(finder.candidateLogicWindows({5})), (QList<quint32>{2, 8}));

    running.reset();
    EXPECT_TRUE(finder.logicWindows().isEmpty());
    // Without a process the scan equals a default one, with neither a chosen window nor any
    // reason.
    EXPECT_EQ(finder.scanLogicWindows(), LogicWindowScan{});
}

// Candidates are given front to back, and the first one not turned down is chosen.
TEST_F(LogicWindowFinderTest, ClassificationTakesTheFrontmostWindowThatIsNotTheProject) {
    const QString project = QStringLiteral("Démo.logicx - Pistes");
    const QRectF smallProject(0, 0, 800, 600);
    // With a side of 1000, the widths 950 and 850 in the cases below are directly 95 % and 85 % of
    // the main window. The first is turned down as nearly as large, the second is taken.
    const QRectF square(0, 0, 1000, 1000);
    // It has no title, so only its frame can match it to a candidate.
    const LogicWindowFinder::TreeWindow untitledMain{square, {}};
    const QString untold = QStringLiteral("fenêtre principale de Logic non reconnue (ni par son titre, ni par "
                                          "l'accessibilité)");
    const struct {
        const char* label;
        QList<LogicWindow> candidates;
        std::optional<LogicWindowFinder::TreeWindow> tree;
        // When this is not empty and a candidate bears it as title, that candidate wins, even when
        // no main window is known or other windows lie in front of it.
        QString plugin;
        std::optional<quint32> chosen;
        // Compared as a whole, so a missing entry is also an expectation: the chosen window and
        // those behind it have no reason.
        QHash<quint32, QString> reasons;
    } cases[] = {
        {"none", {}, {}, {}, std::nullopt, {}},
        {"two projects, then an untitled level-0 window",
         {{1, smallProject, 0, QStringLiteral("B.logicx")}, {2, mainFrame, 0, project}, {3, mainFrame, 0, {}}},
         {},
         {},
         3,
         {{1, QStringLiteral("autre fenêtre du projet (titre « .logicx »)")},
          {2, QStringLiteral("fenêtre du projet")}}},
        {"no project: an untitled window of 95 % of the main one",
         {{1, QRectF(0, 0, 950, 1000), 0, {}}, {2, square, 0, {}}},
         untitledMain,
         {},
         std::nullopt,
         {{1, QStringLiteral("niveau 0, sans titre, presque aussi grande que la fenêtre principale")},
          {2, QStringLiteral("fenêtre du projet")}}},
        {"no project: 85 %",
         {{2, square, 0, {}}, {1, QRectF(0, 0, 850, 1000), 0, {}}},
         untitledMain,
         {},
         1,
         {{2, QStringLiteral("fenêtre du projet")}}},
        {"no project: a titled window is taken at any size",
         {{1, square, 0, {}}, {2, square, 0, QStringLiteral("Mixer")}},
         untitledMain,
         {},
         2,
         {{1, QStringLiteral("fenêtre du projet")}}},
        {"two windows both like the tree's main window: none is taken",
         {{1, square, 0, {}}, {2, square, 3, {}}},
         untitledMain,
         {},
         std::nullopt,
         {{1, QStringLiteral("fenêtre du projet")}, {2, QStringLiteral("autre fenêtre principale de Logic")}}},
        {"the windows behind the chosen one are not examined",
         {{9, pluginFrame, 3, QStringLiteral("Channel EQ")}, {2, mainFrame, 0, project}, {3, pluginFrame, 0, {}}},
         {},
         {},
         9,
         {}},
        {"the main window told by its title, smaller than the plug-in's",
         {{5, QRectF(0, 0, 2400, 1350), 3, QStringLiteral("Alchemy")},
          {1, mainFrame, 0, QStringLiteral("Démo - Pistes")}},
         {},
         {},
         5,
         {}},
        {"another main window",
         {{1, mainFrame, 0, QStringLiteral("Démo - Pistes")},
          {4, smallProject, 0, QStringLiteral("Démo - Pistes")},
          {5, pluginFrame, 3, {}}},
         {},
         {},
         5,
         {{1, QStringLiteral("fenêtre du projet")}, {4, QStringLiteral("autre fenêtre principale de Logic")}}},
        {"no main window known: none is taken",
         {{5, pluginFrame, 3, QStringLiteral("Channel EQ")}, {1, mainFrame, 0, {}}},
         {},
         {},
         std::nullopt,
         {{5, untold}, {1, untold}}},
        {"the window titled with the plug-in's name, even so",
         {{5, pluginFrame, 3, QStringLiteral("Channel EQ")}, {1, mainFrame, 0, {}}},
         {},
         QStringLiteral("Channel EQ"),
         5,
         {}},
        {"the window titled with the plug-in's name comes first",
         {{6, smallProject, 0, QStringLiteral("Démo - Mixer")},
          {1, mainFrame, 0, project},
          {5, pluginFrame, 3, QStringLiteral("Channel EQ")}},
         {},
         QStringLiteral("Channel EQ"),
         5,
         {{6, QStringLiteral("une autre fenêtre porte le nom du plugin")}, {1, QStringLiteral("fenêtre du projet")}}},
    };
    for (const auto& c : cases) {
        const LogicWindowScan scan = LogicWindowFinder::classifyLogicWindows(c.candidates, c.tree, c.plugin);
        EXPECT_EQ(scan.pluginWindow ? std::optional<quint32>(scan.pluginWindow->id) : std::nullopt, c.chosen)
            << c.label;
        EXPECT_EQ(scan.reasons, c.reasons) << c.label;
    }
}

TEST_F(LogicWindowFinderTest, APluginWindowOfAnySizeIsItsOwnOrNone) {
    // From one point above the minimum, through the exact size of the main window, to larger than
    // it: size alone must not make a plug-in window pass for the main one.
    const QList<QSizeF> sizes = {{151, 101}, {1400, 130}, {1500, 1000}, {2400, 1350}};
    // How the main window is titled, and whether that tells it without the tree.
    const QList<std::pair<QString, bool>> titles = {
        {QStringLiteral("Démo.logicx - Pistes"), true},
        {QStringLiteral("Démo - Pistes"), true},
        {QStringLiteral("Démo"), false},
    };
    for (const QSizeF& size : sizes) {
        for (const auto& [title, told] : titles) {
            for (const bool fromTree : {false, true}) {
                // The origin (40, 60) and the title keep the 1500×1000 case distinct from the main
                // window, which has the same size but lies at (0, 0).
                const QList<LogicWindow> candidates = {{2, QRectF(QPointF(40, 60), size), 3, QStringLiteral("Alchemy")},
                                                       {1, mainFrame, 0, title}};
                const auto tree =
                    fromTree ? std::optional(LogicWindowFinder::TreeWindow{mainFrame, title}) : std::nullopt;
                const auto chosen = LogicWindowFinder::classifyLogicWindows(candidates, tree).pluginWindow;
                // The plug-in window is chosen as soon as the title or the tree tells the main
                // window. Only "Démo" without a tree leaves both unknown, and then nothing is
                // chosen rather than a guess.
                const std::optional<quint32> expected = told || fromTree ? std::optional<quint32>(2) : std::nullopt;
                EXPECT_EQ(chosen ? std::optional(chosen->id) : std::nullopt, expected)
                    << size.width() << "×" << size.height() << ", " << title.toStdString() << ", tree " << fromTree;
            }
        }
    }
}

TEST_F(LogicWindowFinderTest, ReportGivesEachWindowItsVerdictFromOneRead) {
    // One window for each verdict, front to back: too small, the project's, chosen, and behind the
    // chosen one. Unlike the reasons of a scan, the report also has a line for the last.
    list.setWindows({logic(10, QRectF(300, 200, 140, 90), QStringLiteral("Palette")),
                     logic(13, mainFrame, QStringLiteral("Démo.logicx - Pistes")), logic(11, pluginFrame, {}, 3),
                     logic(12, pluginFrame, QStringLiteral("Channel EQ"), 3)});
    // A window that shows up after the first read must not be called too small.
    list.onRead = [this](int read) {
        if (read == 2)
            list.setWindows({logic(14, QRectF(0, 0, 100, 50))});
    };
    EXPECT_EQ(finder.logicWindowReport().join('\n').toStdString(),
              (QStringList{"n°10, 140×90, niveau 0, « Palette » — ignorée : trop petite (minimum 150×100)",
                           "n°13, 1500×1000, niveau 0, « Démo.logicx - Pistes » — ignorée : fenêtre du projet",
                           "n°11, 600×400, niveau 3 — RETENUE",
                           "n°12, 600×400, niveau 3, « Channel EQ » — ignorée : une autre fenêtre est plus en avant"})
                  .join('\n')
                  .toStdString());
    // Sizes and verdicts must come from the same snapshot. A second read would have shown window
    // 14 alone, out of step with the first.
    EXPECT_EQ(list.reads, 1);

    // The counter stands at 1, so the next read is the second: left in place, the hook would put
    // window 14 back into the list emptied below.
    list.onRead = nullptr;
    list.setWindows({});
    EXPECT_EQ(finder.logicWindowReport(),
              QStringList{"aucune fenêtre visible de Logic (Logic masqué, autre bureau ?)"});
}

// Adds an accessibility tree to the fakes. Until a test calls the window helper, the application
// is there but lists no windows.
class LogicWindowInsetsTest : public LogicWindowFinderTest {
protected:
    void SetUp() override { accessibility.addApplication(application); }

    // Frames are in screen coordinates, for the children too, not relative to the window. Each
    // call adds to the windows already there and sets the application's list again from the whole
    // of them.
    std::shared_ptr<ax::Node> window(const QRectF& frame, const QList<QRectF>& children = {}) {
        auto node = ax::Node::make(QStringLiteral("AXWindow"));
        node->set(QStringLiteral("AXPosition"), ax::Value::point(frame.topLeft()))
            .set(QStringLiteral("AXSize"), ax::Value::size(frame.size()));
        for (const QRectF& child : children)
            node->addChild(ax::Node::make(QStringLiteral("AXGroup")))
                ->set(QStringLiteral("AXPosition"), ax::Value::point(child.topLeft()))
                .set(QStringLiteral("AXSize"), ax::Value::size(child.size()));
        application->root()->addChild(node);
        windows.push_back(node->element());
        application->root()->set(QStringLiteral("AXWindows"), ax::Value(windows));
        return node;
    }
    // Top and bottom insets of the plug-in window, or none.
    std::optional<std::pair<double, double>> insets() const {
        const auto found = finder.pluginWindowInsets(pluginFrame);
        return found ? std::optional(std::pair(found->top, found->bottom)) : std::nullopt;
    }

    std::shared_ptr<ax::Application> application = ax::Application::make(qint32(logicPid), clock);
    ax::Value::List windows;
};

// The largest child is the view and counts for neither band. A header child must end above half
// the height, whatever its width, and the top inset is its end plus 4: 40 gives 44, 199 gives 203,
// while 200, half of 400, no longer counts. A footer must be wider than half the window, so 301 of
// 600 counts and 300 does not, and its 24 are taken without a margin.
TEST_F(LogicWindowInsetsTest, HeaderAndFooterBandsAroundTheLargestChild) {
    const double top = pluginFrame.top();
    const double bottom = pluginFrame.bottom();
    // Runs from 190 to 526, which leaves 40 above it for a header and 24 below it for a footer.
    const QRectF view(200, top + 40, 600, 336);
    const struct {
        const char* label;
        QList<QRectF> children;
        std::pair<double, double> expected;
    } cases[] = {
        {"no children", {}, {0, 0}},
        {"the view alone", {view}, {0, 0}},
        {"header and footer", {QRectF(200, top, 600, 40), view, QRectF(200, bottom - 24, 600, 24)}, {44, 24}},
        {"a header child ending at 199", {view, QRectF(700, top + 150, 20, 49)}, {203, 0}},
        {"one ending at 200 is not the header's", {view, QRectF(700, top + 150, 20, 50)}, {0, 0}},
        {"a footer no wider than half the window", {view, QRectF(200, bottom - 24, 300, 24)}, {0, 0}},
        {"a footer just wider", {view, QRectF(200, bottom - 24, 301, 24)}, {0, 24}},
        {"a child without height", {view, QRectF(200, top, 600, 0)}, {0, 0}},
        {"the largest child is the view even at the top",
         {QRectF(200, top, 600, 380), QRectF(200, top, 600, 30)},
         {34, 0}},
    };
    for (const auto& c : cases) {
        // Both the tree and the list of elements must be emptied, or the window of the previous
        // case would still match the frame and could be measured instead.
        application->root()->removeAllChildren();
        windows.clear();
        // Listed first and with another frame, so the plug-in window has to be found by its frame
        // and not by its rank.
        window(QRectF(0, 0, 1500, 1000), {QRectF(0, 0, 1500, 80)});
        // Each edge and each dimension is off by less than 4, the top by 3.9, and the window still
        // matches. The expected insets count from the frame asked for, not from this shifted one:
        // with the latter the header would not give 44.
        window(pluginFrame.adjusted(1, -3.9, 3, -0.9), c.children);
        EXPECT_EQ(insets(), c.expected) << c.label;
    }
    // The lookup must leave its own timeout on the application's element, instead of the one it
    // had.
    EXPECT_EQ(application->root()->messagingTimeout(), LogicWindowFinder::messagingTimeout);
}

TEST_F(LogicWindowInsetsTest, NoInsetsWithoutTrustLogicOrAMatchingWindow) {
    // The left edge is 4 too far right and the width 4 too small. The tolerance excludes 4 itself,
    // whereas 3.9 passed above.
    window(pluginFrame.adjusted(4, 0, 0, 0), {QRectF(200, 150, 600, 40)});
    EXPECT_FALSE(insets()) << "a frame off by exactly 4";

    window(pluginFrame, {QRectF(200, 150, 600, 40), QRectF(200, 190, 600, 360)});
    // Shows that the tree can be measured before each condition is taken away in turn. Each is
    // restored before the next, so that a failure has one cause only.
    EXPECT_TRUE(insets());
    accessibility.setTrusted(false);
    EXPECT_FALSE(insets()) << "not trusted";
    accessibility.setTrusted(true);
    running.reset();
    EXPECT_FALSE(insets()) << "Logic not running";
    running = logicPid;

    // The attribute holds a string where an element is expected, which must yield no insets.
    application->root()->set(QStringLiteral("AXWindows"), ax::Value(ax::Value::List{ax::Value("AXWindow")}));
    EXPECT_FALSE(insets()) << "windows not elements";
}

TEST_F(LogicWindowInsetsTest, TheTreesMainWindowTellsLogicsOwnApart) {
    list.setWindows({logic(2, QRectF(40, 60, 2400, 1350), {}, 3), logic(1, mainFrame, QStringLiteral("Démo"))});
    // The application is registered but names no main window yet.
    EXPECT_EQ(finder.treeMainWindow(), std::nullopt);
    EXPECT_EQ(chosen(), std::nullopt) << "neither the title nor the tree tells the main window";

    const auto main = window(mainFrame);
    main->set(QStringLiteral("AXTitle"), ax::Value("Démo"));
    // This attribute is what tells the main window. Once it is set, "Démo" is recognised although
    // its title says nothing, and window 2 is chosen despite being larger.
    application->root()->set(QStringLiteral("AXMainWindow"), ax::Value(main->element()));
    EXPECT_EQ(finder.treeMainWindow(), (LogicWindowFinder::TreeWindow{mainFrame, QStringLiteral("Démo")}));
    EXPECT_EQ(chosen(), 2u);
    accessibility.setTrusted(false);
    EXPECT_EQ(finder.treeMainWindow(), std::nullopt);
}

TEST_F(LogicWindowInsetsTest, PhotographIsCroppedByTheInsetsOnTheMainThread) {
    list.setWindows({logic(11, pluginFrame, QStringLiteral("Channel EQ"), 3), logic(13, mainFrame, "A.logicx")});
    window(pluginFrame, {QRectF(200, 150, 600, 40), QRectF(200, 190, 600, 336), QRectF(200, 526, 600, 24)});
    // As large as the window's frame, so the insets can be read directly as rows of pixels. The 40
    // rows painted grey below stand for the header.
    QImage picture(600, 400, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 600; ++x)
            picture.setPixelColor(x, y, Qt::darkGray);
    screen.windows.insert(11, {picture, 1});

    QImage image;
    // The call must come from another thread, because this one has to run the queue that carries
    // the grab.
    std::thread worker([&] { image = finder.captureLogicPluginWindow(); });
    // Goes before the join: the worker waits for the grab, which only happens when this thread
    // runs the queue, so joining first would block both.
    ASSERT_TRUE(queue.runUntil([&] { return !screen.grabs.isEmpty(); }));
    worker.join();
    EXPECT_EQ(screen.thread, std::this_thread::get_id());
    // 44 is the 40 of the header plus the margin of 4, and 24 is the footer, which leaves 332
    // rows.
    EXPECT_EQ(image.size(), QSize(600, 400 - 44 - 24));
    // The first row is blue, so the grey header is gone. The footer shows only in the height.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(LogicWindowFinderTest, PhotographFailures) {
    list.setWindows({logic(11, pluginFrame, QStringLiteral("Channel EQ"), 3), logic(13, mainFrame, "A.logicx")});
    // The screen holds no picture for window 11, so it is found but cannot be photographed, and
    // the error carries its summary.
    EXPECT_EQ(thrown<LogicCaptureError>([&] { finder.captureLogicPluginWindow(); }),
              LogicCaptureError::logicWindowNotCapturable(QStringLiteral("n°11, 600×400, niveau 3, « Channel EQ »")));
    // With 11 passed over, only the project's window remains, and this is a different error from
    // the one above.
    EXPECT_EQ(thrown<LogicCaptureError>([&] { finder.captureLogicPluginWindow({11}); }),
              LogicCaptureError::noLogicPluginWindow());

    screen.granted = false;
    // Forgets the earlier attempts, so that an empty list afterwards proves that the refusal came
    // before any grab.
    screen.grabs.clear();
    const auto denied = thrown<CaptureError>([&] { finder.captureLogicPluginWindow(); });
    ASSERT_TRUE(denied);
    EXPECT_EQ(denied->kind(), CaptureError::Case::permissionDenied);
    // The refused capture asks for the permission once, and the earlier calls, made with it
    // granted, did not ask.
    EXPECT_EQ(screen.requests, 1);
    EXPECT_TRUE(screen.grabs.isEmpty());

    EXPECT_EQ(LogicCaptureError::noLogicPluginWindow().description(),
              QStringLiteral("Aucune fenêtre de plugin ouverte dans Logic Pro (ni à l'insertion, ni via le bouton "
                             "« open » du slot)."));
    EXPECT_EQ(LogicCaptureError::logicWindowNotCapturable(QStringLiteral("n°1, 200×200, niveau 3")).description(),
              QStringLiteral("Fenêtre du plugin trouvée (n°1, 200×200, niveau 3) mais ScreenCaptureKit ne la propose "
                             "pas : autorisation Enregistrement de l'écran à réactiver ?"));
}

TEST_F(LogicWindowFinderTest, WaitPollsUntilTheWindowShowsOrTheMonotonicDeadlinePasses) {
    list.setWindows({logic(13, mainFrame, QStringLiteral("A.logicx"))});
    list.setWindowsAfter(3s, {logic(11, pluginFrame, {}, 3), logic(13, mainFrame, QStringLiteral("A.logicx"))});
    const auto start = clock.now();
    const auto found = finder.waitForLogicPluginWindow(10s, {});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, 11u);
    EXPECT_GE(clock.now() - start, 3s);
    // One polling step of 250 ms at most after the window appears at 3 s.
    EXPECT_LE(clock.now() - start, 3250ms);

    // Passed over, the window is never found: one last scan just after the deadline, even with
    // the wall clock set back meanwhile.
    list.reads = 0;
    const auto second = clock.now();
    list.onRead = [this](int read) {
        // Puts the wall clock back an hour. A deadline measured on it would come an hour late, and
        // the wait below would not last exactly 10 s.
        if (read == 2)
            clock.setDate(clock.date().addSecs(-3600));
    };
    EXPECT_FALSE(finder.waitForLogicPluginWindow(10s, {}, {11}));
    EXPECT_EQ(clock.now() - second, 10s);
    // A first read at once, then one every 250 ms: 10 s make 40 more, the last of them at the
    // deadline.
    EXPECT_EQ(list.reads, 1 + 40);
}

TEST_F(LogicWindowFinderTest, StopDuringTheWaitThrows) {
    platform::CancellationToken stop;
    // The stop arrives inside the fifth read, while a poll is under way. The list is empty, so no
    // window can end the wait before it.
    list.onRead = [&](int read) {
        if (read == 5)
            stop.cancel();
    };
    EXPECT_TRUE(thrown<CaptureCancelled>([&] { finder.waitForLogicPluginWindow(10s, stop); }));
    // No sixth read: the stop is noticed before the list is polled again, long before the 10 s are
    // over.
    EXPECT_EQ(list.reads, 5);
}

} // namespace
} // namespace orvane::logic
