// One scripted tree, read and driven through both backends of Accessibility: registered in
// process, and served by SimulatedAppServer over a real socket to a client that only knows the
// pid. Both must answer alike, so that tests in process stand for the simulated applications.

#include "OrvaneCore/insertion/AXNode.h"
#include "platform/SharedInstance.h"
#include "platform/ax/Accessibility.h"
#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "sim/app/SimulatedAppServer.h"
#include "tests/sim/RecordingReceiver.h"
#include "tests/sim/RuntimeFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <thread>

using namespace orvane;
using namespace orvane::platform;
using namespace orvane::platform::ax;
using namespace std::chrono_literals;

namespace {

enum class Backend { InProcess, Remote };

// GoogleTest finds this by its name and uses it to print the parameter in failure messages.
void PrintTo(Backend backend, std::ostream* out) {
    *out << (backend == Backend::InProcess ? "in process" : "remote");
}

// Each test runs once per backend on the same tree: one window whose children are, in this order,
// button, list and slow. Tests change the tree through the Node pointers and look at it through
// the Element handles, so a difference between the two shows a fault in the path between them.
class AccessibilityConformanceTest : public ::testing::TestWithParam<Backend> {
protected:
    AccessibilityConformanceTest() {
        window = app->root()->addChild(Node::make("AXWindow"));
        // AXMain and AXLinkedUIElement are made writable without being given a value; the write
        // test relies on both.
        window->set("AXTitle", "Projet - Pistes")
            .set("AXPosition", Value::point({10, 20}))
            .set("AXSize", Value::size({800, 600}))
            .setSettable("AXMain")
            .setSettable("AXLinkedUIElement");
        button = window->addChild(Node::make("AXButton"));
        // AXHelp fails with an error instead of being absent, so tests can tell a failing
        // attribute from an unsupported one such as AXSubrole.
        button->set("AXTitle", "Play")
            .set("AXValue", Value::integer(1))
            .set("AXDescription", "")
            .setError("AXHelp", Error::CannotComplete)
            .addAction("AXPress",
                       [](Node& pressed) {
                           pressed.addChild(Node::make("AXMenu"));
                           return Error::Success;
                       })
            .addAction("AXShowMenu", [](Node&) { return Error::CannotComplete; });
        list = window->addChild(Node::make("AXList"));
        // The row below exists in the tree, yet reading the children answers NoValue, so readers
        // must cope with an error where a list is expected.
        list->setError("AXChildren", Error::NoValue);
        list->addChild(Node::make("AXRow"));
        slow = window->addChild(Node::make("AXGroup"));
        // The 300 ms delay is what the time-out test measures its limits against: 0.2 s is too
        // short for it, 0.5 s is enough.
        slow->set("AXTitle", "Lent").setResponseTime(300ms);
    }

    // Only the in-process case registers the application with `ax`. In the remote case `ax` is
    // told nothing and has just the pid to go by, and the check on remote() confirms which path
    // the handle takes.
    void SetUp() override {
        if (GetParam() == Backend::InProcess)
            ax.addApplication(app);
        else
            ASSERT_TRUE(server.serve(*app, input));
        // The pid is the test's own in both cases, since the server runs inside this process too.
        application = ax.createApplication(::getpid());
        ASSERT_FALSE(application.isNull());
        ASSERT_EQ(application.remote() != nullptr, GetParam() == Backend::Remote);
        const auto children = read(application, "AXChildren");
        ASSERT_TRUE(children && children->asList() && children->asList()->size() == 1);
        // The handles are fetched by walking down from the application, as a client would do, and
        // not taken from the nodes.
        windowElement = *children->asList()->front().asElement();
        buttonElement = child(windowElement, 0);
        listElement = child(windowElement, 1);
        slowElement = child(windowElement, 2);
    }

    // Checks the error code and hands back the value, which is what lets tests call it for the
    // check alone and drop the result.
    std::optional<Value> read(const Element& element, const QString& attribute, Error expected = Error::Success) {
        std::optional<Value> value;
        EXPECT_EQ(ax.copyAttributeValue(element, attribute, value), expected) << qPrintable(attribute);
        return value;
    }

    // Gives a null Element when the child is missing; a request on that answers IllegalArgument,
    // so a wrong index shows up in the next check.
    Element child(const Element& parent, size_t index) {
        const auto children = read(parent, "AXChildren");
        if (!children || !children->asList() || children->asList()->size() <= index)
            return Element();
        return children->asList()->at(index).asElement().value_or(Element());
    }

