/*
 * Drives a simulated accessibility service in process and checks what it answers to reads, writes,
 * actions and timeout settings. The fixture builds a small tree of nodes under one application;
 * tests script the nodes directly, then ask through the service with element handles, as a client
 * would. A request passes the trust check, finds the application and the node behind the handle,
 * waits out the response time on a virtual clock, and then gives a value or an error. Two tests
 * add a second thread to change the tree while requests run. The order of scripting calls matters,
 * since a later change of an attribute can replace an earlier one.
 */
#include "platform/ax/Accessibility.h"
#include "platform/SharedInstance.h"
#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "platform/fakes/VirtualClock.h"

#include <gtest/gtest.h>

#include <thread>

using namespace orvane::platform;
using namespace orvane::platform::ax;
using namespace std::chrono_literals;

namespace {

// Differs from the process numbers 7, 8, 9 and 77 used below, which must have no application or
// one that quit.
constexpr qint32 pid = 4242;

// Each test starts with a fresh service and the tree application root, window, button. The window
// has a title, while the button has only the role it was made with, so a test can count on its
// other attributes being unsupported until it sets them.
class AccessibilityTest : public ::testing::Test {
protected:
    // The members declared below are already built when this body runs, so the application exists
    // before it is registered. Registration comes before the tree is filled, and nodes added later
    // are found just the same.
    AccessibilityTest() {
        ax.addApplication(app);
        window = app->root()->addChild(Node::make("AXWindow"));
        window->set("AXTitle", "Projet - Pistes");
        button = window->addChild(Node::make("AXButton"));
    }

    // Checks the error with EXPECT, so a mismatch is reported with the attribute's name and the
    // test goes on. The value starts out empty, which lets callers compare a failed read with
    // nullopt.
    std::optional<Value> read(const std::shared_ptr<Node>& node, const QString& attribute, Error expected) {
        std::optional<Value> value;
        EXPECT_EQ(ax.copyAttributeValue(node->element(), attribute, value), expected) << qPrintable(attribute);
        return value;
    }

    // Declaration order counts here: the scope refers to the service and the application to the
    // clock, so each is built after what it uses and destroyed before it.
    Accessibility ax;
    SharedInstance<Accessibility>::Scope scope{ax};
    VirtualClock clock;
    std::shared_ptr<Application> app = Application::make(pid, clock);
    std::shared_ptr<Node> window;
    std::shared_ptr<Node> button;
};

TEST_F(AccessibilityTest, HandlesOfOneElementCompareEqual) {
    // The handle is made from the process number alone, yet must equal the one the application's
    // root gives, in hash as well, or a handle used as a hash key would be missed.
    const Element application = ax.createApplication(pid);
    EXPECT_EQ(application, app->element());
    EXPECT_EQ(qHash(application), qHash(app->element()));
    EXPECT_EQ(read(window, "AXParent", Error::Success), Value(application));
    // The way back from a handle to its node; for a process without an application, below, it ends
    // in a null pointer.
    EXPECT_EQ(application.node(), app->root());
    EXPECT_NE(window->element(), button->element());

    // Elements of processes that run no application.
    EXPECT_EQ(ax.createApplication(7), ax.createApplication(7));
    // Without a node to compare, the process number has to tell such handles apart, and they must
    // still differ from the null element.
    EXPECT_NE(ax.createApplication(7), ax.createApplication(8));
    EXPECT_NE(ax.createApplication(7), Element());
    EXPECT_TRUE(Element().isNull());
    EXPECT_EQ(ax.createApplication(7).node(), nullptr);
}

// AXHelp carries a value and a scripted error at once, and AXValue only a getter, so the table
// shows which source wins when an attribute is read.
TEST_F(AccessibilityTest, AReadAnswersTheScriptedErrorThenTheGetterThenTheValueThenTheStructure) {
    button->set("AXTitle", "Play")
        .setGetter("AXValue", [](const Node&) { return Value::integer(3); })
        .setGetter("AXDescription", [](const Node&) { return std::nullopt; })
        .set("AXHelp", "aide")
        .setError("AXHelp", Error::CannotComplete)
        .setSettable("AXFocused");
    auto list = window->addChild(Node::make("AXList"));
    // The list does have a child, yet the scripted error hides it: the structure answers last.
    list->setError("AXChildren", Error::NoValue);
    list->addChild(Node::make("AXRow"));

    struct Case {
        std::shared_ptr<Node> node;
        QString attribute;
        Error error;
        std::optional<Value> value;
    };
    // An attribute known but empty gives NoValue: AXFocused is settable without a value, and the
    // getter of AXDescription returns nothing. AXSubrole was never mentioned to the node, so it is
    // AttributeUnsupported. Children and parent come from the tree without being set, and a button
    // without children gives an empty list, not an error.
    const Case cases[] = {
        {button, "AXTitle", Error::Success, Value("Play")},
        {button, "AXValue", Error::Success, Value::integer(3)},
        {button, "AXDescription", Error::NoValue, std::nullopt},
        {button, "AXHelp", Error::CannotComplete, std::nullopt},
        {button, "AXFocused", Error::NoValue, std::nullopt},
        {button, "AXSubrole", Error::AttributeUnsupported, std::nullopt},
        {button, "AXChildren", Error::Success, Value(Value::List{})},
        {window, "AXChildren", Error::Success, Value(Value::List{button->element(), list->element()})},
        {list, "AXChildren", Error::NoValue, std::nullopt},
        {list, "AXParent", Error::Success, Value(window->element())},
        {app->root(), "AXParent", Error::NoValue, std::nullopt},
        {app->root(), "AXRole", Error::Success, Value("AXApplication")},
    };
    // Each case is asked twice, through the service and on the node itself, and both ways must
    // agree on the value; only the service also tells the error.
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.node, c.attribute, c.error), c.value) << qPrintable(c.attribute);
        EXPECT_EQ(c.node->value(c.attribute), c.value) << qPrintable(c.attribute);
    }

    // Setting the value again lifts the scripted error, so no separate call is needed to make the
    // attribute answer.
    button->set("AXHelp", "aide");
    EXPECT_EQ(read(button, "AXHelp", Error::Success), Value("aide"));
    button->remove("AXTitle");
    read(button, "AXTitle", Error::AttributeUnsupported);
}

