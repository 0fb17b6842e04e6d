// The simulated Logic's main window: its fixed parts (the control bar and its Library button, the
// inspector, the Tracks area, the editor) where its frame puts them, the window moved or closed and
// made main again, and the Browser the Library button shows and hides.

#include "sim/logic/SimulatedLogic.h"

#include "platform/ax/Application.h"
#include "platform/ax/Node.h"

namespace orvane::sim::logic {

using platform::ax::Error;
using platform::ax::Node;
using platform::ax::Value;
using Text = LogicTexts::Text;

// Stores the frame, then places the fixed parts from it, then the track headers, then the strips.
// An unchanged frame, or one with no width or height, is ignored.
void SimulatedLogic::moveMainWindow(const QRectF& frame) {
    std::lock_guard lock(context_.mutex());
    // A copy, so that the old size and corner are still at hand once the new frame is stored.
    const QRectF before = project_.mainWindow;
    if (frame == before || frame.isEmpty())
        return;
    tracks_.setMainWindow(frame);
    placeMainWindow();
    trackList_.layout();
    if (frame.size() == before.size()) {
        // The strip keeps its element when the window only moves.
        const QPointF by = frame.topLeft() - before.topLeft();
        tree_.forEach([&by](const QString& handle, const NodePtr& node) {
            // The exact handle and the one with a slash leave out "inspector/strips", which
            // placeMainWindow has already moved and would otherwise be shifted twice. A move from
            // (0,0) to (100,50) adds (100,50) to each node, which must have a position.
            if (handle.startsWith(QLatin1String("inspector/strip/")) || handle == QLatin1String("inspector/strip"))
                node->set(QStringLiteral("AXPosition"),
                          Value::point(*node->value(QStringLiteral("AXPosition"))->asPoint() + by));
        });
        buildMixer();
    } else {
        buildStrip();
    }
    context_.record(
        QStringLiteral("window main %1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()));
    tracks_.changed();
}

void SimulatedLogic::setMainWindowReopenDelay(std::optional<Duration> delay) {
    std::lock_guard lock(context_.mutex());
    faults_.setMainWindowReopenDelay(delay);
}

// A closed window is hidden rather than dropped, so the tree's hidden mark is asked, not whether
// the handle exists.
bool SimulatedLogic::mainWindowShown() const {
    std::lock_guard lock(context_.mutex());
    return !tree_.isHidden(QStringLiteral("window/main"));
}

void SimulatedLogic::makeMain(const QString& handle) {
    std::lock_guard lock(context_.mutex());
    mainHandle_ = handle;
    context_.record(QStringLiteral("main %1").arg(handle));
}

void SimulatedLogic::setBrowserDelay(Duration delay) {
    std::lock_guard lock(context_.mutex());
    faults_.setBrowserDelay(delay);
}

// Removes the attribute altogether rather than giving a false value. toggleBrowser and
// buildMainWindow follow the same flag, so the value does not come back on its own. The button
// must already be in the tree.
void SimulatedLogic::setLibraryValueShown(bool shown) {
    std::lock_guard lock(context_.mutex());
    libraryValueShown_ = shown;
    const NodePtr library = tree_.value(QStringLiteral("controlBar/libraryButton"));
    if (shown)
        library->set(QStringLiteral("AXValue"), Value::integer(project_.browserShown ? 1 : 0));
    else
        library->remove(QStringLiteral("AXValue"));
}

// Makes the fixed parts without frames, lets placeMainWindow position them all, and only then
// fills in headers, strip and Browser. A new fixed part needs its node here and its frame there.
void SimulatedLogic::buildMainWindow() {
    const NodePtr window = tree_.make(QStringLiteral("window/main"), QStringLiteral("AXWindow"));
    window->set(QStringLiteral("AXSubrole"), "AXStandardWindow")
        .set(QStringLiteral("AXTitle"), project_.mainWindowTitle())
        .set(QStringLiteral("AXMain"), Value::boolean(true))
        .setSettable(QStringLiteral("AXMain"), [this](Node& main, const Value& value) {
            const auto flag = value.asBoolean();
            // Only a boolean is accepted. True also makes this window the main handle and records
            // it; false is stored on the node but leaves the main handle alone.
            if (!flag)
                return Error::IllegalArgument;
            std::lock_guard lock(context_.mutex());
            main.set(QStringLiteral("AXMain"), value);
            if (*flag) {
                mainHandle_ = QStringLiteral("window/main");
                context_.record(QStringLiteral("main window/main"));
            }
            return Error::Success;
        });
    // The window offers the action, but performing it changes nothing here.
    tree_.addAction(QStringLiteral("window/main"), QStringLiteral("AXRaise"), [] {});
    context_.application()->root()->addChild(window);

    const NodePtr close = tree_.make(QStringLiteral("window/main/close"), QStringLiteral("AXButton"));
    close->set(QStringLiteral("AXSubrole"), "AXCloseButton");
    // The same hide that closeMainWindow uses, so closing by the button or by the user ends in the
    // same state.
    tree_.addAction(QStringLiteral("window/main/close"), QStringLiteral("AXPress"),
                    [this] { hide(QStringLiteral("window/main")); });
    window->addChild(close);

    const NodePtr controlBar = tree_.make(QStringLiteral("controlBar"), QStringLiteral("AXToolbar"));
    controlBar->set(QStringLiteral("AXDescription"), text(Text::controlBar));
    window->addChild(controlBar);
    const NodePtr library = tree_.make(QStringLiteral("controlBar/libraryButton"), QStringLiteral("AXCheckBox"));
    library->set(QStringLiteral("AXIdentifier"), "controlBar/libraryButton")
        .set(QStringLiteral("AXDescription"), text(Text::library))
        .set(QStringLiteral("AXValue"), Value::integer(project_.browserShown ? 1 : 0));
    tree_.addAction(QStringLiteral("controlBar/libraryButton"), QStringLiteral("AXPress"),
                    [this] { runCommand(QStringLiteral("view/showLibrary")); });
    controlBar->addChild(library);

    const NodePtr inspector = tree_.make(QStringLiteral("inspector"), QStringLiteral("AXGroup"));
    inspector->set(QStringLiteral("AXDescription"), text(Text::inspector));
    window->addChild(inspector);
    // Logic's inspector keeps its strip selected, as a Mixer does.
    inspector->addChild(tree_.make(QStringLiteral("inspector/strips"), QStringLiteral("AXLayoutArea")))
        ->setGetter(QStringLiteral("AXSelectedChildren"), [this](const Node&) -> std::optional<Value> {
            std::lock_guard lock(context_.mutex());
            Value::List selected;
            // Looked up at each read, so the answer follows the strip when it is rebuilt with a
            // new element. With no strip the list is empty, not missing.
            if (const NodePtr strip = node(QStringLiteral("inspector/strip")))
                selected.push_back(strip->element());
            return Value(std::move(selected));
        });

    const NodePtr area = tree_.make(QStringLiteral("tracksArea"), QStringLiteral("AXGroup"));
    area->set(QStringLiteral("AXDescription"), text(Text::tracksArea));
    window->addChild(area);
    const NodePtr pane = tree_.make(QStringLiteral("tracksPane"), QStringLiteral("AXGroup"));
    pane->set(QStringLiteral("AXDescription"), text(Text::tracks));
    input_.attachPane(pane);
    area->addChild(pane);
    const NodePtr lanes = tree_.make(QStringLiteral("regions"), QStringLiteral("AXGroup"));
    area->addChild(lanes);
    const NodePtr editor = tree_.make(QStringLiteral("editor"), QStringLiteral("AXGroup"));
    editor->set(QStringLiteral("AXDescription"), text(Text::pianoRoll));
    window->addChild(editor);

    // Must come after all the parts above are made, since it looks each one up by handle.
    placeMainWindow();
    trackList_.layout();
    buildStrip();
    buildBrowser();
    // The button was made with its value above, so a hidden one is taken off at the end.
    if (!libraryValueShown_)
        library->remove(QStringLiteral("AXValue"));
}

// Derives all frames from the window's, in screen coordinates. For 1440 by 900 at (0,0), the
// inspector is 240 by 820 at (0,80), the Tracks area 900 by 820 at (240,80), and the Browser takes
// the last 300 from x 1140.
void SimulatedLogic::placeMainWindow() {
    const QRectF frame = project_.mainWindow;
    const QPointF origin = frame.topLeft();
    const auto place = [this](const char* handle, const QRectF& at) {
        // No check for a missing node: each handle placed must be in the tree, which is why the
        // Browser is tested for first.
        tree_.value(QLatin1String(handle))
            ->set(QStringLiteral("AXPosition"), Value::point(at.topLeft()))
            .set(QStringLiteral("AXSize"), Value::size(at.size()));
    };
    place("window/main", frame);
    place("window/main/close", QRectF(origin + QPointF(8, 6), QSizeF(14, 14)));
    place("controlBar", QRectF(origin + QPointF(0, 28), QSizeF(frame.width(), 52)));
    place("controlBar/libraryButton", QRectF(origin + QPointF(10, 40), QSizeF(28, 28)));
    const QRectF inspector(origin + QPointF(0, 80), QSizeF(240, frame.height() - 80));
    place("inspector", inspector);
    place("inspector/strips", inspector);
    // 540 is the inspector's 240 plus the Browser's 300. That column stays reserved while the
    // Browser is hidden, so showing it does not resize the Tracks area.
    const QRectF area(origin + QPointF(240, 80), QSizeF(frame.width() - 540, frame.height() - 80));
    place("tracksArea", area);
    place("tracksPane", area);
    // Starts to the right of the track headers and their margins, and keeps the area's right edge.
    place("regions", area.adjusted(8 + LogicTrackList::headerWidth + 6, 0, 0, 0));
    // Covers the area's lowest 160 and runs on to the window's right edge: in the 1440 by 900
    // window, 1200 wide at (240,740).
    place("editor", QRectF(area.left(), area.bottom() - 160, frame.right() - area.left(), 160));
    // The same rectangle buildBrowser gives a new Browser; the two must change together.
    if (tree_.contains(QStringLiteral("browser")))
        place("browser", QRectF(frame.right() - 300, frame.top() + 80, 300, frame.height() - 80));
}

// Brings the tree into line with browserShown, whichever way it differs, so calling it again
// without a change does nothing.
void SimulatedLogic::buildBrowser() {
    const NodePtr window = tree_.value(QStringLiteral("window/main"));
    if (!project_.browserShown) {
        // take drops the handle as well as giving the node, so the next showing builds a new
        // Browser with a new element.
        if (const NodePtr browser = tree_.take(QStringLiteral("browser")))
            browser->removeFromParent();
        return;
    }
    if (tree_.contains(QStringLiteral("browser")))
        return;
    const QRectF main = project_.mainWindow;
    const NodePtr browser = tree_.make(QStringLiteral("browser"), QStringLiteral("AXGroup"),
                                       QRectF(main.right() - 300, main.top() + 80, 300, main.height() - 80));
    browser->set(QStringLiteral("AXDescription"), text(Text::library));
    // Made outside tree_, so this button has no handle and is reached only as a child of the
    // Browser.
    browser->addChild(Node::make(QStringLiteral("AXButton")))
        ->set(QStringLiteral("AXIdentifier"), "replaceOnSelectionButton");
    window->addChild(browser);
    tree_.applyFaults();
}

// The project's flag must flip first, because the button's value, buildBrowser and the record all
// read it afterwards. Called by placePlugin too, when an insertion reopens the Browser.
void SimulatedLogic::toggleBrowser() {
    tracks_.toggleBrowser();
    // While the value is hidden, writing it here would bring it back.
    if (libraryValueShown_)
        tree_.value(QStringLiteral("controlBar/libraryButton"))
            ->set(QStringLiteral("AXValue"), Value::integer(project_.browserShown ? 1 : 0));
    buildBrowser();
    context_.record(QStringLiteral("browser %1").arg(project_.browserShown ? "shown" : "hidden"));
    tracks_.changed();
}

} // namespace orvane::sim::logic