    // How long one read of "AXTitle" took, and what it answered.
    std::pair<Error, std::chrono::duration<double>> timedRead(const Element& element) {
        const auto start = std::chrono::steady_clock::now();
        std::optional<Value> value;
        const Error error = ax.copyAttributeValue(element, "AXTitle", value);
        return {error, std::chrono::steady_clock::now() - start};
    }

    // Members are destroyed in reverse order, so the server goes before the input receiver and
    // application it was given, and the runtime folder goes last. `scope` refers to `ax` and must
    // stay declared after it.
    sim::RuntimeFolder runtime;
    Accessibility ax;
    SharedInstance<Accessibility>::Scope scope{ax};
    std::shared_ptr<Application> app = Application::make(::getpid());
    std::shared_ptr<Node> window, button, list, slow;
    sim::RecordingReceiver input;
    sim::SimulatedAppServer server;
    Element application, windowElement, buttonElement, listElement, slowElement;
};

TEST_P(AccessibilityConformanceTest, ReadsConvertAsTheDriverExpects) {
    const AXNode windowNode(windowElement), buttonNode(buttonElement), listNode(listElement);
    EXPECT_EQ(windowNode.title(), "Projet - Pistes");
    EXPECT_EQ(windowNode.role(), "AXWindow");
    EXPECT_EQ(windowNode.frame(), QRectF(10, 20, 800, 600));
    // The integer 1 is turned into text by value(), while stringAttribute() accepts only real
    // strings and gives nothing.
    EXPECT_EQ(buttonNode.value(), "1");
    EXPECT_EQ(buttonNode.stringAttribute("AXValue"), std::nullopt);
    // The button has no AXEnabled attribute, so an absent one counts as enabled.
    EXPECT_TRUE(buttonNode.isEnabled());
    EXPECT_EQ(buttonNode.attribute("AXHelp"), std::nullopt);
    EXPECT_EQ(buttonNode.parent(), windowNode);
    EXPECT_EQ(AXNode(application).parent(), std::nullopt);
    // The NoValue error on the list's children becomes an empty list at this level.
    EXPECT_TRUE(listNode.children().isEmpty());
    EXPECT_EQ(windowNode.children(), QList<AXNode>({buttonNode, listNode, AXNode(slowElement)}));
    EXPECT_EQ(buttonNode.actionNames(), QStringList({"AXPress", "AXShowMenu"}));

    const AXNode::Snapshot snapshot = buttonNode.snapshot();
    EXPECT_EQ(snapshot.role, "AXButton");
    EXPECT_EQ(snapshot.title, "Play");
    EXPECT_EQ(snapshot.value, "1");
    // A snapshot drops the CannotComplete error and leaves the field empty; the missing frame ends
    // the same way.
    EXPECT_EQ(snapshot.help, std::nullopt);
    EXPECT_EQ(snapshot.frame, std::nullopt);
    EXPECT_EQ(snapshot.summary(), " | Play");
    EXPECT_EQ(windowNode.snapshot().children, windowNode.children());

    std::optional<Value> values;
    const QStringList attributes = {"AXRole", "AXHelp", "AXTitle", "AXSubrole"};
    EXPECT_EQ(ax.copyMultipleAttributeValues(buttonElement, attributes, Accessibility::CopyOption::None, values),
              Error::Success);
    // Without StopOnError the call succeeds and each answer keeps the place of its attribute, with
    // errors standing in for values: AXHelp comes second and AXSubrole fourth.
    EXPECT_EQ(values, Value(Value::List{"AXButton", Value::error(Error::CannotComplete), "Play",
                                        Value::error(Error::AttributeUnsupported)}));
    // Stops at AXHelp, the first of the two failing attributes, so its CannotComplete is returned
    // and not the AttributeUnsupported of AXSubrole.
    EXPECT_EQ(ax.copyMultipleAttributeValues(buttonElement, attributes, Accessibility::CopyOption::StopOnError, values),
              Error::CannotComplete);
    // `values` still held the four answers of the previous call, so this also shows that a failed
    // call empties it.
    EXPECT_EQ(values, std::nullopt);
    read(listElement, "AXChildren", Error::NoValue);
    read(buttonElement, "AXSubrole", Error::AttributeUnsupported);
}

TEST_P(AccessibilityConformanceTest, HandlesOfOneElementAreEqualUntilItGoes) {
    // The child is fetched anew, so equality and hash must rest on the element meant and not on
    // the handle object.
    EXPECT_EQ(child(windowElement, 0), buttonElement);
    EXPECT_EQ(qHash(child(windowElement, 0)), qHash(buttonElement));
    EXPECT_EQ(read(buttonElement, "AXParent"), Value(windowElement));
    EXPECT_EQ(read(windowElement, "AXParent"), Value(application));
    EXPECT_EQ(ax.createApplication(::getpid()), application);
    EXPECT_NE(buttonElement, windowElement);
    EXPECT_NE(buttonElement, Element());

    // Taken out of the tree, an element answers no more; put back, it answers again.
    slow->removeFromParent();
    read(slowElement, "AXTitle", Error::InvalidUIElement);
    window->addChild(slow);
    // A child is added at the end, and slow was the last one before, so it returns to index 2.
    EXPECT_EQ(child(windowElement, 2), slowElement);
    // Dropped, it is gone for good; what takes its place is another element.
    button->addChild(Node::make("AXMenu"));
    const Element menu = child(buttonElement, 0);
    // The test holds no pointer to this menu, only a handle, and a handle does not keep the node
    // alive.
    button->removeAllChildren();
    read(menu, "AXRole", Error::InvalidUIElement);
    EXPECT_EQ(ax.performAction(menu, "AXPress"), Error::InvalidUIElement);
    button->addChild(Node::make("AXMenu"));
    // Same role, same parent and same index as the menu before it, yet it must not be equal to the
    // old handle.
    EXPECT_NE(child(buttonElement, 0), menu);
}

TEST_P(AccessibilityConformanceTest, WritesAndActionsReachTheTree) {
    EXPECT_EQ(ax.setAttributeValue(windowElement, "AXMain", Value::boolean(true)), Error::Success);
    EXPECT_EQ(window->value("AXMain"), Value::boolean(true));
    // An element written travels back to the node it stands for.
    EXPECT_EQ(ax.setAttributeValue(windowElement, "AXLinkedUIElement", buttonElement), Error::Success);
    // Looks at the node directly: the handle written by the client must have become the tree's own
    // element for the button. The read below checks the way back to the client's handle.
    EXPECT_EQ(window->value("AXLinkedUIElement"), Value(button->element()));
    EXPECT_EQ(read(windowElement, "AXLinkedUIElement"), Value(buttonElement));
    // AXTitle exists and can be read, but was never made settable, and a write to it is reported
    // as unsupported.
    EXPECT_EQ(ax.setAttributeValue(buttonElement, "AXTitle", "Stop"), Error::AttributeUnsupported);

    EXPECT_EQ(ax.performAction(buttonElement, "AXPress"), Error::Success);
    // AXPress adds a menu under the button, so finding it there proves that the action ran on the
    // served tree.
    EXPECT_EQ(read(child(buttonElement, 0), "AXRole"), Value("AXMenu"));
    EXPECT_EQ(ax.performAction(buttonElement, "AXShowMenu"), Error::CannotComplete);
    // Differs from AXShowMenu above, which exists and fails by itself; AXCancel was never added to
    // the button.
    EXPECT_EQ(ax.performAction(buttonElement, "AXCancel"), Error::ActionUnsupported);
}

TEST_P(AccessibilityConformanceTest, TheHookRunsBeforeEachAnswer) {
    int answered = 0;
    // The title read must already show the number set by the hook for that same request: "1", then
    // "2". The third call removes the button before its own title is looked up, so that read fails
    // at once.
    app->setBeforeRequest([&] {
        window->set("AXTitle", QString::number(++answered));
        if (answered == 3)
            button->removeFromParent();
    });
    EXPECT_EQ(read(windowElement, "AXTitle"), Value("1"));
    EXPECT_EQ(read(windowElement, "AXTitle"), Value("2"));
    read(buttonElement, "AXTitle", Error::InvalidUIElement);
    // The hook refers to the local `answered`, so it must be taken off before the test returns.
    app->setBeforeRequest({});
}

TEST_P(AccessibilityConformanceTest, MessagingTimeOutsBoundEachRequest) {
    // Zero is not among the refused values: further down it removes a limit that was set.
    for (const float refused : {-1.0f, std::nanf("")})
        EXPECT_EQ(ax.setMessagingTimeout(slowElement, refused), Error::IllegalArgument);
    EXPECT_EQ(ax.setMessagingTimeout(Element(), 1.0f), Error::IllegalArgument);

    // By default (6 s) a reply 0.3 s late is waited for.
    EXPECT_EQ(timedRead(slowElement).first, Error::Success);

    // The application's 0.2 s bounds every element without its own.
    ASSERT_EQ(ax.setMessagingTimeout(application, 0.2f), Error::Success);
    const auto [error, waited] = timedRead(slowElement);
    EXPECT_EQ(error, Error::CannotComplete);
    // The reply needs 0.3 s and the limit is 0.2 s. A wait between 0.19 s and 0.29 s shows that
    // the call gave up at the limit, neither at once nor when the reply came.
    EXPECT_GE(waited, 0.19s);
    EXPECT_LT(waited, 0.29s);
    // The late reply is not taken for the next request's.
    EXPECT_EQ(read(windowElement, "AXTitle"), Value("Projet - Pistes"));
    EXPECT_EQ(read(buttonElement, "AXTitle"), Value("Play"));

    // The element's own 0.5 s takes precedence over the application's 0.2 s, and the reply at 0.3
    // s arrives in time.
    ASSERT_EQ(ax.setMessagingTimeout(slowElement, 0.5f), Error::Success);
    EXPECT_EQ(timedRead(slowElement).first, Error::Success);
    // Zero drops the element's own limit, so the application's 0.2 s applies again and the read
    // fails.
    ASSERT_EQ(ax.setMessagingTimeout(slowElement, 0), Error::Success);
    EXPECT_EQ(timedRead(slowElement).first, Error::CannotComplete);
    // Zero on the application brings back the default of 6 s.
    ASSERT_EQ(ax.setMessagingTimeout(application, 0), Error::Success);
    EXPECT_EQ(timedRead(slowElement).first, Error::Success);
}

TEST_P(AccessibilityConformanceTest, RequestsNoOneMayAnswerFailAsThePlatformsDo) {
    std::optional<Value> value;
    // Sends all five kinds of request and expects the same error from each. `value` is shared
    // between calls and checked last, so no failed request may leave anything in it.
    const auto everyRequest = [&](const Element& element, Error expected, const char* what) {
        EXPECT_EQ(ax.copyAttributeValue(element, "AXRole", value), expected) << what;
        EXPECT_EQ(ax.copyMultipleAttributeValues(element, {"AXRole"}, Accessibility::CopyOption::None, value), expected)
            << what;
        EXPECT_EQ(ax.copyActionNames(element, value), expected) << what;
        EXPECT_EQ(ax.performAction(element, "AXPress"), expected) << what;
        EXPECT_EQ(ax.setAttributeValue(element, "AXMain", Value::boolean(true)), expected) << what;
        EXPECT_EQ(value, std::nullopt) << what;
    };
    everyRequest(Element(), Error::IllegalArgument, "null element");
    // No process serves this pid.
    everyRequest(ax.createApplication(0x7ffffff0), Error::CannotComplete, "no application");

    const qint64 before = app->requestCount();
    ax.setTrusted(false);
    everyRequest(buttonElement, Error::APIDisabled, "untrusted");
    // The count has not moved, so the five requests were refused before they reached the
    // application.
    EXPECT_EQ(app->requestCount(), before);
    ax.setTrusted(true);

    // Comes last because nothing can be read afterwards. The error is CannotComplete and not
    // InvalidUIElement, since the whole application is gone and not just one element.
    app->quit();
    everyRequest(buttonElement, Error::CannotComplete, "quit");
    everyRequest(application, Error::CannotComplete, "quit");
}

TEST_P(AccessibilityConformanceTest, EightThreadsReadAtOnce) {
    // Threads only count mismatches, and the one check is made after they have ended. In all 8 ×
    // 50 = 400 snapshots are taken.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                const AXNode::Snapshot snapshot = AXNode(windowElement).snapshot();
                // The size is tested before front(), which must not be called on an empty list.
                // Asking the first child for its title is one more request, made while the other
                // threads send theirs.
                if (snapshot.title != "Projet - Pistes" || snapshot.children.size() != 3 ||
                    snapshot.children.front().title() != "Play")
                    ++wrong;
            }
        });
    }
    // The threads use `wrong` and the fixture by reference, so all must have ended before the
    // count is read and the test returns.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}

// Test names may hold only letters, digits and underscores, so the "in process" that PrintTo
// writes could not serve here.
INSTANTIATE_TEST_SUITE_P(Backends, AccessibilityConformanceTest, ::testing::Values(Backend::InProcess, Backend::Remote),
                         [](const auto& info) { return info.param == Backend::InProcess ? "InProcess" : "Remote"; });

} // namespace
