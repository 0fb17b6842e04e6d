/*
 * Exercises how the frame of a device is found in Live's window through the accessibility tree,
 * and how Live's main window is picked from the window list. A first fixture builds a fake
 * application whose nodes the tests fill, then compares the located frame, zone, position and
 * French explanation. The walk sends one request per element, so request counts and a virtual
 * clock show where it stopped without real waiting. A second fixture feeds window entries to the
 * picker and compares the chosen id. List order matters in both, since ties go to the element or
 * window met first.
 */
#include "AbletonOrvane/capture/LiveDeviceFrame.h"
#include "platform/SharedInstance.h"
#include "platform/ax/Accessibility.h"
#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "platform/fakes/FakeRunningApplication.h"
#include "platform/fakes/FakeScreenCapture.h"
#include "platform/fakes/FakeWindowList.h"
#include "platform/fakes/FakeWorkspace.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/VirtualClock.h"

#include <gtest/gtest.h>

namespace orvane::live {
namespace {

using namespace platform::ax;
using namespace std::chrono_literals;
using platform::FakeWindowList;

// Ties the fakes together: the accessibility application, the running application and Live's
// window entries all carry it. The window picker leaves out an entry with another id.
constexpr qint32 livePid = 4310;
const QRectF windowFrame(0, 0, 1512, 982);
const QString device = QStringLiteral("Reverb");
// Closes the explanation when no group matched and the fallback by identifier found no element
// either.
const QString noDevice = QStringLiteral(" ; repli : aucun élément « TrackView.Device[0] »");

// Describes a node to build. An empty optional leaves the attribute unset, which is not the same
// as an empty string; the role is always passed on, so an empty role can be tested too.
struct Element {
    QString role = QStringLiteral("AXGroup");
    std::optional<QString> title;
    std::optional<QString> identifier;
    std::optional<QRectF> frame;
};

Element group(const QString& identifier, const QRectF& frame) {
    return {QStringLiteral("AXGroup"), device, identifier, frame};
}

Element untitled(const std::optional<QString>& identifier, const std::optional<QRectF>& frame) {
    return {QStringLiteral("AXGroup"), std::nullopt, identifier, frame};
}

class LiveDeviceFrameAccessibilityTest : public ::testing::Test {
protected:
    LiveDeviceFrameAccessibilityTest() {
        ax.addApplication(app);
        window = addWindow(windowFrame);
    }

    // A window has to be both a child of the root and listed in AXWindows, so the whole list is
    // set again after each addition. Without a frame the node gets neither position nor size.
    std::shared_ptr<Node> addWindow(const std::optional<QRectF>& frame) {
        auto made = app->root()->addChild(Node::make("AXWindow"));
        if (frame)
            made->set("AXPosition", Value::point(frame->topLeft())).set("AXSize", Value::size(frame->size()));
        windows.push_back(made->element());
        app->root()->set("AXWindows", Value(windows));
        return made;
    }
    // Returns the new node so that a test can hang children below it or give it a response time.
    static std::shared_ptr<Node> add(const std::shared_ptr<Node>& parent, const Element& element) {
        auto made = parent->addChild(Node::make(element.role));
        if (element.title)
            made->set("AXTitle", *element.title);
        if (element.identifier)
            made->set("AXIdentifier", *element.identifier);
        if (element.frame)
            made->set("AXPosition", Value::point(element.frame->topLeft()))
                .set("AXSize", Value::size(element.frame->size()));
        return made;
    }
    // Elements become children of the window in list order. The walk meets them in that order,
    // which decides ties.
    void addAll(const std::vector<Element>& elements) {
        for (const Element& element : elements)
            add(window, element);
    }
    LiveDeviceFrame::AXResult locate(const QString& name = device) {
        return LiveDeviceFrame::locateByAccessibility(livePid, windowFrame, name, cancel);
    }