// Each attribute gets the same kinds of change in another order. A value replaces an earlier
// getter or error, and a getter replaces an earlier value, but making an attribute settable
// survives a later value or error.
TEST_F(AccessibilityTest, TheLastChangeOfAnAttributeDecidesItsReadsAndWrites) {
    const auto getter = [](const Node&) { return Value::integer(3); };
    button->set("AXTitle", "Play").setGetter("AXTitle", getter);
    button->setGetter("AXValue", getter).set("AXValue", "Stop");
    button->setSettable("AXFocused").set("AXFocused", Value::boolean(false));
    button->set("AXHelp", "aide").setSettable("AXHelp").setError("AXHelp", Error::CannotComplete);
    button->setError("AXEnabled", Error::CannotComplete)
        .setSettable("AXEnabled")
        .set("AXEnabled", Value::boolean(true));

    struct Case {
        QString attribute;
        Error error;
        std::optional<Value> value;
        Error write;
    };
    // AXTitle got its getter last and reads 3, while AXValue got its value last and reads "Stop".
    // Neither was made settable, so both refuse the write; the other three accept it, even AXHelp,
    // whose reads fail.
    const Case cases[] = {
        {"AXTitle", Error::Success, Value::integer(3), Error::AttributeUnsupported},
        {"AXValue", Error::Success, Value("Stop"), Error::AttributeUnsupported},
        {"AXFocused", Error::Success, Value::boolean(false), Error::Success},
        {"AXHelp", Error::CannotComplete, std::nullopt, Error::Success},
        {"AXEnabled", Error::Success, Value::boolean(true), Error::Success},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(button, c.attribute, c.error), c.value) << qPrintable(c.attribute);
        // The several-attribute request reads stored values its own way.
        std::optional<Value> values;
        // This request succeeds even when its single attribute fails; the failure shows up inside
        // the list instead.
        ASSERT_EQ(
            ax.copyMultipleAttributeValues(button->element(), {c.attribute}, Accessibility::CopyOption::None, values),
            Error::Success);
        // For AXHelp the expected list is one error value holding CannotComplete, for the others
        // the plain value.
        EXPECT_EQ(values, Value(Value::List{c.value.value_or(Value::error(c.error))})) << qPrintable(c.attribute);
        // The write comes last in the loop body, since a stored "écrit" would change what the two
        // reads above expect.
        EXPECT_EQ(ax.setAttributeValue(button->element(), c.attribute, "écrit"), c.write) << qPrintable(c.attribute);
    }
    // A write stores its value under a scripted error, which still answers first.
    read(button, "AXHelp", Error::CannotComplete);
    // Replaces the false set before the loop, which proves that the write reached the store and
    // did not merely report success.
    EXPECT_EQ(read(button, "AXFocused", Error::Success), Value("écrit"));
}

