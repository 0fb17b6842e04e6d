/*
 * Exercises AXNode against a simulated accessibility tree: an application root holding a window,
 * which holds a check box. A test changes the tree through Node (values, errors, actions, canned
 * replies) and reads the effect back through an AXNode wrapped around the same element, one
 * attribute at a time or as a snapshot. Most expectations concern what is not there: a missing,
 * mistyped or failed attribute becomes an absent value, an empty list or a default. Errors surface
 * as codes only from actions, writes and time-outs.
 */
#include "OrvaneCore/insertion/AXNode.h"

#include "platform/SharedInstance.h"
#include "platform/ax/Accessibility.h"
#include "platform/ax/Application.h"
#include "platform/ax/Node.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

using namespace orvane;
using namespace orvane::platform;
using ax::Error;
using ax::Node;
using ax::Value;

namespace {

// Shared by the fixture's application and by AXNode::application(pid), so that both stand for the
// same process.
constexpr qint32 pid = 501;

// Destruction runs in reverse order of declaration: the nodes and the application go first, then
// the scope, and last the Accessibility it published. Moving the scope above accessibility would
// break that.
class AXNodeTest : public ::testing::Test {
protected:
    AXNodeTest() {
        accessibility.addApplication(app);
        window = app->root()->addChild(Node::make("AXWindow"));
        control = window->addChild(Node::make("AXCheckBox"));
    }

    // Makes a new wrapper on each call, so comparing two wraps of one node relies on AXNode's
    // equality and not on object identity.
    static AXNode wrap(const std::shared_ptr<Node>& node) { return AXNode(node->element()); }