    // Members are built in this order and destroyed in reverse, so the clock outlives the
    // application made with it, and ax outlives the scope that installs it as the shared instance.
    platform::VirtualClock clock;
    Accessibility ax;
    platform::SharedInstance<Accessibility>::Scope scope{ax};
    std::shared_ptr<Application> app = Application::make(livePid, clock);
    Value::List windows;
    std::shared_ptr<Node> window;
    platform::CancellationToken cancel;
};

TEST_F(LiveDeviceFrameAccessibilityTest, WithoutWindowsNothingIsWalked) {
    const QString refused = QStringLiteral("aucune fenêtre AX (autorisation Accessibilité refusée ?)");
    // The attribute is missing, then of the wrong type, then an empty list. The three give the
    // same refusal, with no zone and no device.
    const std::optional<Value> cases[] = {std::nullopt, Value("AXWindow"), Value(Value::List{})};
    for (const auto& windowsValue : cases) {
        if (windowsValue)
            app->root()->set("AXWindows", *windowsValue);
        else
            app->root()->remove("AXWindows");
        const qint64 before = app->requestCount();
        EXPECT_EQ(locate(), (LiveDeviceFrame::AXResult{std::nullopt, std::nullopt, std::nullopt, refused, false}));
        EXPECT_EQ(app->requestCount(), before + 1); // "AXWindows" alone
    }
}

TEST_F(LiveDeviceFrameAccessibilityTest, TheWindowNearestTheWindowListsFrameIsWalked) {
    // Each window holds one device whose x tells which window was walked.
    const auto deviceIn = [](const std::shared_ptr<Node>& in, double x) {
        add(in, group("TrackView.Device[0]", QRectF(x, 700, 200, 200)));
    };
    struct Case {
        const char* name;
        std::vector<std::optional<QRectF>> frames;
        double walkedX;
    };
    // The nearer frame differs from the reference by 4 in y and 3 in height, against 10 in x for
    // the other, so the second window wins. In the tie each differs by 3, one in x and one in
    // height, and the first stays.
    const Case cases[] = {
        {"a lone window without frame", {std::nullopt}, 100},
        {"a frame beats none", {std::nullopt, QRectF(500, 500, 10, 10)}, 200},
        {"the nearer frame", {QRectF(10, 0, 1512, 982), QRectF(0, 4, 1512, 985)}, 200},
        {"equal distances keep the first", {QRectF(3, 0, 1512, 982), QRectF(0, 0, 1512, 985)}, 100},
        {"exact after none", {std::nullopt, std::nullopt, windowFrame}, 300},
    };
    for (const Case& c : cases) {
        // The root's children and the fixture's own list are separate, so both are emptied.
        // Otherwise addWindow would list the windows of the previous case again.
        app->root()->removeAllChildren();
        windows.clear();
        // The device is at x = 100 in the first window, 200 in the second and 300 in the third.
        double x = 100;
        for (const auto& frame : c.frames) {
            deviceIn(addWindow(frame), x);
            x += 100;
        }
        const auto result = locate();
        ASSERT_TRUE(result.device) << c.name;
        EXPECT_EQ(result.device->x(), c.walkedX) << c.name;
    }
}

TEST_F(LiveDeviceFrameAccessibilityTest, TheWalkStopsAtTwentyThousandNodesAndDepthForty) {
    // 60 branches of 999 leaves, then a chain of 60 under the first leaf.
    for (int branch = 0; branch < 60; ++branch) {
        // A branch and its leaves make 1000 nodes, so the tree holds 60000 of them, three times
        // the limit.
        auto parent = add(window, untitled(QString("b%1").arg(branch), std::nullopt));
        for (int leaf = 0; leaf < 999; ++leaf)
            add(parent, untitled(std::nullopt, std::nullopt));
    }
    const qint64 before = app->requestCount();
    EXPECT_TRUE(locate().detail.startsWith(
        "aucun AXGroup « Reverb » dans la zone des appareils (20000 éléments AX, zone des appareils introuvable)"));
    // One request for the window list, then one per element that brings its attributes and
    // children together. A second request per element would double the cost of a walk and break
    // this count.
    EXPECT_EQ(app->requestCount() - before, 1 + 20000);

    window->removeAllChildren();
    auto parent = window;
    // The window is depth 0 and its first child depth 1. If d41 were read, it would count as a
    // second candidate and the detail would say so, even though d40, further left, would still
    // win.
    for (int depth = 1; depth < 60; ++depth)
        parent = add(parent, depth == 40 || depth == 41 ? group(QString("d%1").arg(depth), QRectF(depth, 700, 50, 50))
                                                        : untitled(std::nullopt, std::nullopt));
    const auto chain = locate();
    EXPECT_EQ(chain.detail,
              "AXGroup « Reverb » (d40) (40, 700, 50×50), zone des appareils introuvable"); // d41 is never read
}

TEST_F(LiveDeviceFrameAccessibilityTest, TheBestGroupTitledLikeTheDeviceIsChosen) {
    const QRectF zone(0, 640, 1512, 270);
    const QString zoneText = QStringLiteral("zone des appareils « TrackView » (0, 640, 1512×270)");
    struct Case {
        const char* name;
        // An untitled element is no candidate, even with an index. An identifier with a letter
        // between the brackets, or with text after them, counts as unindexed and leaves the
        // position empty.
        std::vector<Element> groups;
        std::optional<QRectF> device;
        std::optional<int> position;
        // The returned frame keeps its fractions while the text cuts them off, so 412.7 reads 412
        // and 290.9 reads 290.
        QString detail;
    };
    // The zone spans y 640 to 910 and x 0 to 1512. The last case shows the limits: a top at 637 is
    // refused but 638 passes, a height of 39 is refused, an x of 1512 lies just past the zone, and
    // the title has to match in case too. The accepted group ends at 638 + 274 = 912, two points
    // below the zone.
    const Case cases[] = {
        {"the lower index of two wins",
         {group("TrackView.Device[3]", QRectF(100, 655, 290, 240)),
          group("TrackView.Device[1]", QRectF(412.7, 655.2, 290.9, 240))},
         QRectF(412.7, 655.2, 290.9, 240),
         1,
         "AXGroup « Reverb » (TrackView.Device[1]) (412, 655, 290×240), 2 candidats, " + zoneText},
        {"an index beats none, even further right",
         {untitled("TrackView.Device[9]", QRectF(0, 655, 100, 100)), group("Other", QRectF(10, 655, 100, 100)),
          group("TrackView.Device[7]", QRectF(600, 655, 100, 100))},
         QRectF(600, 655, 100, 100),
         7,
         "AXGroup « Reverb » (TrackView.Device[7]) (600, 655, 100×100), 2 candidats, " + zoneText},
        {"leading zeros read as the number",
         {group("TrackView.Device[2]", QRectF(10, 655, 100, 100)),
          group("TrackView.Device[01]", QRectF(500, 655, 100, 100))},
         QRectF(500, 655, 100, 100),
         1,
         "AXGroup « Reverb » (TrackView.Device[01]) (500, 655, 100×100), 2 candidats, " + zoneText},
        {"unindexed: the leftmost, the first on a tie",
         {group("TrackView.Device[x]", QRectF(300, 655, 100, 100)),
          {"AXGroup", device, {}, QRectF(200, 655, 100, 100)},
          group("TrackView.Device[1]z", QRectF(200, 700, 100, 100))},
         QRectF(200, 655, 100, 100),
         std::nullopt,
         "AXGroup « Reverb » (200, 655, 100×100), 3 candidats, " + zoneText},
        {"above the zone, 39 points high, out of the zone's right, another role or title: none",
         {group("TrackView.Device[0]", QRectF(100, 637, 100, 100)),
          group("TrackView.Device[0]", QRectF(100, 655, 100, 39)),
          group("TrackView.Device[0]", QRectF(1512, 655, 100, 100)),
          {"AXSlider", device, "TrackView.Device[0]", QRectF(100, 655, 100, 100)},
          {"AXGroup", "reverb", "TrackView.Device[0]", QRectF(100, 655, 100, 100)},
          group("TrackView.Device[4]", QRectF(100, 638, 100, 274))},
         QRectF(100, 638, 100, 274),
         4,
         "AXGroup « Reverb » (TrackView.Device[4]) (100, 638, 100×274), " + zoneText},
    };
    for (const Case& c : cases) {
        // The window itself stays and its content is replaced, so a case sees its own elements
        // alone.
        window->removeAllChildren();
        add(window, untitled("TrackView", zone));
        addAll(c.groups);
        const auto result = locate();
        EXPECT_EQ(result, (LiveDeviceFrame::AXResult{c.device, zone, c.position, c.detail, false})) << c.name;
    }
}

TEST_F(LiveDeviceFrameAccessibilityTest, WithoutTrackViewTheZoneStartsBelowTheViewsOrMidWindow) {
    struct Case {
        const char* name;
        std::vector<Element> views;
        // Smallest y at which the group is still found; half a point higher up it is not.
        double lowestFound;
        QString zoneText;
    };
    // The views end at 100 + 400 = 500 and 100 + 500 = 600. The lower end counts, less 2 points of
    // tolerance, hence 598. A view or a TrackView without frame is passed over. With no such view
    // the limit is half the window, 982 / 2 = 491, and the browser's end at 900 plays no part.
    const Case cases[] = {
        {"below the lowest view",
         {untitled("SessionView", QRectF(0, 100, 1512, 400)), untitled("ArrangementView", QRectF(0, 100, 1512, 500)),
          untitled("SessionView", std::nullopt), untitled("TrackView", std::nullopt)},
         598,
         "zone des appareils introuvable (sous y = 600)"},
        {"mid-window", {untitled("Browser", QRectF(0, 100, 1512, 800))}, 491, "zone des appareils introuvable"},
    };
    for (const Case& c : cases) {
        for (const double y : {c.lowestFound, c.lowestFound - 0.5}) {
            window->removeAllChildren();
            addAll(c.views);
            add(window, group("TrackView.Device[0]", QRectF(10, y, 100, 100)));
            const auto result = locate();
            EXPECT_EQ(result.device.has_value(), y == c.lowestFound) << c.name << " " << y;
            // The estimated start limits the search but is not reported as a zone; that takes a
            // TrackView with a frame.
            EXPECT_EQ(result.zone, std::nullopt);
            EXPECT_TRUE(result.detail.contains(c.zoneText)) << qPrintable(result.detail);
        }
    }
}

TEST_F(LiveDeviceFrameAccessibilityTest, WithoutGroupTheDeviceZeroElementIsTheFallback) {
    // The element count that follows includes the window itself: with a TrackView and three
    // sliders it is 5.
    const QString none = QStringLiteral("aucun AXGroup « Reverb » dans la zone des appareils (");
    struct Case {
        const char* name;
        std::optional<QRectF> zone;
        std::vector<Element> elements;
        std::optional<QRectF> device;
        QString detail;
    };
    const QRectF tall(0, 600, 1512, 300), low(0, 600, 1512, 60);
    // The fallback goes by identifier rather than title, and then holds the element's height
    // against the zone's. For a zone 60 high, 54 passes and 53 is refused. Without a zone there is
    // nothing to compare with, and a height of 40 is enough. A missing frame or a width of 39 is
    // refused in any case. Sliders titled like the device are counted in the text but not used.
    const Case cases[] = {
        {"three sliders",
         tall,
         {{"AXSlider", device, {}, {}}, {"AXSlider", device, {}, {}}, {"AXSlider", device, {}, QRectF(0, 0, 9, 9)}},
         {},
         none + "5 éléments AX, zone des appareils « TrackView » (0, 600, 1512×300)), 3 AXSlider ignorés" + noDevice},
        {"one slider",
         std::nullopt,
         {{"AXSlider", device, {}, {}}},
         {},
         none + "2 éléments AX, zone des appareils introuvable), 1 AXSlider ignoré" + noDevice},
        {"too short for the zone",
         tall,
         {untitled("TrackView.Device[0]", QRectF(0, 600, 200, 100))},
         {},
         none + "3 éléments AX, zone des appareils « TrackView » (0, 600, 1512×300)) ; repli refusé : élément « "
                "TrackView.Device[0] » (AXGroup) (0, 600, 200×100) n'a pas la hauteur de la zone des appareils (100 pt "
                "au lieu de 300 pt)"},
        {"six points off a low zone pass",
         low,
         {untitled("TrackView.Device[0]", QRectF(0, 606, 200, 54)),
          {"AXGroup", "Autre", "TrackView.Device[0]", QRectF(0, 600, 200, 100)}},
         QRectF(0, 606, 200, 54),
         none + "4 éléments AX, zone des appareils « TrackView » (0, 600, 1512×60)) ; repli par la structure : "
                "élément « TrackView.Device[0] » (AXGroup) (0, 606, 200×54)"},
        {"seven off are refused",
         low,
         {untitled("TrackView.Device[0]", QRectF(0, 600, 200, 53))},
         {},
         none + "3 éléments AX, zone des appareils « TrackView » (0, 600, 1512×60)) ; repli refusé : élément « "
                "TrackView.Device[0] » (AXGroup) (0, 600, 200×53) n'a pas la hauteur de la zone des appareils (53 pt "
                "au lieu de 60 pt)"},
        {"without zone any height passes",
         std::nullopt,
         {{"AXGroup", "Autre", "TrackView.Device[0]", QRectF(0, 700, 200, 40)}},
         QRectF(0, 700, 200, 40),
         none + "2 éléments AX, zone des appareils introuvable) ; repli par la structure : élément « "
                "TrackView.Device[0] » (AXGroup, titre « Autre ») (0, 700, 200×40)"},
        {"without frame",
         tall,
         {{"AXLayoutItem", {}, "TrackView.Device[0]", {}}},
         {},
         none + "3 éléments AX, zone des appareils « TrackView » (0, 600, 1512×300)) ; repli refusé : élément « "
                "TrackView.Device[0] » (AXLayoutItem) sans cadre"},
        {"without role",
         tall,
         {{"", {}, "TrackView.Device[0]", {}}},
         {},
         none + "3 éléments AX, zone des appareils « TrackView » (0, 600, 1512×300)) ; repli refusé : élément « "
                "TrackView.Device[0] » (?) sans cadre"},
        {"too narrow",
         std::nullopt,
         {untitled("TrackView.Device[0]", QRectF(0, 700, 39, 200))},
         {},
         none + "2 éléments AX, zone des appareils introuvable) ; repli refusé : élément « TrackView.Device[0] » "
                "(AXGroup) (0, 700, 39×200) hors de la zone ou trop petit"},
    };
    for (const Case& c : cases) {
        window->removeAllChildren();
        if (c.zone)
            add(window, untitled("TrackView", c.zone));
        addAll(c.elements);
        const auto result = locate();
        EXPECT_EQ(result.detail, c.detail) << c.name;
        EXPECT_EQ(result.device, c.device) << c.name;
        EXPECT_EQ(result.zone, c.zone) << c.name;
        // The identifier ends in [0], so a device found this way has position 0. byStructure tells
        // the caller that the title did not confirm it, unlike a match by title.
        EXPECT_EQ(result.position, c.device ? std::optional<int>(0) : std::nullopt) << c.name;
        EXPECT_EQ(result.byStructure, c.device.has_value()) << c.name;
    }
}

TEST_F(LiveDeviceFrameAccessibilityTest, AnUnansweredRequestEndsTheWalkWithWhatWasRead) {
    add(window, untitled("TrackView", QRectF(0, 600, 1512, 300)));
    // The window and the TrackView are the first two elements read, so the child with index 2 is
    // the third and index 120 the 121st. The walk therefore ends with 120 elements read, and the
    // device at index 150 is not reached.
    for (int index = 2; index < 200; ++index) {
        auto made = add(window, index == 150 ? group("TrackView.Device[0]", QRectF(10, 610, 100, 280))
                                             : untitled(std::nullopt, std::nullopt));
        if (index == 120)
            made->setResponseTime(1h); // Live hangs there
    }
    const auto result = locate();
    // The request is given up after 3 seconds, not after the hour the node would take.
    EXPECT_EQ(clock.elapsed(), 3s);
    // What was read before the hang is kept, here the zone.
    EXPECT_EQ(result.zone, QRectF(0, 600, 1512, 300));
    EXPECT_EQ(result.device, std::nullopt);
    EXPECT_TRUE(result.detail.startsWith("aucun AXGroup « Reverb » dans la zone des appareils (120 éléments AX, "))
        << qPrintable(result.detail);
    EXPECT_TRUE(result.detail.endsWith(noDevice + " ; parcours interrompu après 120 éléments (Live ne répond plus)"))
        << qPrintable(result.detail);

    // Live quitting mid-walk ends it the same way, at once: it still answers the request during
    // which it quits, its 30th (the windows, then 29 elements).
    for (const auto& child : window->children())
        child->setResponseTime(std::nullopt);
    // Counts the requests of this second walk alone, as requestCount() also holds those of the
    // first.
    int requests = 0;
    app->setBeforeRequest([&] {
        if (++requests == 30)
            app->quit();
    });
    EXPECT_TRUE(locate().detail.endsWith(" ; parcours interrompu après 29 éléments (Live ne répond plus)"));
    // The total has not moved since the first walk: asking an application that has quit fails
    // without waiting.
    EXPECT_EQ(clock.elapsed(), 3s);
}

TEST_F(LiveDeviceFrameAccessibilityTest, AStopEndsTheWalkBeforeTheNextRequest) {
    // One second stays below the 3 seconds after which a request counts as unanswered, so these
    // children are slow but still read.
    for (int index = 0; index < 200; ++index)
        add(window, untitled(std::nullopt, std::nullopt))->setResponseTime(1s);
    app->setBeforeRequest([&] {
        // The stop arrives during the 50th request, which is still answered. The window list and
        // the window take no time, so the 48 children read after them make 48 seconds.
        if (app->requestCount() == 50)
            cancel.cancel();
    });
    const auto result = locate();
    EXPECT_EQ(app->requestCount(), 50);
    EXPECT_EQ(clock.elapsed(), 48s);
    // A stop is asked for by the caller, so it must not be reported as Live no longer answering.
    EXPECT_FALSE(result.detail.contains("parcours interrompu"));
}

class LiveMainWindowTest : public ::testing::Test {
protected:
    LiveMainWindowTest() {
        workspace.running = {std::make_shared<platform::FakeRunningApplication>(livePid, "com.ableton.live")};
    }
    // Replaces the whole window list before asking, so cases do not mix. The id is enough to tell
    // which entry was chosen.
    std::optional<quint32> mainId(const QList<QVariantMap>& entries) {
        list.setWindows(entries);
        const auto found = LiveDeviceFrame::mainWindow(windows);
        return found ? std::optional<quint32>(found->id) : std::nullopt;
    }
    static QVariantMap live(quint32 id, const QString& title, const QSizeF& size, int layer = 0) {
        return FakeWindowList::entry(id, livePid, "Live", title, QRectF(QPointF(0, 0), size), layer);
    }