// The answer keeps the order of the names asked, with an error value standing where an attribute
// failed, so a caller can match results to names by position.
TEST_F(AccessibilityTest, SeveralAttributesComeBackInOneRequestWithErrorsInPlace) {
    button->set("AXTitle", "Play");
    const QStringList attributes = {"AXRole", "AXHelp", "AXTitle"};
    std::optional<Value> values;
    const qint64 before = app->requestCount();

    EXPECT_EQ(ax.copyMultipleAttributeValues(button->element(), attributes, Accessibility::CopyOption::None, values),
              Error::Success);
    // Three names cost one request, not three; the counter would show it if the attributes were
    // fetched one by one.
    EXPECT_EQ(app->requestCount(), before + 1);
    EXPECT_EQ(values, Value(Value::List{"AXButton", Value::error(Error::AttributeUnsupported), "Play"}));

    // The second name, AXHelp, fails, so the whole call takes its error.
    EXPECT_EQ(
        ax.copyMultipleAttributeValues(button->element(), attributes, Accessibility::CopyOption::StopOnError, values),
        Error::AttributeUnsupported);
    // The list left by the earlier call is cleared too: a caller never finds old values beside an
    // error.
    EXPECT_EQ(values, std::nullopt);

    // A name no node had when the list was first asked, then taken by one: the same list finds it.
    const QStringList later = {"AXRole", "AXNamedLater"};
    // Asked once before the name exists, so that anything remembered about this list of names must
    // not hide the attribute set below.
    ax.copyMultipleAttributeValues(button->element(), later, Accessibility::CopyOption::None, values);
    EXPECT_EQ(values, Value(Value::List{"AXButton", Value::error(Error::AttributeUnsupported)}));
    button->set("AXNamedLater", "Ici");
    ax.copyMultipleAttributeValues(button->element(), later, Accessibility::CopyOption::None, values);
    EXPECT_EQ(values, Value(Value::List{"AXButton", "Ici"}));

    // An application that answers out of turn.
    button->setMultipleReply(Error::Success, Value(Value::List{"AXButton"}));
    ax.copyMultipleAttributeValues(button->element(), attributes, Accessibility::CopyOption::None, values);
    // One value for three names: a scripted reply is handed on as it stands, so callers have to
    // cope with a list of the wrong length.
    EXPECT_EQ(values, Value(Value::List{"AXButton"}));
    button->setMultipleReply(Error::Failure, Value("ignored"));
    // With an error scripted, the value given beside it is dropped and the output is emptied.
    EXPECT_EQ(ax.copyMultipleAttributeValues(button->element(), attributes, Accessibility::CopyOption::None, values),
              Error::Failure);
    EXPECT_EQ(values, std::nullopt);
    button->clearMultipleReply();
    ax.copyMultipleAttributeValues(button->element(), {"AXRole"}, Accessibility::CopyOption::None, values);
    EXPECT_EQ(values, Value(Value::List{"AXButton"}));
}

// Past a few hundred names a node no longer finds its attributes by number but by a scan; both
// must find each one, also once others are gone.
TEST_F(AccessibilityTest, ANodeOfManyAttributesFindsEachOneAlsoAfterRemovals) {
    // Three hundred names, AXMany0 to AXMany299, each holding its own number, so a mix-up between
    // two attributes shows as a wrong value.
    QStringList names;
    for (int i = 0; i < 300; ++i) {
        names.append(QStringLiteral("AXMany%1").arg(i));
        button->set(names.back(), Value::integer(i));
    }
    // One request for the whole list. With StopOnError a single name not found fails the call, and
    // the ASSERT then leaves only this lambda, before the values are looked at.
    const auto readsBack = [&](const QStringList& asked) {
        std::optional<Value> values;
        ASSERT_EQ(
            ax.copyMultipleAttributeValues(button->element(), asked, Accessibility::CopyOption::StopOnError, values),
            Error::Success);
        // The expected number is read back from the name: "AXMany" has six characters, so
        // "AXMany17" gives 17. This holds after removals too, when position and number no longer
        // match.
        for (qsizetype i = 0; i < asked.size(); ++i)
            EXPECT_EQ(values->asList()->at(size_t(i)), Value::integer(asked[i].mid(6).toInt())) << qPrintable(asked[i]);
    };
    readsBack(names);
    EXPECT_EQ(read(button, "AXRole", Error::Success), Value("AXButton"));

    // The first names taken are among those found by number: every other one goes, moving the rest.
    button->remove("AXRole");
    // The list shrinks with each take, so a growing index skips one name each time: 0 takes
    // AXMany0, 1 takes AXMany2, 49 takes AXMany98. 250 names are left to read back.
    for (int i = 0; i < 50; ++i)
        button->remove(names.takeAt(i));
    readsBack(names);
    // A removed name must be unknown again, not answer with the value of an attribute that moved
    // into its place.
    read(button, "AXRole", Error::AttributeUnsupported);
    read(button, "AXMany0", Error::AttributeUnsupported);
}

