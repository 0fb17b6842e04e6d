/*
 * Keeps a simulated Logic project and the accessibility tree that shows it in step, so that a
 * client can read, press and type as it would in Logic Pro. Menu items, buttons, keys and clicks
 * end in runCommand or one of the callbacks handed to the pieces; these change project_, rebuild
 * or update the nodes concerned, record a line in the log and call changed(). Delayed effects wait
 * in context_ and run in runDueReactions, which also runs before each accessibility request. The
 * state is guarded by the context's mutex, which calls on one thread take again while they hold
 * it, so it has to be recursive. Nodes are found by handles such as "track/3/header", and the
 * layout methods compute screen frames from project_.mainWindow.
 */
#include "sim/logic/SimulatedLogic.h"

#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "sim/app/ScreenLayout.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace orvane::sim::logic {

using namespace std::chrono_literals;
using platform::ax::Error;
using platform::ax::Node;
using platform::ax::Value;
using Text = LogicTexts::Text;
using Kind = LogicProject::Kind;

namespace {

// The step from one row to the next, for headers and region lanes alike. Both are drawn 2 pt
// shorter, so row 0 ends at 46 and row 1 starts at 48. Headers and lanes share the value because a
// lane has to sit level with its header.
constexpr double headerHeight = 48;
// Also decides where the lanes begin: 8 pt margin, 260 pt header and 6 pt gap put them 274 pt into
// the tracks area. placeMainWindow and layoutLanes each compute this sum.
constexpr double headerWidth = 260;
// The step between slots on a strip; a slot itself is 2 pt less, 20 pt high.
constexpr double slotHeight = 22;

} // namespace

// The pieces are given the context, the tree and the project, and reach back here through the
// lambdas. A lambda looks at its members when it is called, not when it is made, so the menu bar
// can be handed a question to the dialogs, which are listed after it.
SimulatedLogic::SimulatedLogic(LogicProject project, qint32 pid, platform::Clock& clock)
    : context_(pid, clock), tree_(context_), project_(std::move(project)),
      menuBar_(
          context_, tree_, project_, [this](const QString& command) { runCommand(command); },
          [this] { return dialogs_.asking(); }),
      dialogs_(context_, tree_, project_,
               [this](bool ok) {
                   // The exchange empties pendingDeletion_ before anything is deleted, whatever
                   // the answer was. A refusal therefore drops the deletion for good, and the
                   // answer to a later question cannot set it off.
                   if (const auto pending = std::exchange(pendingDeletion_, std::nullopt); pending && ok)
                       deleteTrack(*pending);
               }),
      input_(context_, tree_, project_, menuBar_, dialogs_,
             {
                 .run = [this](const QString& command) { runCommand(command); },
                 .select = [this](int number) { select(number); },
                 .toggleStack = [this](int number) { toggleStack(number); },
                 .moveRegion = [this](int bars) { moveRegion(bars); },
                 .slotMenuOpen = [this] { return tree_.contains(QStringLiteral("slotMenu")); },
                 .closeSlotMenu = [this] { closeSlotMenu(); },
                 .shownHeaders = [this] { return shownHeaders_; },
                 .hitStrips = [this](QPointF point) { return hitStrips(point); },
                 .clickStrip = [this](const QString& button) { clickStrip(button); },
             }),
      windows_(context_, tree_, project_,
               [this](const QString& prefix, const QRectF& frame, const NodePtr& window) {
                   buildMixerWindow(prefix, frame, window);
               }),
      view_({context_, tree_, project_, input_, menuBar_, dialogs_, windows_, [this] { return shownHeaders_; },
             [this](LogicScene& scene) { appendSlotMenus(scene); }}) {
    // Held until the windows are built. The getters set below take the same lock, so a reader on
    // another thread waits instead of finding half a tree.
    std::lock_guard lock(context_.mutex());
    const NodePtr root = context_.application()->root();
    tree_.insert(QStringLiteral("application"), root);
    root->set(QStringLiteral("AXTitle"), "Logic Pro");
    // The list is put together at each read, so windows that open, close or hide need no
    // bookkeeping here. The order is the question, the extra windows, then the main window; a
    // handle for which node() finds nothing is left out.
    root->setGetter(QStringLiteral("AXWindows"), [this](const Node&) -> std::optional<Value> {
        std::lock_guard lock(context_.mutex());
        Value::List windows;
        // A sheet is part of its window.
        QStringList handles;
        if (!dialogs_.asksInSheet())
            handles << QStringLiteral("dialog");
        handles << windows_.handles();
        handles << QStringLiteral("window/main");
        for (const QString& handle : std::as_const(handles))
            if (const NodePtr window = node(handle))
                windows.push_back(window->element());
        return Value(std::move(windows));
    });
    // Prefers the window named by mainHandle_ and falls back to the main window when that one is
    // not shown. With both gone the attribute has no value.
    root->setGetter(QStringLiteral("AXMainWindow"), [this](const Node&) -> std::optional<Value> {
        std::lock_guard lock(context_.mutex());
        for (const QString& handle : {mainHandle_, QStringLiteral("window/main")})
            if (const NodePtr window = node(handle))
                return Value(window->element());
        return std::nullopt;
    });
    // A question in a window of its own takes the focus before the main window. Asked in a sheet
    // it is passed over here, and the main window that holds the sheet is reported.
    root->setGetter(QStringLiteral("AXFocusedWindow"), [this](const Node&) -> std::optional<Value> {
        std::lock_guard lock(context_.mutex());
        for (const QString& handle :
             {dialogs_.asksInSheet() ? QString() : QStringLiteral("dialog"), QStringLiteral("window/main")})
            if (const NodePtr window = node(handle))
                return Value(window->element());
        return std::nullopt;
    });
    input_.attachTo(root);
    menuBar_.build();
    buildMainWindow();
    // Nothing here runs delayed reactions on a timer of its own. Running the due ones before a
    // request is answered lets a client that keeps asking see a change as soon as its delay has
    // passed.
    context_.application()->setBeforeRequest([this] { runDueReactions(); });
}

// The application is shared and may outlive this object, while its hook and getters hold a bare
// pointer to it. They are taken off, and the windows with their actions removed, so that no later
// request calls into a destroyed simulation.
SimulatedLogic::~SimulatedLogic() {
    context_.application()->setBeforeRequest({});
    const NodePtr root = context_.application()->root();
    for (const char* name : {"AXWindows", "AXMainWindow", "AXFocusedWindow", "AXFocusedUIElement", "AXFrontmost"})
        root->remove(QString::fromLatin1(name));
    root->removeAllChildren();
}

std::shared_ptr<platform::ax::Application> SimulatedLogic::application() const {
    return context_.application();
}

qint32 SimulatedLogic::pid() const {
    return context_.pid();
}

// Returns a copy made under the lock, so the caller can read it at leisure while the simulation
// goes on.
LogicProject SimulatedLogic::project() const {
    std::lock_guard lock(context_.mutex());
    return project_;
}