    platform::VirtualClock clock;
    platform::ManualMainQueue queue{clock};
    FakeWindowList list{clock};
    platform::FakeWorkspace workspace;
    platform::FakeScreenCapture screen;
    ScreenCapture capture{screen};
    ScreenCapturePermission permission{screen, workspace};
    // Declared last because its constructor takes the members above, which must already exist.
    LiveWindows windows{list, workspace, capture, permission, clock, queue};
};

TEST_F(LiveMainWindowTest, TheTitledLargeWindowElseTheLargestUntitled) {
    const QSizeF small(800, 600), large(1512, 982);
    struct Case {
        const char* name;
        QList<QVariantMap> entries;
        std::optional<quint32> main;
    };
    // A title containing Ableton Live, in any case, wins by list order and not by size, so 2 beats
    // the larger 3. Failing that, untitled windows compete by area: 1512 × 982 equals 982 × 1512,
    // and the first stays. A width of 400 or a height of 300 is too small, while 401 × 301 passes.
    // A window with another title, such as a plug-in's or the settings, is not taken even when it
    // is the largest.
    const Case cases[] = {
        {"titled beats larger",
         {live(1, "", large), live(2, "Set.als - ABLETON LIVE 12 Suite", small), live(3, "Ableton Live", large)},
         2},
        {"the largest, the first on equal areas",
         {live(1, "Reverb/1-Audio", small), live(2, "", large), live(3, "", QSizeF(982, 1512))},
         2},
        {"other layers and small windows left out",
         {live(1, "Ableton Live", large, 1), live(2, "Ableton Live", QSizeF(400, 982)),
          live(3, "Ableton Live", QSizeF(1512, 300)), live(4, "", QSizeF(401, 301)),
          FakeWindowList::entry(5, 77, "Other", "Ableton Live", QRectF(0, 0, 1512, 982))},
         4},
        {"never a titled window, a plug-in's larger than Live's own included",
         {live(1, "Reverb/1-Audio", QSizeF(2400, 1350)), live(2, "Réglages", large), live(3, "", small)},
         3},
        {"none", {live(1, "Ableton Live", QSizeF(400, 300))}, std::nullopt},
        {"none but a plug-in's window", {live(1, "Reverb/1-Audio", QSizeF(2400, 1350))}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mainId(c.entries), c.main) << c.name;
}

} // namespace
} // namespace orvane::live