// An action may be added without a callback and then simply succeeds; with one, the callback's
// error becomes the result of the request.
TEST_F(AccessibilityTest, ActionsRunCallbacksThatMayChangeTheTreeAndMakeRequests) {
    std::optional<Value> titleSeen;
    button->addAction("AXPress")
        .addAction("AXShowMenu", [](Node&) { return Error::CannotComplete; })
        .addAction("Ouvrir");
    // Given its callback later, the action keeps its place.
    button->addAction("AXPress", [&](Node& pressed) {
        // A menu opens under the pressed control, as in a real application.
        pressed.addChild(Node::make("AXMenu"));
        // A request made from inside a request: performing an action must leave the service and
        // the tree open to the callback, or this read and the child added above could not finish.
        titleSeen = read(window, "AXTitle", Error::Success);
        return Error::Success;
    });

    std::optional<Value> names;
    EXPECT_EQ(ax.copyActionNames(button->element(), names), Error::Success);
    // AXPress was added first and given its callback last, but still leads the list.
    EXPECT_EQ(names, Value(Value::List{"AXPress", "AXShowMenu", "Ouvrir"}));

    EXPECT_EQ(ax.performAction(button->element(), "AXPress"), Error::Success);
    EXPECT_EQ(titleSeen, Value("Projet - Pistes"));
    // ASSERT, because the next line takes the first child and must not run on an empty list.
    ASSERT_EQ(button->children().size(), 1);
    EXPECT_EQ(read(button->children().first(), "AXRole", Error::Success), Value("AXMenu"));

    EXPECT_EQ(ax.performAction(button->element(), "AXShowMenu"), Error::CannotComplete);
    // No callback was given for this one, so the request succeeds without doing anything; a name
    // never added, as in the next line, is refused.
    EXPECT_EQ(ax.performAction(button->element(), "Ouvrir"), Error::Success);
    EXPECT_EQ(ax.performAction(button->element(), "AXCancel"), Error::ActionUnsupported);

    button->removeAction("AXShowMenu");
    EXPECT_EQ(button->actionNames(), QStringList({"AXPress", "Ouvrir"}));
}

// The three nodes cover the three ways a write can go: settable without a setter stores the value,
// settable with a setter leaves everything to it, and an attribute not settable refuses.
TEST_F(AccessibilityTest, WritesGoToTheSetterOrTheStoreOfSettableAttributes) {
    std::optional<Value> written;
    app->root()->setSettable("AXFrontmost");
    // The setter stores the value itself. Its result depends on whether the value is a Boolean at
    // all, not on which one: false would succeed too, while the text "oui" gives IllegalArgument.
    window->setSettable("AXMain", [&](Node& node, const Value& value) {
        written = value;
        node.set("AXMain", value);
        return value.asBoolean() ? Error::Success : Error::IllegalArgument;
    });
    button->set("AXTitle", "Play");

    EXPECT_EQ(ax.setAttributeValue(app->element(), "AXFrontmost", Value::boolean(true)), Error::Success);
    EXPECT_EQ(read(app->root(), "AXFrontmost", Error::Success), Value::boolean(true));

    EXPECT_EQ(ax.setAttributeValue(window->element(), "AXMain", Value::boolean(true)), Error::Success);
    EXPECT_EQ(written, Value::boolean(true));
    EXPECT_EQ(ax.setAttributeValue(window->element(), "AXMain", "oui"), Error::IllegalArgument);

    EXPECT_EQ(ax.setAttributeValue(button->element(), "AXTitle", "Stop"), Error::AttributeUnsupported);
    // The refused write must leave the old value in place.
    EXPECT_EQ(read(button, "AXTitle", Error::Success), Value("Play"));
    // AXFocused has neither value nor settable mark here, and the write must not create it.
    EXPECT_EQ(ax.setAttributeValue(button->element(), "AXFocused", Value::boolean(true)), Error::AttributeUnsupported);
}