    ax::Accessibility accessibility;
    SharedInstance<ax::Accessibility>::Scope scope{accessibility};
    std::shared_ptr<ax::Application> app = ax::Application::make(pid);
    std::shared_ptr<Node> window;
    std::shared_ptr<Node> control;
};

// An empty string is still a text, unlike an absent one. Integers print in decimal over the whole
// qint64 range. Reals keep the digits that tell them apart, so 0.1 + 0.2 gives
// "0.30000000000000004", while -3.0 loses its fraction and gives "-3". A boolean gives nothing,
// not "1" or "true".
TEST(AXNodeTextTest, OnlyTextsAndNumbersGiveAText) {
    const struct {
        std::optional<Value> raw;
        std::optional<QString> text;
    } cases[] = {
        {Value("Play"), "Play"},
        {Value(""), ""},
        {Value::integer(1), "1"},
        {Value::integer(-12), "-12"},
        {Value::integer(0), "0"},
        {Value::integer(9), "9"},
        {Value::integer(10), "10"},
        {Value::integer(-1), "-1"},
        {Value::integer(1234567890123), "1234567890123"},
        {Value::integer(std::numeric_limits<qint64>::max()), "9223372036854775807"},
        {Value::integer(std::numeric_limits<qint64>::min()), "-9223372036854775808"},
        {Value::real(0.5), "0.5"},
        {Value::real(-3.0), "-3"},
        {Value::real(0.1 + 0.2), "0.30000000000000004"},
        {Value::boolean(true), std::nullopt},
        {Value::point({1, 2}), std::nullopt},
        {Value::size({1, 2}), std::nullopt},
        {Value::range({0, 3}), std::nullopt},
        {Value::error(Error::NoValue), std::nullopt},
        {Value(ax::Element()), std::nullopt},
        {Value(Value::List{"Play"}), std::nullopt},
        {Value::url(QUrl("file:///Applications")), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    // The expected text labels a failure, so the rows that expect none all share the label
    // "nothing".
    for (const auto& c : cases)
        EXPECT_EQ(AXNode::text(c.raw), c.text) << (c.text ? qPrintable(*c.text) : "nothing");
}

// Reads one attribute in four ways. value() and the snapshot turn numbers into text,
// stringAttribute() must agree with the raw value's own asString(), and attribute() returns the
// value with its type intact.
TEST_F(AXNodeTest, ANumberValueReadsAsTextButIsNoStringAttribute) {
    const struct {
        Value raw;
        std::optional<QString> text;
    } cases[] = {
        {Value::integer(1), "1"},
        {Value::real(0.5), "0.5"},
        {Value::boolean(true), std::nullopt},
        {Value("-3 dB"), "-3 dB"},
    };
    for (const auto& c : cases) {
        control->set("AXValue", c.raw);
        const AXNode node = wrap(control);
        EXPECT_EQ(node.value(), c.text);
        EXPECT_EQ(node.snapshot().value, c.text);
        EXPECT_EQ(node.stringAttribute("AXValue"), c.raw.asString());
        EXPECT_EQ(node.attribute("AXValue"), c.raw);
    }
}

// Enabled is the fallback: a missing attribute, the integer 0 and a failed read all count as
// enabled. The wrapper is made once, before the changes, so each check also shows that it reads
// the attribute afresh and keeps no copy.
TEST_F(AXNodeTest, OnlyTheBooleanFalseMakesAnElementDisabled) {
    const AXNode node = wrap(control);
    EXPECT_TRUE(node.isEnabled());
    control->set("AXEnabled", Value::boolean(false));
    EXPECT_FALSE(node.isEnabled());
    control->set("AXEnabled", Value::boolean(true));
    EXPECT_TRUE(node.isEnabled());
    control->set("AXEnabled", Value::integer(0));
    EXPECT_TRUE(node.isEnabled());
    control->setError("AXEnabled", Error::CannotComplete);
    EXPECT_TRUE(node.isEnabled());
}

// Position {10, 20} and size {300, 40} join into the rectangle (10, 20, 300, 40). Types are not
// converted: a rectangle offered as position, or a point {300, 40} offered as size, leaves the
// frame absent although the numbers would fit.
TEST_F(AXNodeTest, AFrameNeedsAPositionAndASize) {
    const std::optional<Value> none;
    const struct {
        const char* what;
        std::optional<Value> position;
        std::optional<Value> size;
        std::optional<QRectF> frame;
    } cases[] = {
        {"both", Value::point({10, 20}), Value::size({300, 40}), QRectF(10, 20, 300, 40)},
        {"no size", Value::point({10, 20}), none, std::nullopt},
        {"no position", none, Value::size({300, 40}), std::nullopt},
        {"position of another type", Value::rect({10, 20, 1, 1}), Value::size({300, 40}), std::nullopt},
        {"size given as a point", Value::point({10, 20}), Value::point({300, 40}), std::nullopt},
    };
    for (const auto& c : cases) {
        for (const auto& [name, raw] : {std::pair{"AXPosition", c.position}, std::pair{"AXSize", c.size}}) {
            // All rows share one control, so a missing half has to be overwritten with an error.
            // If it were skipped, the "no size" row would still find the 300 by 40 of the row
            // before.
            if (raw)
                control->set(name, *raw);
            else
                control->setError(name, Error::NoValue);
        }
        EXPECT_EQ(wrap(control).frame(), c.frame) << c.what;
        EXPECT_EQ(wrap(control).snapshot().frame, c.frame) << c.what;
    }
}

// Children keep the order in which they were added, and a leaf gives an empty list. The window's
// parent equals the node made from the pid alone, and the application itself has no parent.
TEST_F(AXNodeTest, ChildrenAndParentAreNodesOfTheTree) {
    auto second = window->addChild(Node::make("AXButton"));
    const AXNode node = wrap(window);
    EXPECT_EQ(node.children(), QList<AXNode>({wrap(control), wrap(second)}));
    EXPECT_EQ(wrap(control).children(), QList<AXNode>());
    EXPECT_EQ(node.parent(), AXNode::application(pid));
    EXPECT_EQ(AXNode::application(pid).parent(), std::nullopt);
    EXPECT_EQ(AXNode::application(pid).role(), "AXApplication");

    // Entries that are no elements are left out; anything but a list gives no children.
    window->set("AXChildren", Value::List{control->element(), "intrus", second->element()});
    // The wrapper predates the new list, so this also shows that children are read on each call.
    EXPECT_EQ(node.children(), QList<AXNode>({wrap(control), wrap(second)}));
    // A lone element is not taken as a list of one.
    window->set("AXChildren", control->element());
    EXPECT_TRUE(node.children().isEmpty());
    // A failed read looks the same as an element without children; callers of children() cannot
    // tell them apart.
    window->setError("AXChildren", Error::CannotComplete);
    EXPECT_TRUE(node.children().isEmpty());

    control->set("AXParent", "fenêtre");
    EXPECT_EQ(wrap(control).parent(), std::nullopt);
}

// A name is matched whole, line break included. perform() returns the handler's code unchanged, an
// action added without a handler succeeds, and one that was not added gives ActionUnsupported.
TEST_F(AXNodeTest, ActionsAreNamedInOrderAndTheirCodesPassedOn) {
    control->addAction("AXPress", [](Node&) { return Error::CannotComplete; })
        .addAction("Name:Ouvrir\nTarget:0x0", [](Node&) { return static_cast<Error>(-12345); })
        .addAction("AXShowMenu");
    const AXNode node = wrap(control);
    EXPECT_EQ(node.actionNames(), QStringList({"AXPress", "Name:Ouvrir\nTarget:0x0", "AXShowMenu"}));
    EXPECT_EQ(node.perform("AXPress"), Error::CannotComplete);
    // Compared as a number, because the handler makes this code with a cast; it has to come
    // through unaltered.
    EXPECT_EQ(ax::code(node.perform("Name:Ouvrir\nTarget:0x0")), -12345);
    EXPECT_EQ(node.perform("AXShowMenu"), Error::Success);
    EXPECT_EQ(node.perform("AXRaise"), Error::ActionUnsupported);
    EXPECT_TRUE(wrap(window).actionNames().isEmpty());
}

// The handler set on the window receives the written value itself. The same write on the control,
// where AXMain was not made settable, is refused.
TEST_F(AXNodeTest, WritesAndTimeOutsReachTheElement) {
    std::optional<Value> written;
    window->setSettable("AXMain", [&](Node&, const Value& value) {
        written = value;
        return Error::Success;
    });
    EXPECT_EQ(wrap(window).setAttribute("AXMain", Value::boolean(true)), Error::Success);
    EXPECT_EQ(written, Value::boolean(true));
    EXPECT_EQ(wrap(control).setAttribute("AXMain", Value::boolean(true)), Error::AttributeUnsupported);

    EXPECT_EQ(AXNode::application(pid).setMessagingTimeout(2.0f), Error::Success);
    EXPECT_EQ(wrap(control).setMessagingTimeout(0.5f), Error::Success);
    EXPECT_EQ(app->root()->messagingTimeout(), 2.0f);
    EXPECT_EQ(control->messagingTimeout(), 0.5f);
    // The window has no time-out of its own and falls back to the application's 2.0; the control's
    // 0.5 applies to the control alone.
    EXPECT_EQ(window->effectiveMessagingTimeout(), 2.0f);
}

// Eight texts and the children take one attribute each and the frame takes two, position and size,
// which makes eleven.
TEST_F(AXNodeTest, ASnapshotReadsElevenAttributesInOneRequest) {
    control->set("AXSubrole", "AXToggle")
        .set("AXTitle", "Bypass")
        .set("AXDescription", "Channel EQ")
        .set("AXHelp", "Active ou désactive le module")
        .set("AXValue", Value::integer(0))
        .set("AXIdentifier", "slot/bypass")
        .set("AXRoleDescription", "case à cocher")
        .set("AXPosition", Value::point({5, 6}))
        .set("AXSize", Value::size({20, 10}));
    auto child = control->addChild(Node::make("AXImage"));
    // Counted after the tree is built, so that the difference below comes from the snapshot alone.
    const qint64 before = app->requestCount();

    AXNode::Snapshot expected;
    expected.role = "AXCheckBox";
    expected.subrole = "AXToggle";
    expected.title = "Bypass";
    expected.description = "Channel EQ";
    expected.help = "Active ou désactive le module";
    expected.value = "0";
    expected.identifier = "slot/bypass";
    expected.roleDescription = "case à cocher";
    expected.frame = QRectF(5, 6, 20, 10);
    expected.children = {wrap(child)};
    EXPECT_EQ(wrap(control).snapshot(), expected);
    EXPECT_EQ(app->requestCount(), before + 1);
    EXPECT_EQ(AXNode::snapshotAttributes().size(), 11);

    // A missing attribute is absent while the others are filled.
    control->remove("AXHelp");
    expected.help.reset();
    EXPECT_EQ(wrap(control).snapshot(), expected);
    // The texts come in a fixed order: description, help, identifier, role description, title. The
    // absent help disappears together with its separator. Subrole and value are set on this
    // control but do not appear.
    EXPECT_EQ(wrap(control).snapshot().summary(), "Channel EQ | slot/bypass | case à cocher | Bypass");
}

// Snapshots reuse their replies' room: one taken while another is answered (by the hook or a
// getter) must leave both whole.
TEST_F(AXNodeTest, ASnapshotTakenWhileAnotherIsAnsweredLeavesBothWhole) {
    window->set("AXTitle", "Mixer");
    control->set("AXTitle", "Bypass");
    std::vector<AXNode::Snapshot> inner;
    bool hooked = false;
    app->setBeforeRequest([&] {
        // The inner snapshot is a request too and would run this hook again. std::exchange sets
        // the flag before that happens and returns its old value, so the hook takes one snapshot
        // only.
        if (!std::exchange(hooked, true))
            inner.push_back(wrap(window).snapshot());
    });
    // Runs while the control's reply is being gathered, so the second inner snapshot falls in the
    // middle of the outer one. It reads the window, not the control, and so does not enter this
    // getter again.
    control->setGetter("AXDescription", [&](const Node&) {
        inner.push_back(wrap(window).snapshot());
        return std::optional<Value>("Channel EQ");
    });

    const AXNode::Snapshot outer = wrap(control).snapshot();
    EXPECT_EQ(outer.role, "AXCheckBox");
    EXPECT_EQ(outer.title, "Bypass");
    EXPECT_EQ(outer.description, "Channel EQ");
    EXPECT_TRUE(outer.children.isEmpty());
    // One comes from the hook and one from the getter.
    ASSERT_EQ(inner.size(), 2u);
    for (const auto& snapshot : inner) {
        EXPECT_EQ(snapshot.role, "AXWindow");
        EXPECT_EQ(snapshot.title, "Mixer");
        EXPECT_EQ(snapshot.children, QList<AXNode>{wrap(control)});
    }
}

// Values are matched to fields by their position in the reply, so a list of any other length is
// dropped whole instead of being read in part. An error empties the snapshot even when eleven
// values come with it.
TEST_F(AXNodeTest, ASnapshotIsEmptyUnlessElevenValuesComeBack) {
    // A real title on the control: if a refused reply led to reading the tree instead, "Play"
    // would turn up in the rows that expect an empty snapshot.
    control->set("AXTitle", "Play");
    // Slot 2 is the title and slot 10 the children. The other slots hold errors, which leave their
    // own fields absent without spoiling the rest.
    Value::List eleven(11, Value::error(Error::NoValue));
    eleven[2] = "Play";
    eleven[10] = Value::List{window->element(), "intrus"};
    // Loses only the children slot. The title is still in place at slot 2, so the empty result
    // shows that a short reply is not used at all.
    Value::List ten(eleven.begin(), eleven.end() - 1);
    Value::List twelve = eleven;
    twelve.push_back("Play");

    const struct {
        const char* what;
        Error error;
        std::optional<Value> values;
        bool filled;
    } cases[] = {
        {"eleven values", Error::Success, Value(eleven), true},
        {"an error", Error::CannotComplete, Value(eleven), false},
        {"no value", Error::Success, std::nullopt, false},
        {"not a list", Error::Success, Value("Play"), false},
        {"ten values", Error::Success, Value(ten), false},
        {"twelve values", Error::Success, Value(twelve), false},
    };
    for (const auto& c : cases) {
        control->setMultipleReply(c.error, c.values);
        AXNode::Snapshot expected;
        if (c.filled) {
            expected.title = "Play";
            expected.children = {wrap(window)};
        }
        EXPECT_EQ(wrap(control).snapshot(), expected) << c.what;
    }
}

// The two joins treat empty texts differently. summary() keeps a present but empty one, so
// description "" and title "Play" give " | Play"; titleAndValue() skips an empty title, so "" and
// "Gain" give "Gain".
TEST(AXNodeSnapshotTest, SummaryAndTitleAndValueJoinTheirTexts) {
    // The description defaults to absent and not to "", since summary() tells the two apart.
    const auto snapshot = [](std::optional<QString> title, std::optional<QString> value,
                             std::optional<QString> description = std::nullopt) {
        AXNode::Snapshot s;
        s.title = std::move(title);
        s.value = std::move(value);
        s.description = std::move(description);
        return s;
    };
    const struct {
        AXNode::Snapshot snapshot;
        QString summary;
        QString titleAndValue;
    } cases[] = {
        {snapshot("Play", std::nullopt, ""), " | Play", "Play"},
        {snapshot("", "Gain"), "", "Gain"},
        {snapshot("Gain", "-3 dB"), "Gain", "Gain | -3 dB"},
        {snapshot(std::nullopt, std::nullopt), "", ""},
        {[] {
             // Role and subrole enter neither text, and the value enters only titleAndValue().
             AXNode::Snapshot s;
             s.role = "AXButton";
             s.subrole = "AXToggle";
             s.value = "1";
             return s;
         }(),
         "", "1"},
        {[] {
             // The fields are filled in a different order from the expected one, which shows that
             // summary() sets the order itself.
             AXNode::Snapshot s;
             s.title = "t";
             s.roleDescription = "r";
             s.identifier = "i";
             s.help = "h";
             s.description = "d";
             return s;
         }(),
         "d | h | i | r | t", "t"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.snapshot.summary(), c.summary);
        EXPECT_EQ(c.snapshot.titleAndValue(), c.titleAndValue);
    }
}

// Every attribute, write and action is set up to work first, so the empty answers come from
// quitting alone. Reads turn into absent values, while perform() and setAttribute() report
// CannotComplete.
TEST_F(AXNodeTest, AnApplicationThatQuitAnswersNothing) {
    control->set("AXTitle", "Play")
        .set("AXEnabled", Value::boolean(false))
        .set("AXPosition", Value::point({0, 0}))
        .set("AXSize", Value::size({1, 1}))
        .setSettable("AXFocused")
        .addAction("AXPress");
    const AXNode node = wrap(control);
    app->quit();

    EXPECT_EQ(node.attribute("AXTitle"), std::nullopt);
    EXPECT_EQ(node.title(), std::nullopt);
    EXPECT_EQ(node.role(), std::nullopt);
    EXPECT_EQ(node.value(), std::nullopt);
    // The stored value is false, yet the node counts as enabled: without an answer there is no
    // boolean false to find.
    EXPECT_TRUE(node.isEnabled());
    EXPECT_EQ(node.parent(), std::nullopt);
    EXPECT_TRUE(node.children().isEmpty());
    EXPECT_EQ(node.frame(), std::nullopt);
    EXPECT_TRUE(node.actionNames().isEmpty());
    EXPECT_EQ(node.perform("AXPress"), Error::CannotComplete);
    EXPECT_EQ(node.setAttribute("AXFocused", Value::boolean(true)), Error::CannotComplete);
    EXPECT_EQ(node.snapshot(), AXNode::Snapshot());
    // A node made after the quit behaves like the one made before it.
    EXPECT_EQ(AXNode::application(pid).snapshot(), AXNode::Snapshot());
}

} // namespace