void SimulatedLogic::setOnChange(std::function<void(const LogicProject&)> onChange) {
    std::lock_guard lock(context_.mutex());
    onChange_ = std::move(onChange);
}

// Takes no lock itself and counts on the caller's. The observer runs inside the change, with a
// reference to the live project: to keep the state it has to copy it.
void SimulatedLogic::changed() {
    if (onChange_)
        onChange_(project_);
}

void SimulatedLogic::after(Duration delay, std::function<void()> reaction) {
    std::lock_guard lock(context_.mutex());
    context_.after(delay, std::move(reaction));
}

// Called before each accessibility request and from the key and mouse entries. The reactions run
// with the lock held and may take it again.
void SimulatedLogic::runDueReactions() {
    std::lock_guard lock(context_.mutex());
    context_.runDueReactions();
}

void SimulatedLogic::setMenuDelay(Duration delay) {
    std::lock_guard lock(context_.mutex());
    menuBar_.setDelay(delay);
}

void SimulatedLogic::setKeyLatency(Duration latency) {
    std::lock_guard lock(context_.mutex());
    input_.setKeyLatency(latency);
}

// Looks the handle up with tree_.shown, whereas the methods that build and place elements use
// tree_.value and so can work on the main window while it is hidden. Getters call this with the
// lock already held.
std::shared_ptr<Node> SimulatedLogic::node(const QString& handle) const {
    std::lock_guard lock(context_.mutex());
    return tree_.shown(handle);
}

QStringList SimulatedLogic::openMenus() const {
    std::lock_guard lock(context_.mutex());
    return menuBar_.open();
}

QString SimulatedLogic::focus() const {
    std::lock_guard lock(context_.mutex());
    return input_.focus();
}

void SimulatedLogic::setFocus(const QString& handle) {
    std::lock_guard lock(context_.mutex());
    input_.setFocus(handle);
}

void SimulatedLogic::hide(const QString& handle) {
    std::lock_guard lock(context_.mutex());
    tree_.hide(handle);
}

void SimulatedLogic::rename(const QString& handle, const QString& text) {
    std::lock_guard lock(context_.mutex());
    tree_.rename(handle, text);
}

void SimulatedLogic::setResponseTime(const QString& handle, std::optional<Duration> duration) {
    std::lock_guard lock(context_.mutex());
    tree_.setResponseTime(handle, duration);
}

void SimulatedLogic::refuseAction(const QString& handle, const QString& action, Error error) {
    std::lock_guard lock(context_.mutex());
    tree_.refuseAction(handle, action, error);
}

void SimulatedLogic::acknowledgeLate(const QString& handle, const QString& action) {
    std::lock_guard lock(context_.mutex());
    tree_.acknowledgeLate(handle, action);
}

void SimulatedLogic::setOnAction(std::function<void(const QString&, const QString&)> reaction) {
    std::lock_guard lock(context_.mutex());
    tree_.setOnAction(std::move(reaction));
}

// A message is a question asked in a window of its own instead of a sheet.
void SimulatedLogic::showDialog(const QString& message) {
    showQuestion(message, false);
}

void SimulatedLogic::showQuestion(const QString& message, bool sheet) {
    std::lock_guard lock(context_.mutex());
    dialogs_.ask(message, sheet);
}

void SimulatedLogic::answerDialog(bool ok) {
    std::lock_guard lock(context_.mutex());
    dialogs_.answer(ok);
}

bool SimulatedLogic::dialogShown() const {
    std::lock_guard lock(context_.mutex());
    return dialogs_.asking();
}

void SimulatedLogic::quit() {
    std::lock_guard lock(context_.mutex());
    context_.quit();
}

bool SimulatedLogic::hasQuit() const {
    std::lock_guard lock(context_.mutex());
    return context_.hasQuit();
}

QStringList SimulatedLogic::log() const {
    std::lock_guard lock(context_.mutex());
    return context_.log();
}

quint64 SimulatedLogic::revision() const {
    return context_.revision();
}

void SimulatedLogic::activate() {
    std::lock_guard lock(context_.mutex());
    input_.activate();
}