// Prepares elements that can no longer answer, each for another reason, and puts the five kinds of
// request to every one; the error depends on the element, not on the request.
TEST_F(AccessibilityTest, RequestsFailAsThePlatformsDoWhenNoElementCanAnswer) {
    auto removed = window->addChild(Node::make("AXSheet"));
    // The handle is taken while the node is in the tree, as a client would hold one from before
    // the removal.
    const Element removedElement = removed->element();
    removed->removeFromParent();
    // Only the handle is kept, not the node, so the tree has the last hold on the menu. Clearing
    // the window's children takes the fixture's button out of the tree as well.
    const Element dropped = window->addChild(Node::make("AXMenu"))->element();
    window->removeAllChildren();
    auto quitting = Application::make(77, clock);
    auto quitButton = quitting->root()->addChild(Node::make("AXButton"));
    ax.addApplication(quitting);
    quitting->quit();

    struct Case {
        const char* what;
        Element element;
        Error error;
    };
    const Case cases[] = {
        {"null element", Element(), Error::IllegalArgument},
        {"process without application", ax.createApplication(9), Error::CannotComplete},
        {"application that quit", quitting->element(), Error::CannotComplete},
        {"element of an application that quit", quitButton->element(), Error::CannotComplete},
        {"element taken out of the tree", removedElement, Error::InvalidUIElement},
        {"element the tree dropped", dropped, Error::InvalidUIElement},
    };
    // All five must agree on the error, and the three that return something must leave the output
    // empty.
    for (const Case& c : cases) {
        std::optional<Value> value;
        EXPECT_EQ(ax.copyAttributeValue(c.element, "AXRole", value), c.error) << c.what;
        EXPECT_EQ(value, std::nullopt) << c.what;
        EXPECT_EQ(ax.copyMultipleAttributeValues(c.element, {"AXRole"}, Accessibility::CopyOption::None, value),
                  c.error)
            << c.what;
        EXPECT_EQ(ax.copyActionNames(c.element, value), c.error) << c.what;
        EXPECT_EQ(ax.performAction(c.element, "AXPress"), c.error) << c.what;
        EXPECT_EQ(ax.setAttributeValue(c.element, "AXFocused", Value::boolean(true)), c.error) << c.what;
    }
    // Two of the cases belong to the application that quit, and each gets five requests: 2 × 5 =
    // 10. Requests it can no longer answer are counted all the same.
    EXPECT_EQ(quitting->requestCount(), 10);
    EXPECT_EQ(ax.application(77), nullptr);
    // A handle made for the process number after the quit must not stand for the application that
    // had it before.
    EXPECT_NE(ax.createApplication(77), quitting->element());

    // Put back in the tree, an element answers again.
    window->addChild(removed);
    read(removed, "AXRole", Error::Success);

    ax.setTrusted(false);
    const qint64 before = app->requestCount();
    read(window, "AXRole", Error::APIDisabled);
    // The button left the tree with the window's children above, yet the error is APIDisabled and
    // not InvalidUIElement: trust is checked before the element, and the application never sees
    // the request.
    EXPECT_EQ(ax.performAction(button->element(), "AXPress"), Error::APIDisabled);
    EXPECT_EQ(app->requestCount(), before);
}

// A node's effective timeout is its own if set, else the application's, else the default. Setting
// one is no request, so the count stays as it was.
TEST_F(AccessibilityTest, MessagingTimeOutsAreKeptPerElementWithTheApplicationsAsDefault) {
    const qint64 before = app->requestCount();
    EXPECT_EQ(button->effectiveMessagingTimeout(), Node::defaultMessagingTimeout);

    EXPECT_EQ(ax.setMessagingTimeout(app->element(), 2.0f), Error::Success);
    // The button follows the application's two seconds without taking them over as its own value,
    // so a later change there would still reach it.
    EXPECT_EQ(button->messagingTimeout(), std::nullopt);
    EXPECT_EQ(button->effectiveMessagingTimeout(), 2.0f);

    EXPECT_EQ(ax.setMessagingTimeout(button->element(), 0.5f), Error::Success);
    EXPECT_EQ(button->messagingTimeout(), 0.5f);
    EXPECT_EQ(window->effectiveMessagingTimeout(), 2.0f);

    // Negative and NaN timeouts and a null element are refused, and the 0.5 set before must
    // survive all three calls.
    EXPECT_EQ(ax.setMessagingTimeout(button->element(), -1.0f), Error::IllegalArgument);
    EXPECT_EQ(ax.setMessagingTimeout(button->element(), std::numeric_limits<float>::quiet_NaN()),
              Error::IllegalArgument);
    EXPECT_EQ(ax.setMessagingTimeout(Element(), 1.0f), Error::IllegalArgument);
    EXPECT_EQ(button->messagingTimeout(), 0.5f);
    // Zero is accepted and means no timeout of its own: the button falls back from 0.5 to the
    // application's 2.
    EXPECT_EQ(ax.setMessagingTimeout(button->element(), 0), Error::Success);
    EXPECT_EQ(button->effectiveMessagingTimeout(), 2.0f);

    // Local to this process: it reaches no application, even one that is gone.
    EXPECT_EQ(ax.setMessagingTimeout(ax.createApplication(9), 1.0f), Error::Success);
    EXPECT_EQ(app->requestCount(), before);
}

// One response time, two outcomes: a second fits in the window's two seconds but not in the
// button's half. Nobody advances the clock here, so the waiting itself moves it and the elapsed
// times can be compared exactly.
TEST_F(AccessibilityTest, ASlowApplicationAnswersWithinTheTimeOutOrTheRequestFails) {
    app->setResponseTime(1s);
    ax.setMessagingTimeout(app->element(), 2.0f);
    ax.setMessagingTimeout(button->element(), 0.5f);
    button->set("AXTitle", "Play");

    auto start = clock.now();
    EXPECT_EQ(read(window, "AXTitle", Error::Success), Value("Projet - Pistes"));
    EXPECT_EQ(clock.now() - start, 1s);

    start = clock.now();
    read(button, "AXTitle", Error::CannotComplete);
    // The caller waits for its timeout only, not for the full second the answer would have taken.
    EXPECT_EQ(clock.now() - start, 500ms);
    // The button has no such action, but the timeout strikes before that could be told, hence
    // CannotComplete and not ActionUnsupported.
    EXPECT_EQ(ax.performAction(button->element(), "AXPress"), Error::CannotComplete);
    // Two reads and one action; requests that timed out count, and the two timeout settings do
    // not.
    EXPECT_EQ(app->requestCount(), 3);
}

TEST_F(AccessibilityTest, AnApplicationThatQuitsWhileAnsweringFailsTheRequest) {
    // In manual mode the clock stands still until advance is called, which keeps the request
    // waiting for as long as the test needs.
    clock.setManual(true);
    app->setResponseTime(1s);
    Error error = Error::Success;
    std::thread driver([&] {
        std::optional<Value> value;
        error = ax.copyAttributeValue(window->element(), "AXTitle", value);
    });
    // Quitting before the request has begun to wait would test a plain dead application instead,
    // so wait until the other thread sleeps on the clock.
    while (clock.sleepers() < 1)
        std::this_thread::yield();
    // The tree stays usable while a request waits for its answer.
    window->set("AXTitle", "Autre");
    app->quit();
    // Lets the sleeping request go on; without this the join would wait forever. The error is read
    // only after the join, so the plain variable needs no lock.
    clock.advance(1s);
    driver.join();
    EXPECT_EQ(error, Error::CannotComplete);
}