// An empty frame or the present one changes nothing and leaves no log entry. The new frame has to
// be in project_ before the layout calls, since they compute their places from there and not from
// an argument.
void SimulatedLogic::moveMainWindow(const QRectF& frame) {
    std::lock_guard lock(context_.mutex());
    const QRectF before = project_.mainWindow;
    if (frame == before || frame.isEmpty())
        return;
    project_.mainWindow = frame;
    placeMainWindow();
    layoutHeaders();
    if (frame.size() == before.size()) {
        // The strip keeps its element when the window only moves.
        const QPointF by = frame.topLeft() - before.topLeft();
        // Frames are screen coordinates, so each part of the strip has to be shifted along with
        // it: a window going from 0,0 to 100,50 moves them all by 100,50. The slash in the prefix
        // keeps out "inspector/strips", which placeMainWindow has already placed.
        tree_.forEach([&by](const QString& handle, const NodePtr& node) {
            if (handle.startsWith(QLatin1String("inspector/strip/")) || handle == QLatin1String("inspector/strip"))
                node->set(QStringLiteral("AXPosition"),
                          Value::point(*node->value(QStringLiteral("AXPosition"))->asPoint() + by));
        });
        // The Mixer's place follows the window, and this branch does not go through buildStrip, so
        // the Mixer is drawn again here.
        buildMixer();
    } else {
        buildStrip();
    }
    context_.record(
        QStringLiteral("window main %1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()));
    changed();
}

// The delay is used by the command that opens the main window. Without a value that command is
// still logged, but a hidden window stays hidden.
void SimulatedLogic::setMainWindowReopenDelay(std::optional<Duration> delay) {
    std::lock_guard lock(context_.mutex());
    mainWindowReopenDelay_ = delay;
}

bool SimulatedLogic::mainWindowShown() const {
    std::lock_guard lock(context_.mutex());
    return !tree_.isHidden(QStringLiteral("window/main"));
}

// The handle is not looked up here. AXMainWindow does that at each read, so naming a window that
// is closed later leads back to the main window.
void SimulatedLogic::makeMain(const QString& handle) {
    std::lock_guard lock(context_.mutex());
    mainHandle_ = handle;
    context_.record(QStringLiteral("main %1").arg(handle));
}

// Without a value the Mixer reports the project's selected track; a list, even an empty one, is
// reported in its place. The Mixer's getter reads this at each request, so no strip has to be
// rebuilt.
void SimulatedLogic::setMixerSelection(std::optional<QList<int>> numbers) {
    std::lock_guard lock(context_.mutex());
    mixerSelection_ = std::move(numbers);
    context_.touch();
}

// Drops the strip from the main window's Mixer and leaves the track, its header and the separate
// Mixer window's strips as they are.
void SimulatedLogic::hideFromMixer(int number) {
    std::lock_guard lock(context_.mutex());
    mixerHidden_.insert(number);
    buildMixer();
}

// Zero lets the Browser open and close within the command itself; a longer delay makes it wait for
// runDueReactions.
void SimulatedLogic::setBrowserDelay(Duration delay) {
    std::lock_guard lock(context_.mutex());
    browserDelay_ = delay;
}

// Turning this off removes the attribute altogether, so a client finds no value instead of a wrong
// one. toggleBrowser respects the flag and does not bring the value back.
void SimulatedLogic::setLibraryValueShown(bool shown) {
    std::lock_guard lock(context_.mutex());
    libraryValueShown_ = shown;
    const NodePtr library = tree_.value(QStringLiteral("controlBar/libraryButton"));
    if (shown)
        library->set(QStringLiteral("AXValue"), Value::integer(project_.browserShown ? 1 : 0));
    else
        library->remove(QStringLiteral("AXValue"));
}

// Nothing is logged when the tree has nothing to unhide.
void SimulatedLogic::unhide(const QString& handle) {
    std::lock_guard lock(context_.mutex());
    if (!tree_.unhide(handle))
        return;
    context_.record(QStringLiteral("unhide %1").arg(handle));
    tree_.applyFaults();
}

// layoutHeaders lists the headers anew when the visible tracks differ from shownHeaders_. The list
// is emptied here because the tracks themselves are unchanged, and the new order would otherwise
// not be applied. Only the order of the children turns round; each header keeps its place on
// screen.
void SimulatedLogic::setHeadersListedReversed(bool reversed) {
    std::lock_guard lock(context_.mutex());
    headersReversed_ = reversed;
    shownHeaders_.clear();
    layoutHeaders();
}

LogicScene SimulatedLogic::scene() const {
    std::lock_guard lock(context_.mutex());
    return view_.scene();
}

void SimulatedLogic::setPluginLook(const QString& plugin, const LogicPluginLook& look) {
    std::lock_guard lock(context_.mutex());
    windows_.setLook(plugin, look);
}

// The look is read while slots are built, so the strip has to be drawn again to show it.
void SimulatedLogic::setStripLook(const StripLook& look) {
    std::lock_guard lock(context_.mutex());
    stripLook_ = look;
    buildStrip();
}

void SimulatedLogic::setMenuLayout(MenuLayout layout) {
    std::lock_guard lock(context_.mutex());
    menuBar_.setLayout(layout);
}

bool SimulatedLogic::insertPlugin(const QString& slot, const QString& plugin) {
    std::lock_guard lock(context_.mutex());
    return loadPlugin(slot, plugin);
}

void SimulatedLogic::openPluginWindow(const QString& plugin) {
    std::lock_guard lock(context_.mutex());
    windows_.openPlugin(plugin);
}

void SimulatedLogic::showWindow(ExtraWindow kind) {
    std::lock_guard lock(context_.mutex());
    windows_.show(kind);
}

QStringList SimulatedLogic::windowHandles() const {
    std::lock_guard lock(context_.mutex());
    return windows_.handles();
}

void SimulatedLogic::showPopUpMenu(const QStringList& items) {
    std::lock_guard lock(context_.mutex());
    dialogs_.showPopUp(items);
}

void SimulatedLogic::setEscapeClosesMenus(bool closes) {
    std::lock_guard lock(context_.mutex());
    input_.setEscapeClosesMenus(closes);
}

QString SimulatedLogic::text(Text text) const {
    return LogicTexts::text(text, project_.language);
}

// Makes the containers without frames and leaves the places to placeMainWindow, so that building
// and moving the window share one set of numbers.
void SimulatedLogic::buildMainWindow() {
    const NodePtr window = tree_.make(QStringLiteral("window/main"), QStringLiteral("AXWindow"));
    window->set(QStringLiteral("AXSubrole"), "AXStandardWindow")
        .set(QStringLiteral("AXTitle"), project_.mainWindowTitle())
        .set(QStringLiteral("AXMain"), Value::boolean(true))
        .setSettable(QStringLiteral("AXMain"), [this](Node& main, const Value& value) {
            // A value that is not a boolean is refused before anything changes. True also makes
            // this the window that AXMainWindow reports; false clears the flag alone and leaves
            // mainHandle_ as it was.
            const auto flag = value.asBoolean();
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
    // Offered so that a client can perform it, but it has no effect of its own.
    tree_.addAction(QStringLiteral("window/main"), QStringLiteral("AXRaise"), [] {});
    context_.application()->root()->addChild(window);

    const NodePtr close = tree_.make(QStringLiteral("window/main/close"), QStringLiteral("AXButton"));
    close->set(QStringLiteral("AXSubrole"), "AXCloseButton");
    // Closing hides the window and keeps its elements and handles, which is why a later unhide can
    // bring it back without building it again.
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
    // A press takes the same way as the menu command, so it is logged as that command, is ignored
    // while a question is open and follows the Browser's delay.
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

    // These come last because they look up the nodes made above: placeMainWindow needs the handles
    // it names, layoutHeaders fills the tracks pane and the regions, and buildStrip adds to
    // "inspector/strips".
    placeMainWindow();
    layoutHeaders();
    buildStrip();
    buildBrowser();
    if (!libraryValueShown_)
        library->remove(QStringLiteral("AXValue"));
}

// Lays out the fixed parts from the window's frame. The top 80 pt are 28 for the title and 52 for
// the control bar; below them the inspector takes 240 pt on the left, and 300 pt on the right are
// kept for the Browser whether or not it is shown.
void SimulatedLogic::placeMainWindow() {
    const QRectF frame = project_.mainWindow;
    const QPointF origin = frame.topLeft();
    // The handle is used without a check, so a part has to be in the tree before it is placed
    // here.
    const auto place = [this](const char* handle, const QRectF& at) {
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
    // The 540 pt taken off are the inspector's 240 and the Browser's 300. In a window 1400 pt wide
    // at x 0 the area runs from 240 to 1100, and the Browser from there to 1400.
    const QRectF area(origin + QPointF(240, 80), QSizeF(frame.width() - 540, frame.height() - 80));
    place("tracksArea", area);
    place("tracksPane", area);
    place("regions", area.adjusted(8 + headerWidth + 6, 0, 0, 0));
    // The editor covers the lowest 160 pt from the tracks area's left edge to the window's right
    // edge, so it also runs under the Browser's place.
    place("editor", QRectF(area.left(), area.bottom() - 160, frame.right() - area.left(), 160));
    // Unlike the other parts, the Browser has a node only while it is shown.
    if (tree_.contains(QStringLiteral("browser")))
        place("browser", QRectF(frame.right() - 300, frame.top() + 80, 300, frame.height() - 80));
}

// Brings headers and lanes in line with the project: it drops headers of vanished tracks, updates
// the rest, lists the visible ones in the pane and draws the lanes anew. Headers that remain keep
// their elements, so a client's reference survives a selection or a move.
void SimulatedLogic::layoutHeaders() {
    // Headers of tracks that are gone leave the tree for good.
    for (auto header = headers_.begin(); header != headers_.end();) {
        // The iterator moves on here or through the result of erase below, not in the loop head,
        // because erasing makes the old iterator invalid.
        if (project_.track(header.key())) {
            ++header;
            continue;
        }
        header.value()->removeFromParent();
        // The closing slash matters: without it the prefix for track 1 would also match the
        // handles of track 10.
        const QString prefix = QStringLiteral("track/%1/").arg(header.key());
        tree_.removeUnder(prefix);
        header = headers_.erase(header);
    }
    const QList<int> visible = project_.visibleTracks();
    // Tracks inside a collapsed stack are updated too. A header is therefore in headers_ before
    // the pane asks for it, also when a stack has just been expanded.
    for (const LogicProject::Track& track : std::as_const(project_.tracks))
        updateHeader(track);
    // The children are replaced only when the visible tracks or their order changed, so a mere
    // selection leaves the pane's list alone. Listed in reverse, three tracks are taken at indexes
    // 2, 1, 0.
    if (visible != shownHeaders_) {
        const NodePtr pane = tree_.value(QStringLiteral("tracksPane"));
        pane->removeAllChildren();
        for (qsizetype index = 0; index < visible.size(); ++index)
            pane->addChild(headers_.value(visible[headersReversed_ ? visible.size() - 1 - index : index]));
        shownHeaders_ = visible;
    }
    layoutLanes();
    // Run after nodes are made, as in buildStrip and buildBrowser too, so that what was set for a
    // handle also reaches the node now standing behind it.
    tree_.applyFaults();
}

// Draws the lanes from scratch each time, so region elements do not survive a layout as headers
// do. It needs the project's visible tracks to be up to date and is run at the end of
// layoutHeaders.
void SimulatedLogic::layoutLanes() {
    const NodePtr group = tree_.value(QStringLiteral("regions"));
    if (!group)
        return;
    group->removeAllChildren();
    // Lanes and regions share the "track/" prefix with the headers, which have to stay; the ending
    // "/lane" and the part "/region/" tell them apart.
    tree_.removeIf([](const QString& handle) {
        return handle.startsWith(QLatin1String("track/")) &&
               (handle.endsWith(QLatin1String("/lane")) || handle.contains(QLatin1String("/region/")));
    });
    // Where Logic draws its bars: 80 pt each, from 8 pt into the lane.
    constexpr double barWidth = 80;
    // The left edge is 240 + 8 + 260 + 6 = 514 pt from the window's, the same place that
    // placeMainWindow gives the group.
    const QRectF area = project_.mainWindow.adjusted(240 + 8 + headerWidth + 6, 80, 0, 0);
    const QList<int> visible = project_.visibleTracks();
    for (qsizetype row = 0; row < visible.size(); ++row) {
        const LogicProject::Track* track = project_.track(visible[row]);
        // A track without regions gets no lane but still uses up its row, since the row is its
        // index among the visible tracks. The lanes below it stay level with their headers.
        const QList<int> regions = project_.regions.value(track->number);
        if (regions.isEmpty())
            continue;
        const QString prefix = QStringLiteral("track/%1/").arg(track->number);
        const QRectF frame(area.left(), area.top() + 8 + headerHeight * double(row), area.width(), headerHeight - 2);
        const NodePtr lane = tree_.make(prefix + QStringLiteral("lane"), QStringLiteral("AXLayoutArea"), frame);
        lane->set(QStringLiteral("AXDescription"),
                  text(Text::trackHeader).arg(project_.shownNumber(track->number)).arg(track->name));
        for (qsizetype index = 0; index < regions.size(); ++index) {
            // Bars count from 1, and a region is two bars long less a 2 pt gap. One at bar 1
            // starts 8 pt into the lane, one at bar 3 at 8 + 80 * 2 = 168 pt, and both are 158 pt
            // wide.
            const QRectF at(frame.left() + 8 + barWidth * double(regions[index] - 1), frame.top() + 3, 2 * barWidth - 2,
                            frame.height() - 6);
            // The handle counts regions from 0 and the description from 1: "region/0" is the
            // track's first region.
            lane->addChild(
                    tree_.make(prefix + QStringLiteral("region/%1").arg(index), QStringLiteral("AXLayoutItem"), at))
                ->set(QStringLiteral("AXDescription"), text(Text::region).arg(index + 1));
        }
        group->addChild(lane);
    }
}

void SimulatedLogic::setArrowEffect(ArrowEffect effect) {
    std::lock_guard lock(context_.mutex());
    input_.setArrowEffect(effect);
}

void SimulatedLogic::sendToBackground() {
    std::lock_guard lock(context_.mutex());
    input_.sendToBackground();
}

void SimulatedLogic::setTracksPaneRefusesFocus(bool refuses) {
    std::lock_guard lock(context_.mutex());
    input_.setPaneRefusesFocus(refuses);
}

// Makes the header and its controls the first time a track is seen and afterwards only sets their
// values and places. The header is not added to the pane here; layoutHeaders does that for visible
// tracks.
void SimulatedLogic::updateHeader(const LogicProject::Track& track) {
    const QString prefix = QStringLiteral("track/%1/").arg(track.number);
    NodePtr header = headers_.value(track.number);
    if (!header) {
        header = tree_.make(prefix + QStringLiteral("header"), QStringLiteral("AXLayoutItem"));
        const struct {
            const char* id;
            const char* role;
        } parts[] = {
            {"radio", "AXRadioButton"}, {"name", "AXTextField"}, {"mute", "AXCheckBox"}, {"solo", "AXCheckBox"}};
        for (const auto& part : parts)
            header->addChild(tree_.make(prefix + QLatin1String(part.id), QString::fromLatin1(part.role)));
        // The action outlives this call, so it captures the number and not the reference, which
        // points into a track list that can change.
        const int number = track.number;
        tree_.addAction(prefix + QStringLiteral("radio"), QStringLiteral("AXPress"),
                        [this, number] { select(number); });
        tree_.value(prefix + QStringLiteral("mute"))->set(QStringLiteral("AXDescription"), text(Text::mute));
        tree_.value(prefix + QStringLiteral("solo"))->set(QStringLiteral("AXDescription"), text(Text::solo));
        for (const char* toggle : {"mute", "solo"})
            tree_.value(prefix + QLatin1String(toggle))->set(QStringLiteral("AXValue"), Value::integer(0));
        headers_.insert(track.number, header);
    }
    // A track Drum Machine Designer turns into a stack gains the triangle, and loses it again on undo.
    const QString triangle = prefix + QStringLiteral("triangle");
    if (track.kind == Kind::stack && !tree_.contains(triangle)) {
        header->addChild(tree_.make(triangle, QStringLiteral("AXDisclosureTriangle")));
        tree_.addAction(triangle, QStringLiteral("AXPress"), [this, number = track.number] { toggleStack(number); });
    } else if (track.kind != Kind::stack && tree_.contains(triangle)) {
        tree_.take(triangle)->removeFromParent();
    }
    // Members of a stack sit indented below it.
    double indent = 0;
    // Membership is read from the stacks' lists, as the track itself is not asked about its stack.
    // A track in no list keeps the full width.
    for (const LogicProject::Track& stack : std::as_const(project_.tracks))
        if (stack.members.contains(track.number))
            indent = 16;
    // A track hidden in a collapsed stack has no row, and indexOf gives -1. The row is then taken
    // as 0, which does no harm to the display because such a header is not listed in the pane.
    const qsizetype row = project_.visibleTracks().indexOf(track.number);
    const QRectF area = project_.mainWindow.adjusted(240, 80, 0, 0);
    // The indent is added on the left and taken off the width, so right edges line up. A stack's
    // member in row 2 of a window at 0,0 starts at x 240 + 8 + 16 = 264 and y 80 + 8 + 96 = 184
    // and is 244 pt wide.
    const QRectF frame(area.left() + 8 + indent, area.top() + 8 + headerHeight * double(std::max<qsizetype>(row, 0)),
                       headerWidth - indent, headerHeight - 2);
    const bool selected = project_.selected == track.number;
    header->set(QStringLiteral("AXPosition"), Value::point(frame.topLeft()))
        .set(QStringLiteral("AXSize"), Value::size(frame.size()))
        .set(QStringLiteral("AXSelected"), Value::boolean(selected))
        .set(QStringLiteral("AXDescription"),
             text(Text::trackHeader).arg(project_.shownNumber(track.number)).arg(track.name));
    const auto place = [&](const char* part, QRectF partFrame) {
        tree_.value(prefix + QLatin1String(part))
            ->set(QStringLiteral("AXPosition"), Value::point(partFrame.topLeft()))
            .set(QStringLiteral("AXSize"), Value::size(partFrame.size()));
    };
    place("radio", QRectF(frame.left() + 4, frame.top() + 14, 18, 18));
    place("name", QRectF(frame.left() + 40, frame.top() + 4, 140, 18));
    place("mute", QRectF(frame.left() + 40, frame.top() + 24, 18, 18));
    place("solo", QRectF(frame.left() + 62, frame.top() + 24, 18, 18));
    // The radio button and the triangle give their state as the text "1" or "0", whereas mute and
    // solo hold integers.
    tree_.value(prefix + QStringLiteral("radio"))->set(QStringLiteral("AXValue"), selected ? "1" : "0");
    tree_.value(prefix + QStringLiteral("name"))
        ->set(QStringLiteral("AXDescription"), track.name)
        .set(QStringLiteral("AXValue"), track.name);
    if (track.kind == Kind::stack) {
        place("triangle", QRectF(frame.left() + 24, frame.top() + 14, 14, 14));
        tree_.value(prefix + QStringLiteral("triangle"))->set(QStringLiteral("AXValue"), track.expanded ? "1" : "0");
    }
}

// Replaces the inspector's strip with one for the selected track. A caller can pass withMixer as
// false to leave the Mixer's strips as they are.
void SimulatedLogic::buildStrip(bool withMixer) {
    // Logic draws the strip anew at each change of selection: a new element every time.
    if (const NodePtr old = tree_.value(QStringLiteral("inspector/strip")))
        old->removeFromParent();
    // The parts go by the prefix with its slash and the strip itself by its exact handle, so the
    // container "inspector/strips" stays for the new strip.
    tree_.removeUnder(QStringLiteral("inspector/strip/"));
    tree_.remove(QStringLiteral("inspector/strip"));
    // Done before the check for a track, so the Mixer is redrawn even when no track is selected
    // and the inspector stays without a strip.
    if (withMixer)
        buildMixer();
    const LogicProject::Track* track = project_.track(project_.selected);
    if (!track)
        return;
    const QRectF area = project_.mainWindow.adjusted(0, 80, 0, 0);
    const QRectF frame(area.left() + 4, area.top() + 8, 110, area.height() - 16);
    const NodePtr strip = buildStripNode(QStringLiteral("inspector/strip"), *track, frame);
    strip->set(QStringLiteral("AXHelp"), text(Text::leftInspectorStrip));
    tree_.value(QStringLiteral("inspector/strips"))->addChild(strip);
    tree_.applyFaults();
}

// Builds one strip for the inspector, the Mixer or the Mixer window. The parts get handles below
// the given one, so the same track can be shown in several places at once. The caller adds the
// returned node to its parent.
std::shared_ptr<Node> SimulatedLogic::buildStripNode(const QString& handle, const LogicProject::Track& track,
                                                     const QRectF& frame) {
    const NodePtr strip = tree_.make(handle, QStringLiteral("AXLayoutItem"), frame);
    strip->set(QStringLiteral("AXDescription"), track.name);
    const QString prefix = handle + u'/';
    // The top edge of the next slot, moved down 22 pt by each one. On a strip that starts at y 88
    // the slots begin at 148, 170, 192 and so on.
    double y = frame.top() + 60;
    // Adds one slot and moves y on, so slots appear in the order of the calls. An empty plugin
    // name gives a single button, a loaded plugin a group with three controls.
    const auto slot = [&](const QString& slotHandle, const QString& plugin, Text emptyText) {
        const QRectF slotFrame(frame.left() + 5, y, 100, slotHeight - 2);
        y += slotHeight;
        if (plugin.isEmpty()) {
            const NodePtr button = tree_.make(slotHandle, QStringLiteral("AXButton"), slotFrame);
            // The help text is derived from the empty text, so a call has to name its kind of slot
            // once. Anything but the two effect kinds counts as the instrument.
            const Text help = emptyText == Text::emptyMIDIFXSlot    ? Text::midiFXSlotHelp
                              : emptyText == Text::emptyAudioFXSlot ? Text::audioFXSlotHelp
                                                                    : Text::instrumentSlotHelp;
            // An empty slot speaks through its description, or through its help when the look asks
            // for that, or has no words at all; the last setting wins over the other two.
            if (!stripLook_.unwordedEmptySlots)
                button->set(stripLook_.emptySlotsByHelp ? QStringLiteral("AXHelp") : QStringLiteral("AXDescription"),
                            text(stripLook_.emptySlotsByHelp ? help : emptyText));
            addSlotGestures(slotHandle, false, {});
            return strip->addChild(button);
        }
        const NodePtr group = tree_.make(slotHandle, QStringLiteral("AXGroup"), slotFrame);
        group->set(QStringLiteral("AXDescription"), plugin);
        const struct {
            const char* id;
            const char* role;
            Text text;
            double x;
            double width;
        } parts[] = {{"bypass", "AXCheckBox", Text::bypass, 0, 14},
                     {"open", "AXButton", Text::open, 14, 72},
                     {"list", "AXButton", Text::list, 86, 14}};
        for (const auto& part : parts) {
            const QString partHandle = slotHandle + u'/' + QLatin1String(part.id);
            const NodePtr control =
                tree_.make(partHandle, QString::fromLatin1(part.role),
                           QRectF(slotFrame.left() + part.x, slotFrame.top(), part.width, slotFrame.height()));
            if (!stripLook_.unnamedPluginControls)
                control->set(QStringLiteral("AXDescription"), text(part.text));
            if (part.text == Text::open) {
                if (!stripLook_.unnamedPluginControls)
                    control->set(QStringLiteral("AXTitle"), plugin);
                // The plugin's name is captured by copy, since the action runs long after the
                // caller's string may be gone.
                tree_.addAction(partHandle, QStringLiteral("AXPress"), [this, plugin] { windows_.openPlugin(plugin); });
                // Remembered by handle so that a mouse click, which arrives as a point, can open
                // the same plugin through hitStrips and clickStrip.
                openButtons_.insert(partHandle, plugin);
            } else if (part.text == Text::list) {
                // The arrow gets a press action only when this gesture is offered for the slot;
                // otherwise the button is there but has no press from here.
                if (offersSlotGesture(SlotGesture::listPress, slotHandle))
                    tree_.addAction(partHandle, QStringLiteral("AXPress"), [this, slotHandle, plugin] {
                        answerSlotGesture(SlotGesture::listPress, slotHandle, plugin);
                    });
            } else {
                // The bypass box takes a press and does nothing with it.
                tree_.addAction(partHandle, QStringLiteral("AXPress"), [] {});
            }
            // Without words the arrow is told apart by the menu it shows.
            if (part.text == Text::list && stripLook_.unnamedPluginControls)
                tree_.addAction(partHandle, QStringLiteral("Show Menu"), [] {});
            group->addChild(control);
        }
        addSlotGestures(slotHandle, true, plugin);
        return strip->addChild(group);
    };
    const LogicProject::Strip& content = track.strip;
    // What follows depends on the kind of track: an instrument track has MIDI effects and an
    // instrument, a stack at most an instrument, and the remaining kinds an input with its format
    // button. Audio effects come last on all of them.
    if (track.kind == Kind::softwareInstrument) {
        // Running up to and including the size adds one empty slot below the loaded ones, because
        // value() gives an empty string past the end. Two effects give slots 0 and 1 filled and
        // slot 2 empty; none gives just the empty slot 0.
        for (qsizetype index = 0; index <= content.midiFx.size(); ++index)
            slot(prefix + QStringLiteral("midiFx/%1").arg(index), content.midiFx.value(index), Text::emptyMIDIFXSlot);
        slot(prefix + QStringLiteral("instrument"), content.instrument, Text::instrumentSlot);
    } else if (track.kind == Kind::stack) {
        // A stack made by Drum Machine Designer shows it above its effects, without MIDI FX slots.
        if (!content.instrument.isEmpty())
            slot(prefix + QStringLiteral("instrument"), content.instrument, Text::instrumentSlot);
    } else {
        const QRectF inputFrame(frame.left() + 5, y, 80, slotHeight - 2);
        const NodePtr input = tree_.make(prefix + QStringLiteral("input"), QStringLiteral("AXButton"), inputFrame);
        input->set(QStringLiteral("AXDescription"), text(Text::input))
            .set(QStringLiteral("AXHelp"), text(Text::inputSlot));
        strip->addChild(input);
        const NodePtr format = tree_.make(prefix + QStringLiteral("format"), QStringLiteral("AXButton"),
                                          QRectF(inputFrame.right() + 2, y, 16, slotHeight - 2));
        if (!stripLook_.formatByPositionOnly)
            format->set(QStringLiteral("AXDescription"), text(Text::inputFormat));
        // When the format counts as unreadable the value is left out, so the button is still there
        // and can be pressed but does not tell its state.
        if (!unreadableFormats_.contains(track.number))
            format->set(QStringLiteral("AXValue"),
                        content.input == LogicProject::Input::surround
                            ? LogicTexts::menuText(LogicTexts::MenuText::surround, project_.language)
                            : text(content.input == LogicProject::Input::mono ? Text::mono : Text::stereo));
        tree_.addAction(prefix + QStringLiteral("format"), QStringLiteral("AXPress"),
                        [this, number = track.number] { switchInputFormat(number); });
        // A click on the button is led to the track by this entry. The number is kept and not the
        // track, for the same reason as in the press action.
        formatButtons_.insert(prefix + QStringLiteral("format"), track.number);
        // The button has just been made, so a refusal that setFormatPressRefused put in force has
        // to be set for it again.
        refuseFormatPress(prefix + QStringLiteral("format"));
        strip->addChild(format);
        y += slotHeight;
    }
    // One more than the loaded effects, as with the MIDI effects: the last slot is the empty one
    // where the next plugin goes.
    for (qsizetype index = 0; index <= content.audioFx.size(); ++index)
        slot(prefix + QStringLiteral("audioFx/%1").arg(index), content.audioFx.value(index), Text::emptyAudioFXSlot);
    return strip;
}

// Removes the old Mixer and, if the project shows one, builds it again with new elements. The
// removal comes before the check, so calling this after mixerShown turned false takes the Mixer
// away.
void SimulatedLogic::buildMixer() {
    if (const NodePtr old = tree_.take(QStringLiteral("mixer")))
        old->removeFromParent();
    tree_.removeUnder(QStringLiteral("mixer/"));
    const NodePtr window = tree_.value(QStringLiteral("window/main"));
    if (!project_.mixerShown || !window)
        return;
    // Below the track list, between the inspector and the Browser's place.
    const QRectF main = project_.mainWindow;
    // The lowest 320 pt of the window, with the same 240 pt and 300 pt left free at the sides as
    // in placeMainWindow.
    const QRectF frame(main.left() + 240, main.bottom() - 320, main.width() - 540, 320);
    const NodePtr mixer = tree_.make(QStringLiteral("mixer"), QStringLiteral("AXGroup"), frame);
    mixer->set(QStringLiteral("AXDescription"), text(Text::mixer));
    const NodePtr area = tree_.make(QStringLiteral("mixer/strips"), QStringLiteral("AXLayoutArea"), frame);
    area->setGetter(QStringLiteral("AXSelectedChildren"), [this](const Node&) -> std::optional<Value> {
        std::lock_guard lock(context_.mutex());
        Value::List selected;
        // Numbers whose strip is not shown, such as hidden tracks, are skipped, so the list can be
        // shorter than the selection that was set.
        for (int number : mixerSelection_.value_or(QList<int>{project_.selected}))
            if (const NodePtr strip = node(QStringLiteral("mixer/strip/%1").arg(number)))
                selected.push_back(strip->element());
        return Value(std::move(selected));
    });
    area->setSettable(QStringLiteral("AXSelectedChildren"),
                      [this](Node&, const Value& strips) { return selectInMixer(strips); });
    mixer->addChild(area);
    // Strips are 110 pt wide and 6 pt apart, so they start 8, 124 and 240 pt into the frame. A
    // track that is left out does not move x on, and its neighbours close up.
    double x = frame.left() + 8;
    for (int number : project_.visibleTracks()) {
        const LogicProject::Track* track = project_.track(number);
        // A stack's main strip shows when Drum Machine Designer made it.
        if (mixerHidden_.contains(number) || (track->kind == Kind::stack && track->strip.instrument.isEmpty()))
            continue;
        area->addChild(buildStripNode(QStringLiteral("mixer/strip/%1").arg(number), *track,
                                      QRectF(x, frame.top() + 8, 110, frame.height() - 16)));
        x += 116;
    }
    window->addChild(mixer);
}

// Fills a separate Mixer window. It lists all the project's tracks, also those inside collapsed
// stacks, and takes no account of mixerHidden_ or mixerSelection_: the strip reported as selected
// is the project's selected track.
void SimulatedLogic::buildMixerWindow(const QString& prefix, const QRectF& frame, const NodePtr& window) {
    // The container's handle is the prefix with an "s", and the strips sit under the prefix and a
    // slash: "mixer" would give "mixers" and "mixer/3". The 28 pt at the top are left for the
    // window's title.
    const NodePtr area =
        tree_.make(prefix + QStringLiteral("s"), QStringLiteral("AXLayoutArea"), frame.adjusted(0, 28, 0, 0));
    area->setGetter(QStringLiteral("AXSelectedChildren"), [this, prefix](const Node&) -> std::optional<Value> {
        std::lock_guard lock(context_.mutex());
        Value::List selected;
        if (const NodePtr strip = node(prefix + QStringLiteral("/%1").arg(project_.selected)))
            selected.push_back(strip->element());
        return Value(std::move(selected));
    });
    double x = frame.left() + 8;
    for (const LogicProject::Track& track : std::as_const(project_.tracks)) {
        if (track.kind == Kind::stack && track.strip.instrument.isEmpty())
            continue;
        area->addChild(buildStripNode(prefix + QStringLiteral("/%1").arg(track.number), track,
                                      QRectF(x, frame.top() + 36, 110, frame.height() - 44)));
        x += 116;
    }
    window->addChild(area);
}

// Makes the tree agree with project_.browserShown and can be called again at will: a Browser that
// is already there keeps its element, and one that is not wanted is removed.
void SimulatedLogic::buildBrowser() {
    const NodePtr window = tree_.value(QStringLiteral("window/main"));
    if (!project_.browserShown) {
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
    // Made directly and not through tree_, so this button has no handle and a client has to find
    // it by its identifier.
    browser->addChild(Node::make(QStringLiteral("AXButton")))
        ->set(QStringLiteral("AXIdentifier"), "replaceOnSelectionButton");
    window->addChild(browser);
    tree_.applyFaults();
}

// The common way for commands from menus, keys and buttons. It logs the command and reports the
// change before the effect takes place, and the effects report again, so an observer may be told
// twice or, for delayed ones, much later.
void SimulatedLogic::runCommand(const QString& command) {
    // While a question is open the command is dropped without a trace in the log or in the
    // project's list.
    if (dialogs_.asking())
        return;
    menuBar_.close(0);
    // The open menu has been closed by now, but an undo without history counts as no command.
    // undo() relies on this, since it reads the last entry without asking whether there is one.
    if (command == QLatin1String("edit/undo") && project_.undoHistory.isEmpty())
        return;
    context_.record(QStringLiteral("command %1").arg(command));
    project_.commands.append(command);
    changed();
    if (command == QLatin1String("edit/undo")) {
        undo();
    } else if (command == QLatin1String("view/showLibrary")) {
        // The stuck button affects hiding alone: a Browser that is shown stays, and one that is
        // hidden can still be opened.
        if (libraryButtonStuck_ && project_.browserShown)
            context_.record(QStringLiteral("browser stays shown"));
        else if (browserDelay_ > Duration::zero())
            context_.after(browserDelay_, [this] { toggleBrowser(); });
        else
            toggleBrowser();
    } else if (command == QLatin1String("window/openMainWindow")) {
        // Without a delay set, or with the window already shown, the command ends with its log
        // entry.
        if (tree_.isHidden(QStringLiteral("window/main")) && mainWindowReopenDelay_)
            context_.after(*mainWindowReopenDelay_, [this] { unhide(QStringLiteral("window/main")); });
    } else if (command == QLatin1String("mix/showMixer") || command == QLatin1String("window/openMixer")) {
        // Both commands show the Mixer and neither hides it, so repeating one draws the Mixer
        // anew.
        project_.mixerShown = true;
        buildMixer();
        changed();
    } else if (command == QLatin1String("logic/quit")) {
        quit();
    } else if (command == QLatin1String("track/newSoftwareInstrumentTrack")) {
        // When the simulation is to quit at this moment the command ends here, and no track is
        // made. Deleting a track below works the same way.
        if (quitsAt(QuitMoment::When::newTrack))
            return;
        context_.after(newTrackLook_.delay, [this] { createTrack(); });
    } else if (command == QLatin1String("track/deleteTrack")) {
        if (quitsAt(QuitMoment::When::deleteTrack))
            return;
        deleteSelectedTrack();
    }
}

// The flag is turned first because the button's value and buildBrowser are both taken from it.
void SimulatedLogic::toggleBrowser() {
    project_.browserShown = !project_.browserShown;
    if (libraryValueShown_)
        tree_.value(QStringLiteral("controlBar/libraryButton"))
            ->set(QStringLiteral("AXValue"), Value::integer(project_.browserShown ? 1 : 0));
    buildBrowser();
    context_.record(QStringLiteral("browser %1").arg(project_.browserShown ? "shown" : "hidden"));
    changed();
}

// Choosing the selected track again, or a number without a track, has no effect and no log entry.
// The project is changed before the headers, strip and menus are rebuilt from it, and the
// selection's possible return is scheduled once all of that is done.
void SimulatedLogic::select(int number) {
    if (number == project_.selected || !project_.track(number))
        return;
    project_.selected = number;
    context_.record(QStringLiteral("select %1").arg(number));
    layoutHeaders();
    buildStrip();
    menuBar_.refresh();
    changed();
    scheduleSelectionReturns(number);
}

// A number that belongs to no stack is ignored. Collapsing stack 4 while its member 5 is selected
// selects 4; a selection that is still visible is kept. This is settled before the layout, which
// draws the selected header and strip.
void SimulatedLogic::toggleStack(int number) {
    LogicProject::Track* stack = project_.track(number);
    if (!stack || stack->kind != Kind::stack)
        return;
    stack->expanded = !stack->expanded;
    context_.record(QStringLiteral("stack %1 %2").arg(number).arg(stack->expanded ? "expanded" : "collapsed"));
    // A member hidden with its stack cannot stay selected.
    if (!project_.visibleTracks().contains(project_.selected))
        project_.selected = number;
    layoutHeaders();
    buildStrip();
    changed();
}

// Takes back the latest entry. The history must not be empty, which runCommand checks before it
// calls this.
void SimulatedLogic::undo() {
    // A stuck entry stays in the history, so the next undo meets the same one again and older
    // entries are not reached while it is stuck.
    if (undoStuck(project_.undoHistory.last())) {
        context_.record(QStringLiteral("undo stuck %1").arg(project_.undoHistory.last().action));
        return;
    }
    const LogicProject::UndoEntry entry = project_.undoHistory.takeLast();
    context_.record(QStringLiteral("undo %1").arg(entry.action));
    // An entry that holds no earlier tracks is taken off the history and logged, and the tracks
    // stay as they are.
    if (entry.tracksBefore) {
        project_.tracks = *entry.tracksBefore;
        // The restored list may lack the selected track, for example when the undo takes back its
        // creation. The first track is selected then, or 0 when there are none, for which
        // buildStrip draws no strip.
        if (!project_.track(project_.selected))
            project_.selected = project_.tracks.isEmpty() ? 0 : project_.tracks.first().number;
        layoutHeaders();
        buildStrip();
    }
    menuBar_.refresh();
    changed();
}

// Moves the first region of the selected track by the given bars and leaves its others where they
// are. Bar 1 is the lowest: a region at bar 2 moved by -4 comes out as max(1, -2) = 1.
// layoutHeaders draws the result, since it redraws the lanes.
void SimulatedLogic::moveRegion(int bars) {
    const auto regions = project_.regions.find(project_.selected);
    if (regions == project_.regions.end() || regions->isEmpty())
        return;
    regions->first() = std::max(1, regions->first() + bars);
    context_.record(QStringLiteral("region %1/0 at bar %2").arg(project_.selected).arg(regions->first()));
    layoutHeaders();
    changed();
}

// Reactions run on both sides of the key: before it, so that the key meets the state due by now,
// and after it, so that what the key set off without a delay is done when this returns.
void SimulatedLogic::receiveKey(quint16 keyCode, quint64 flags, bool down) {
    runDueReactions();
    std::lock_guard lock(context_.mutex());
    input_.receiveKey(keyCode, flags, down);
    runDueReactions();
}

// Gives the handle of the strip element under the point, or an empty string. The order decides
// where frames overlap: open buttons, then format buttons, then the slots' click targets. A
// remembered handle for which the tree has no frame is passed over.
QString SimulatedLogic::hitStrips(QPointF point) const {
    for (auto button = openButtons_.constBegin(); button != openButtons_.constEnd(); ++button)
        if (const auto frame = tree_.frameOf(button.key()); frame && frame->contains(point))
            return button.key();
    for (auto button = formatButtons_.constBegin(); button != formatButtons_.constEnd(); ++button)
        if (const auto frame = tree_.frameOf(button.key()); frame && frame->contains(point))
            return button.key();
    for (auto target = slotClickTargets_.constBegin(); target != slotClickTargets_.constEnd(); ++target)
        if (const auto frame = tree_.frameOf(target.key()); frame && frame->contains(point))
            return target.key();
    return {};
}

// Takes a handle found by hitStrips and asks the same three maps in the same order. A handle in
// none of them does nothing.
void SimulatedLogic::clickStrip(const QString& button) {
    if (openButtons_.contains(button))
        windows_.openPlugin(openButtons_.value(button));
    else if (formatButtons_.contains(button))
        switchInputFormat(formatButtons_.value(button));
    else if (const auto slot = slotClickTargets_.constFind(button); slot != slotClickTargets_.cend())
        answerSlotGesture(slot->gesture, slot->slot, slot->plugin);
}

// The input format button.

void SimulatedLogic::setFormatSwitch(const FormatSwitch& behaviour) {
    std::lock_guard lock(context_.mutex());
    formatSwitch_ = behaviour;
}

// Applies to the buttons on show as well as to later ones, which ask refuseFormatPress when they
// are built. A former refusal is lifted first, so passing no error makes the press work again and
// a new error replaces the old one.
void SimulatedLogic::setFormatPressRefused(std::optional<Error> error) {
    std::lock_guard lock(context_.mutex());
    const bool wasRefused = formatPressRefused_.has_value();
    formatPressRefused_ = error;
    for (auto button = formatButtons_.constBegin(); button != formatButtons_.constEnd(); ++button) {
        if (wasRefused)
            tree_.allowAction(button.key(), QStringLiteral("AXPress"));
        refuseFormatPress(button.key());
    }
}

void SimulatedLogic::refuseFormatPress(const QString& button) {
    if (formatPressRefused_)
        tree_.refuseAction(button, QStringLiteral("AXPress"), *formatPressRefused_);
}

// Handles presses and clicks alike. When switching is ignored the press goes through without any
// effect or log entry.
void SimulatedLogic::switchInputFormat(int number) {
    if (formatSwitch_.ignored)
        return;
    // The track is looked up by number when the delay has passed, because the track list may have
    // changed by then; a track that is gone is left alone.
    context_.after(formatSwitch_.delay, [this, number] {
        LogicProject::Track* track = project_.track(number);
        if (!track)
            return;
        using Input = LogicProject::Input;
        // Mono becomes stereo, while stereo and surround both become mono.
        track->strip.input = track->strip.input == Input::mono ? Input::stereo : Input::mono;
        // Has to come before buildStrip, which leaves out the value of formats in this set. The
        // switch itself still takes place in the project.
        if (formatSwitch_.unreadableAfter)
            unreadableFormats_.insert(number);
        context_.record(
            QStringLiteral("input %1 %2").arg(number).arg(track->strip.input == Input::mono ? "mono" : "stereo"));
        buildStrip();
        changed();
    });
}

// Gives the strip new elements though the project is the same, so a client that kept the old ones
// holds elements no longer in the tree.
void SimulatedLogic::redrawStrip() {
    std::lock_guard lock(context_.mutex());
    buildStrip();
    changed();
}

// Shifts an element with all its descendants, whose positions are screen coordinates and do not
// follow the parent. The project is not told, so the next layout that places these elements puts
// them back.
void SimulatedLogic::moveElement(const QString& handle, QPointF offset) {
    std::lock_guard lock(context_.mutex());
    // Held in a std::function so that the lambda can call itself. A node without a position is
    // left as it is, but its children are still visited.
    const std::function<void(const NodePtr&)> move = [&](const NodePtr& node) {
        if (const auto position = node->value(QStringLiteral("AXPosition")); position && position->asPoint())
            node->set(QStringLiteral("AXPosition"), Value::point(*position->asPoint() + offset));
        for (const NodePtr& child : node->children())
            move(child);
    };
    if (const NodePtr node = tree_.value(handle))
        move(node);
    context_.touch();
}

// Due reactions run first, so the point is tested against the elements as they stand at the moment
// of the click.
bool SimulatedLogic::offerMouse(Mouse kind, QPointF point, bool frontmostOnly) {
    runDueReactions();
    std::lock_guard lock(context_.mutex());
    return input_.offerMouse(kind, point, frontmostOnly);
}

} // namespace orvane::sim::logic