TEST_F(AccessibilityTest, MovingANodeChangesBothParents) {
    auto other = app->root()->addChild(Node::make("AXWindow"));
    auto first = other->addChild(Node::make("AXButton"));

    // Read before the move too: what a read gives follows every change of the children.
    EXPECT_EQ(read(window, "AXChildren", Error::Success), Value(Value::List{button->element()}));
    // No removal from the window comes first: inserting a node that has a parent takes it from
    // there, so it is never a child of two.
    other->insertChild(0, button);
    EXPECT_EQ(button->parent(), other);
    EXPECT_EQ(other->children(), QList<std::shared_ptr<Node>>({button, first}));
    EXPECT_TRUE(window->children().isEmpty());
    EXPECT_EQ(read(window, "AXChildren", Error::Success), Value(Value::List{}));
    EXPECT_EQ(read(other, "AXChildren", Error::Success), Value(Value::List{button->element(), first->element()}));
    EXPECT_EQ(read(button, "AXParent", Error::Success), Value(other->element()));
    EXPECT_EQ(button->application(), app);

    // The test still holds the removed node, so it can be asked for its parent and application,
    // which are both gone.
    other->removeChild(first);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(first->application(), nullptr);
    EXPECT_EQ(other->children(), QList<std::shared_ptr<Node>>({button}));
    EXPECT_EQ(read(other, "AXChildren", Error::Success), Value(Value::List{button->element()}));
    other->removeAllChildren();
    EXPECT_EQ(read(other, "AXChildren", Error::Success), Value(Value::List{}));
}

TEST_F(AccessibilityTest, ANodeWhoseParentIsGoneIsOutOfTheTree) {
    // The window goes while its button is still held: the button's way to the root ends there.
    window->removeFromParent();
    // The fixture's own pointer has to go too, or the window would live on as the button's parent
    // outside the tree.
    window.reset();
    EXPECT_EQ(button->parent(), nullptr);
    EXPECT_EQ(button->application(), nullptr);
    read(button, "AXRole", Error::InvalidUIElement);
    // A node left without a parent can be adopted anywhere in the tree and then answers again.
    app->root()->addChild(button);
    EXPECT_EQ(read(button, "AXParent", Error::Success), Value(app->element()));
}

// The prompt needs both the option set to true and missing trust. An empty map and an explicit
// false only report the state.
TEST_F(AccessibilityTest, TheUserIsAskedForTrustOnlyWhenAskedForAndUntrusted) {
    const QVariantMap prompt = {{Accessibility::trustedCheckOptionPrompt, true}};
    EXPECT_TRUE(ax.isProcessTrusted());
    EXPECT_TRUE(ax.isProcessTrustedWithOptions(prompt));
    EXPECT_EQ(ax.trustPromptCount(), 0);

    ax.setTrusted(false);
    EXPECT_FALSE(ax.isProcessTrusted());
    EXPECT_FALSE(ax.isProcessTrustedWithOptions({}));
    EXPECT_FALSE(ax.isProcessTrustedWithOptions({{Accessibility::trustedCheckOptionPrompt, false}}));
    EXPECT_EQ(ax.trustPromptCount(), 0);
    // The prompt is counted, but the answer is still false: asking does not grant trust.
    EXPECT_FALSE(ax.isProcessTrustedWithOptions(prompt));
    EXPECT_EQ(ax.trustPromptCount(), 1);
}

TEST_F(AccessibilityTest, TheTreeStandsRequestsWhileAnotherThreadChangesIt) {
    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, failures{0};
    std::thread driver([&] {
        // Goes on after the main thread is done until at least one read succeeded, so a driver
        // that starts late cannot end the test without having read anything.
        while (!done || reads == 0) {
            std::optional<Value> children;
            if (ax.copyAttributeValue(window->element(), "AXChildren", children) != Error::Success || !children ||
                !children->asList()) {
                ++failures;
                continue;
            }
            ++reads;
            for (const Value& child : *children->asList()) {
                std::optional<Value> values;
                // The result is not checked, because the row may have been removed since its
                // parent's children were read; the call only has to cope with it.
                ax.copyMultipleAttributeValues(*child.asElement(), {"AXRole", "AXTitle"},
                                               Accessibility::CopyOption::None, values);
            }
        }
    });
    // Clearing after every third row makes the list grow and shrink under the reader. The first
    // pass, i = 0, already takes the fixture's button away.
    for (int i = 0; i < 2000; ++i) {
        auto row = window->addChild(Node::make("AXRow"));
        row->set("AXTitle", QString::number(i));
        if (i % 3 == 0)
            window->removeAllChildren();
    }
    done = true;
    driver.join();

    EXPECT_GT(reads, 0);
    EXPECT_EQ(failures, 0); // the window's children read whole every time
    std::optional<Value> children;
    ASSERT_EQ(ax.copyAttributeValue(window->element(), "AXChildren", children), Error::Success);
    ASSERT_TRUE(children && children->asList());
    // The last clearing is at i = 1998, divisible by 3, so only the row of i = 1999 remains.
    EXPECT_EQ(children->asList()->size(), 1); // the row added after the last clearing
}

} // namespace
