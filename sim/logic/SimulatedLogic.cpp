#include "sim/logic/SimulatedLogic.h"

#include "platform/MacKeyCodes.h"
#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "sim/app/ScreenLayout.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace orvane::sim::logic {

using namespace std::chrono_literals;
using platform::MacKeyCodes;
using platform::ax::Error;
using platform::ax::Node;
using platform::ax::Value;
using Text = LogicTexts::Text;
using Kind = LogicProject::Kind;

struct SimulatedLogic::MenuItem {
    QString id;
    // None: the item shows the project's name (the recent projects).
    std::optional<Text> text;
    // The shortcut's key and modifiers (0 is Command alone, 1 adds Shift); none without one.
    QString key;
    qint64 modifiers = 0;
    std::vector<MenuItem> submenu;
};

struct SimulatedLogic::Menu {
    QString id;
    Text title;
    std::vector<MenuItem> items;
};

namespace {

constexpr double menuWidth = 280;
constexpr double itemHeight = 22;
constexpr double barItemWidth = 90;
constexpr double headerHeight = 48;
constexpr double headerWidth = 260;
constexpr double slotHeight = 22;

QString handleOf(const QString& owner, const QString& id) {
    return owner + u'/' + id;
}

} // namespace

const std::vector<SimulatedLogic::Menu>& SimulatedLogic::menus(MenuLayout layout) {
    using Item = MenuItem;
    static const std::vector<Menu> bar = {
        {QStringLiteral("apple"), Text::appleMenu, {Item{QStringLiteral("about"), Text::aboutThisMac, {}, 0, {}}}},
        {QStringLiteral("logic"),
         Text::logicProMenu,
         {Item{QStringLiteral("about"), Text::aboutLogicPro, {}, 0, {}},
          Item{QStringLiteral("quit"), Text::quitLogicPro, QStringLiteral("Q"), 0, {}}}},
        {QStringLiteral("file"),
         Text::fileMenu,
         {Item{QStringLiteral("new"), Text::newProject, QStringLiteral("N"), 0, {}},
          Item{QStringLiteral("openRecent"), Text::openRecent, {}, 0, {Item{QStringLiteral("project"), {}, {}, 0, {}}}},
          Item{QStringLiteral("save"), Text::save, QStringLiteral("S"), 0, {}}}},
        {QStringLiteral("edit"),
         Text::editMenu,
         {Item{QStringLiteral("undo"), Text::undo, QStringLiteral("Z"), 0, {}},
          Item{QStringLiteral("redo"), Text::redo, QStringLiteral("Z"), 1, {}},
          Item{QStringLiteral("undoHistory"), Text::undoHistory, {}, 0, {}}}},
        {QStringLiteral("track"),
         Text::trackMenu,
         {Item{QStringLiteral("newSoftwareInstrumentTrack"), Text::newSoftwareInstrumentTrack, {}, 0, {}},
          Item{QStringLiteral("deleteTrack"), Text::deleteTrack, {}, 0, {}},
          Item{QStringLiteral("createTrackStack"), Text::createTrackStack, {}, 0, {}}}},
        {QStringLiteral("navigate"),
         Text::navigateMenu,
         {Item{QStringLiteral("goToBeginning"), Text::goToBeginning, {}, 0, {}}}},
        {QStringLiteral("record"), Text::recordMenu, {Item{QStringLiteral("record"), Text::recordItem, {}, 0, {}}}},
        {QStringLiteral("mix"), Text::mixMenu, {Item{QStringLiteral("showMixer"), Text::showMixer, {}, 0, {}}}},
        {QStringLiteral("view"), Text::viewMenu, {Item{QStringLiteral("showLibrary"), Text::showLibrary, {}, 0, {}}}},
        {QStringLiteral("window"),
         Text::windowMenu,
         {Item{QStringLiteral("openMainWindow"), Text::openMainWindow, {}, 0, {}},
          Item{QStringLiteral("openMixer"), Text::openMixer, {}, 0, {}}}},
        {QStringLiteral("help"), Text::helpMenu, {Item{QStringLiteral("help"), Text::logicProHelp, {}, 0, {}}}},
    };
    static const std::vector<Menu> nested = [] {
        std::vector<Menu> nestedBar = bar;
        const auto in = [](const QString& id, Text text, std::vector<Item> items) {
            return Item{id, text, {}, 0, std::move(items)};
        };
        for (Menu& menu : nestedBar) {
            if (menu.id == QLatin1String("track")) {
                const Item newTrack = menu.items[0], deleteTrack = menu.items[1], stack = menu.items[2];
                menu.items = {in(QStringLiteral("more"), Text::moreCommands,
                                 {in(QStringLiteral("other"), Text::otherCommands, {deleteTrack})}),
                              in(QStringLiteral("other"), Text::otherCommands, {newTrack}), stack};
            } else if (menu.id == QLatin1String("window")) {
                const Item openMain = menu.items[0], openMixer = menu.items[1];
                menu.items = {in(QStringLiteral("more"), Text::moreCommands, {openMain}), openMixer};
            }
        }
        return nestedBar;
    }();
    return layout == MenuLayout::nested ? nested : bar;
}

SimulatedLogic::SimulatedLogic(LogicProject project, qint32 pid, platform::Clock& clock)
    : clock_(clock), pid_(pid), project_(std::move(project)), application_(platform::ax::Application::make(pid, clock)),
      menuDelay_(300ms) {
    std::lock_guard lock(mutex_);
    const NodePtr root = application_->root();
    nodes_.insert(QStringLiteral("application"), root);
    root->set(QStringLiteral("AXTitle"), "Logic Pro");
    root->setGetter(QStringLiteral("AXWindows"), [this](const Node&) -> std::optional<Value> {
        std::lock_guard lock(mutex_);
        Value::List windows;
        // A sheet is part of its window.
        QStringList handles;
        if (!questionIsSheet_)
            handles << QStringLiteral("dialog");
        for (const OpenWindow& open : windows_)
            handles << QStringLiteral("window/%1").arg(open.number);
        handles << QStringLiteral("window/main");
        for (const QString& handle : std::as_const(handles))
            if (const NodePtr window = node(handle))
                windows.push_back(window->element());
        return Value(std::move(windows));
    });
    root->setGetter(QStringLiteral("AXMainWindow"), [this](const Node&) -> std::optional<Value> {
        std::lock_guard lock(mutex_);
        for (const QString& handle : {mainHandle_, QStringLiteral("window/main")})
            if (const NodePtr window = node(handle))
                return Value(window->element());
        return std::nullopt;
    });
    root->setGetter(QStringLiteral("AXFocusedWindow"), [this](const Node&) -> std::optional<Value> {
        std::lock_guard lock(mutex_);
        for (const QString& handle :
             {questionIsSheet_ ? QString() : QStringLiteral("dialog"), QStringLiteral("window/main")})
            if (const NodePtr window = node(handle))
                return Value(window->element());
        return std::nullopt;
    });
    root->setGetter(QStringLiteral("AXFocusedUIElement"), [this](const Node&) -> std::optional<Value> {
        std::lock_guard lock(mutex_);
        QString handle = focus_;
        if (nodes_.contains(QStringLiteral("dialog")))
            handle = QStringLiteral("dialog/ok");
        else if (!openMenus_.isEmpty())
            handle = openMenus_.last() + QStringLiteral("/menu");
        if (const NodePtr focused = node(handle))
            return Value(focused->element());
        return std::nullopt;
    });
    root->setGetter(QStringLiteral("AXFrontmost"), [this](const Node&) -> std::optional<Value> {
        std::lock_guard lock(mutex_);
        return Value::boolean(frontmost_);
    });
    root->setSettable(QStringLiteral("AXFrontmost"), [this](Node&, const Value& value) {
        const auto flag = value.asBoolean();
        if (!flag)
            return Error::IllegalArgument;
        std::lock_guard lock(mutex_);
        frontmost_ = *flag;
        record(QStringLiteral("frontmost %1").arg(*flag ? QStringLiteral("true") : QStringLiteral("false")));
        return Error::Success;
    });
    buildMenuBar();
    buildMainWindow();
    application_->setBeforeRequest([this] { runDueReactions(); });
}

SimulatedLogic::~SimulatedLogic() {
    application_->setBeforeRequest({});
    const NodePtr root = application_->root();
    for (const char* name : {"AXWindows", "AXMainWindow", "AXFocusedWindow", "AXFocusedUIElement", "AXFrontmost"})
        root->remove(QString::fromLatin1(name));
    root->removeAllChildren();
}

std::shared_ptr<platform::ax::Application> SimulatedLogic::application() const {
    return application_;
}

qint32 SimulatedLogic::pid() const {
    return pid_;
}

LogicProject SimulatedLogic::project() const {
    std::lock_guard lock(mutex_);
    return project_;
}

void SimulatedLogic::setOnChange(std::function<void(const LogicProject&)> onChange) {
    std::lock_guard lock(mutex_);
    onChange_ = std::move(onChange);
}

void SimulatedLogic::changed() {
    if (onChange_)
        onChange_(project_);
}

void SimulatedLogic::after(Duration delay, std::function<void()> reaction) {
    std::lock_guard lock(mutex_);
    reactions_.emplace(clock_.now() + delay, std::move(reaction));
}

void SimulatedLogic::runDueReactions() {
    std::lock_guard lock(mutex_);
    while (!reactions_.empty() && reactions_.begin()->first <= clock_.now()) {
        auto reaction = std::move(reactions_.begin()->second);
        reactions_.erase(reactions_.begin());
        reaction();
    }
}

void SimulatedLogic::setMenuDelay(Duration delay) {
    std::lock_guard lock(mutex_);
    menuDelay_ = delay;
}

void SimulatedLogic::setKeyLatency(Duration latency) {
    std::lock_guard lock(mutex_);
    keyLatency_ = latency;
}

std::shared_ptr<Node> SimulatedLogic::node(const QString& handle) const {
    std::lock_guard lock(mutex_);
    if (hidden_.contains(handle))
        return nullptr;
    return nodes_.value(handle);
}

QStringList SimulatedLogic::openMenus() const {
    std::lock_guard lock(mutex_);
    return openMenus_;
}

QString SimulatedLogic::focus() const {
    std::lock_guard lock(mutex_);
    return focus_;
}

void SimulatedLogic::setFocus(const QString& handle) {
    std::lock_guard lock(mutex_);
    focus_ = handle;
    ++revision_;
}

void SimulatedLogic::hide(const QString& handle) {
    std::lock_guard lock(mutex_);
    if (const NodePtr shown = nodes_.value(handle); shown && shown->parent())
        hiddenFrom_.insert(handle, shown->parent());
    hidden_.insert(handle);
    applyFaults();
}

void SimulatedLogic::rename(const QString& handle, const QString& text) {
    std::lock_guard lock(mutex_);
    renamed_.insert(handle, text);
    applyFaults();
}

void SimulatedLogic::setResponseTime(const QString& handle, std::optional<Duration> duration) {
    std::lock_guard lock(mutex_);
    if (handle.isEmpty()) {
        application_->setResponseTime(duration.value_or(Duration::zero()));
        return;
    }
    responseTimes_.insert(handle, duration);
    applyFaults();
}

void SimulatedLogic::refuseAction(const QString& handle, const QString& action, Error error) {
    std::lock_guard lock(mutex_);
    refusals_.insert(handle + u' ' + action, error);
}

void SimulatedLogic::acknowledgeLate(const QString& handle, const QString& action) {
    std::lock_guard lock(mutex_);
    lateAcknowledgements_.insert(handle + u' ' + action);
}

void SimulatedLogic::setOnAction(std::function<void(const QString&, const QString&)> reaction) {
    std::lock_guard lock(mutex_);
    onAction_ = std::move(reaction);
}

void SimulatedLogic::showDialog(const QString& message) {
    showQuestion(message, false);
}

void SimulatedLogic::showQuestion(const QString& message, bool sheet) {
    std::lock_guard lock(mutex_);
    if (nodes_.contains(QStringLiteral("dialog")))
        return;
    const QRectF main = project_.mainWindow;
    // A sheet hangs from the top of its window.
    const QRectF frame = sheet ? QRectF(main.center().x() - 210, main.top() + 28, 420, 160)
                               : QRectF(main.center() - QPointF(210, 80), QSizeF(420, 160));
    dialogMessage_ = message;
    questionIsSheet_ = sheet;
    const NodePtr dialog =
        make(QStringLiteral("dialog"), sheet ? QStringLiteral("AXSheet") : QStringLiteral("AXWindow"), frame);
    if (!sheet)
        dialog->set(QStringLiteral("AXSubrole"), "AXDialog").set(QStringLiteral("AXModal"), Value::boolean(true));
    dialog->set(QStringLiteral("AXTitle"), "");
    dialog->addChild(Node::make(QStringLiteral("AXStaticText")))->set(QStringLiteral("AXValue"), message);
    const struct {
        const char* id;
        Text text;
        double x;
    } buttons[] = {{"cancel", Text::cancel, 200}, {"ok", Text::ok, 310}};
    for (const auto& button : buttons) {
        const QString handle = QStringLiteral("dialog/") + QLatin1String(button.id);
        const NodePtr node =
            make(handle, QStringLiteral("AXButton"), QRectF(frame.topLeft() + QPointF(button.x, 120), QSizeF(100, 28)));
        node->set(QStringLiteral("AXTitle"), text(button.text));
        const bool ok = button.text == Text::ok;
        addAction(handle, QStringLiteral("AXPress"), [this, ok] { answerDialog(ok); });
        dialog->addChild(node);
        dialog->set(ok ? QStringLiteral("AXDefaultButton") : QStringLiteral("AXCancelButton"), node->element());
    }
    if (const NodePtr window = nodes_.value(QStringLiteral("window/main")); sheet && window)
        window->addChild(dialog);
    else
        application_->root()->addChild(dialog);
    record(QStringLiteral("dialog shown"));
    applyFaults();
}

void SimulatedLogic::answerDialog(bool ok) {
    std::lock_guard lock(mutex_);
    const NodePtr dialog = nodes_.take(QStringLiteral("dialog"));
    if (!dialog)
        return;
    nodes_.remove(QStringLiteral("dialog/ok"));
    nodes_.remove(QStringLiteral("dialog/cancel"));
    dialog->removeFromParent();
    questionIsSheet_ = false;
    record(ok ? QStringLiteral("dialog ok") : QStringLiteral("dialog cancel"));
    if (const auto pending = std::exchange(pendingDeletion_, std::nullopt); pending && ok)
        deleteTrack(*pending);
}

bool SimulatedLogic::dialogShown() const {
    std::lock_guard lock(mutex_);
    return nodes_.contains(QStringLiteral("dialog"));
}

void SimulatedLogic::quit() {
    std::lock_guard lock(mutex_);
    if (quit_)
        return;
    quit_ = true;
    reactions_.clear();
    application_->quit();
    record(QStringLiteral("quit"));
    if (onQuit_)
        onQuit_();
}

bool SimulatedLogic::hasQuit() const {
    std::lock_guard lock(mutex_);
    return quit_;
}

QStringList SimulatedLogic::log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

quint64 SimulatedLogic::revision() const {
    return revision_;
}

void SimulatedLogic::activate() {
    std::lock_guard lock(mutex_);
    if (quit_ || frontmost_)
        return;
    frontmost_ = true;
    record(QStringLiteral("frontmost true"));
}

void SimulatedLogic::moveMainWindow(const QRectF& frame) {
    std::lock_guard lock(mutex_);
    const QRectF before = project_.mainWindow;
    if (frame == before || frame.isEmpty())
        return;
    project_.mainWindow = frame;
    placeMainWindow();
    layoutHeaders();
    if (frame.size() == before.size()) {
        // The strip keeps its element when the window only moves.
        const QPointF by = frame.topLeft() - before.topLeft();
        for (auto named = nodes_.cbegin(); named != nodes_.cend(); ++named)
            if (named.key().startsWith(QLatin1String("inspector/strip/")) ||
                named.key() == QLatin1String("inspector/strip"))
                named.value()->set(QStringLiteral("AXPosition"),
                                   Value::point(*named.value()->value(QStringLiteral("AXPosition"))->asPoint() + by));
        buildMixer();
    } else {
        buildStrip();
    }
    record(
        QStringLiteral("window main %1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()));
    changed();
}

void SimulatedLogic::setMainWindowReopenDelay(std::optional<Duration> delay) {
    std::lock_guard lock(mutex_);
    mainWindowReopenDelay_ = delay;
}

bool SimulatedLogic::mainWindowShown() const {
    std::lock_guard lock(mutex_);
    return !hidden_.contains(QStringLiteral("window/main"));
}

void SimulatedLogic::makeMain(const QString& handle) {
    std::lock_guard lock(mutex_);
    mainHandle_ = handle;
    record(QStringLiteral("main %1").arg(handle));
}

void SimulatedLogic::setMixerSelection(std::optional<QList<int>> numbers) {
    std::lock_guard lock(mutex_);
    mixerSelection_ = std::move(numbers);
    ++revision_;
}

void SimulatedLogic::hideFromMixer(int number) {
    std::lock_guard lock(mutex_);
    mixerHidden_.insert(number);
    buildMixer();
}

void SimulatedLogic::setBrowserDelay(Duration delay) {
    std::lock_guard lock(mutex_);
    browserDelay_ = delay;
}

void SimulatedLogic::setLibraryValueShown(bool shown) {
    std::lock_guard lock(mutex_);
    libraryValueShown_ = shown;
    const NodePtr library = nodes_.value(QStringLiteral("controlBar/libraryButton"));
    if (shown)
        library->set(QStringLiteral("AXValue"), Value::integer(project_.browserShown ? 1 : 0));
    else
        library->remove(QStringLiteral("AXValue"));
}

void SimulatedLogic::unhide(const QString& handle) {
    std::lock_guard lock(mutex_);
    if (!hidden_.remove(handle))
        return;
    const NodePtr shown = nodes_.value(handle);
    const NodePtr parent = hiddenFrom_.take(handle).lock();
    if (shown && parent && !shown->parent())
        parent->addChild(shown);
    record(QStringLiteral("unhide %1").arg(handle));
    applyFaults();
}

void SimulatedLogic::setHeadersListedReversed(bool reversed) {
    std::lock_guard lock(mutex_);
    headersReversed_ = reversed;
    shownHeaders_.clear();
    layoutHeaders();
}

LogicScene SimulatedLogic::scene() const {
    std::lock_guard lock(mutex_);
    LogicScene scene;
    const auto frame = [this](const QString& handle) { return frameOf(handle).value_or(QRectF()); };
    const auto string = [](const NodePtr& node, const char* name) {
        const auto value = node->value(QLatin1String(name));
        return value && value->asString() ? *value->asString() : QString();
    };
    scene.mainWindow = project_.mainWindow;
    scene.mainWindowShown = !hidden_.contains(QStringLiteral("window/main"));
    scene.title = project_.mainWindowTitle();
    scene.closeButton = frame(QStringLiteral("window/main/close"));
    scene.controlBar = frame(QStringLiteral("controlBar"));
    scene.libraryButton = {frame(QStringLiteral("controlBar/libraryButton")), text(Text::library),
                           project_.browserShown};
    scene.inspector = frame(QStringLiteral("inspector"));
    scene.tracksArea = frame(QStringLiteral("tracksArea"));
    scene.tracksFocused = tracksFocused();
    scene.editor = {frame(QStringLiteral("editor")), text(Text::pianoRoll), focus_ == QLatin1String("editor")};
    for (int number : shownHeaders_) {
        const LogicProject::Track* track = project_.track(number);
        const QString prefix = QStringLiteral("track/%1/").arg(number);
        if (!track || !frameOf(prefix + QStringLiteral("header")))
            continue;
        LogicScene::Header header;
        header.number = number;
        header.name = track->name;
        header.kind = track->kind;
        header.selected = number == project_.selected;
        header.member =
            std::any_of(project_.tracks.cbegin(), project_.tracks.cend(),
                        [number](const LogicProject::Track& stack) { return stack.members.contains(number); });
        header.frame = frame(prefix + QStringLiteral("header"));
        header.radio = frame(prefix + QStringLiteral("radio"));
        header.mute = frame(prefix + QStringLiteral("mute"));
        header.solo = frame(prefix + QStringLiteral("solo"));
        header.triangle = frame(prefix + QStringLiteral("triangle"));
        header.expanded = track->expanded;
        for (qsizetype index = 0; index < project_.regions.value(number).size(); ++index)
            header.regions << frame(prefix + QStringLiteral("region/%1").arg(index));
        scene.headers.append(header);
    }
    if (node(QStringLiteral("inspector/strip")))
        scene.strip = drawnStrip(QStringLiteral("inspector/strip"), project_.track(project_.selected));
    if (const auto mixer = frameOf(QStringLiteral("mixer"))) {
        scene.mixer = mixer;
        for (int number : project_.visibleTracks())
            if (const QString handle = QStringLiteral("mixer/strip/%1").arg(number); node(handle))
                scene.mixerStrips.append(drawnStrip(handle, project_.track(number)));
    }
    for (const LogicProject::Track& track : std::as_const(project_.tracks))
        if (track.kind == Kind::output && scene.outputStrip.isEmpty())
            scene.outputStrip = track.name;
    if (project_.browserShown && frameOf(QStringLiteral("browser")))
        scene.browser = LogicScene::Control{frame(QStringLiteral("browser")), text(Text::library), true};
    for (const QString& owner : openMenus_) {
        LogicScene::Menu menu{menuFrames_.value(owner), {}};
        for (const QString& handle : menuItems_.value(owner)) {
            const NodePtr item = nodes_.value(handle);
            if (!item || hidden_.contains(handle))
                continue;
            QString shortcut = string(item, "AXMenuItemCmdChar");
            if (!shortcut.isEmpty()) {
                const auto modifiers = item->value(QStringLiteral("AXMenuItemCmdModifiers"));
                shortcut.prepend(modifiers && modifiers->asInteger() == 1 ? QStringLiteral("⇧⌘") : QStringLiteral("⌘"));
            }
            menu.items.append({frame(handle), string(item, "AXTitle"), shortcut,
                               item->value(QStringLiteral("AXEnabled")) != Value::boolean(false),
                               menuItems_.contains(handle), openMenus_.contains(handle)});
        }
        scene.menus.append(menu);
    }
    appendSlotMenus(scene);
    if (nodes_.contains(QStringLiteral("dialog"))) {
        LogicScene::Dialog dialog{frame(QStringLiteral("dialog")), dialogMessage_, {}};
        for (const char* button : {"dialog/cancel", "dialog/ok"})
            if (const NodePtr node = nodes_.value(QLatin1String(button)))
                dialog.buttons.append({frame(QLatin1String(button)), string(node, "AXTitle"),
                                       QLatin1String(button) == QLatin1String("dialog/ok")});
        scene.dialog = dialog;
    }
    for (const OpenWindow& open : windows_) {
        const bool ownLook = open.plugin.isEmpty();
        LogicScene::Window window{open.number, open.frame, {}, true, 1, open.plugin, false, {}, {}, {}, false};
        window.title = windowTitle(open.plugin, open.kind);
        const QString prefix = QStringLiteral("window/%1/").arg(open.number);
        if (isDrumMachineDesigner(open.plugin)) {
            // Under Logic's title bar, its pads for a view.
            window.titleBar = true;
            window.header = frame(prefix + QStringLiteral("titleBar"));
            window.view = frame(prefix + QStringLiteral("pads"));
        } else if (!ownLook) {
            window.header = frame(prefix + QStringLiteral("header"));
            window.view = frame(prefix + QStringLiteral("view"));
            if (open.look.footer)
                window.footer = frame(prefix + QStringLiteral("footer"));
            window.black = open.look.blackFor && clock_.now() - open.opened < *open.look.blackFor;
        } else if (open.kind == ExtraWindow::secondProject || open.kind == ExtraWindow::mixer) {
            window.utility = false;
        } else if (open.kind == ExtraWindow::transparent) {
            window.opacity = 0;
        }
        scene.windows.append(window);
    }
    scene.frontmost = frontmost_ && !quit_;
    return scene;
}

LogicScene::Strip SimulatedLogic::drawnStrip(const QString& handle, const LogicProject::Track* track) const {
    const NodePtr strip = nodes_.value(handle);
    const NodePtr input = nodes_.value(handle + QStringLiteral("/input"));
    const NodePtr format = nodes_.value(handle + QStringLiteral("/format"));
    const auto string = [](const NodePtr& node, const char* name) {
        const auto value = node->value(QLatin1String(name));
        return value && value->asString() ? *value->asString() : QString();
    };
    const auto position = strip->value(QStringLiteral("AXPosition"));
    const auto size = strip->value(QStringLiteral("AXSize"));
    LogicScene::Strip drawn{position && size ? QRectF(*position->asPoint(), *size->asSize()) : QRectF(),
                            track ? track->name : QString(),
                            track ? track->kind : Kind::audio,
                            {},
                            {},
                            {}};
    for (const NodePtr& control : strip->children()) {
        const auto at = control->value(QStringLiteral("AXPosition"));
        const auto extent = control->value(QStringLiteral("AXSize"));
        if (!at || !extent)
            continue;
        const QRectF frame(*at->asPoint(), *extent->asSize());
        if (control == input)
            drawn.input = LogicScene::Control{frame, string(control, "AXDescription"), false};
        else if (control == format)
            drawn.format = LogicScene::Control{frame, string(control, "AXValue"),
                                               track && track->strip.input == LogicProject::Input::mono};
        else
            drawn.pluginSlots.append({frame,
                                      string(control, "AXDescription").isEmpty() ? string(control, "AXHelp")
                                                                                 : string(control, "AXDescription"),
                                      control->value(QStringLiteral("AXRole")) == Value("AXGroup")});
    }
    return drawn;
}

void SimulatedLogic::setPluginLook(const QString& plugin, const LogicPluginLook& look) {
    std::lock_guard lock(mutex_);
    looks_.insert(plugin, look);
}

void SimulatedLogic::setStripLook(const StripLook& look) {
    std::lock_guard lock(mutex_);
    stripLook_ = look;
    buildStrip();
}

void SimulatedLogic::setMenuLayout(MenuLayout layout) {
    std::lock_guard lock(mutex_);
    closeMenus(0);
    menuLayout_ = layout;
    if (const NodePtr bar = nodes_.take(QStringLiteral("menuBar")))
        bar->removeFromParent();
    for (auto named = nodes_.begin(); named != nodes_.end();)
        named = named.key().startsWith(QLatin1String("menu/")) ? nodes_.erase(named) : std::next(named);
    commands_.clear();
    menuFrames_.clear();
    menuItems_.clear();
    buildMenuBar();
}

bool SimulatedLogic::insertPlugin(const QString& slot, const QString& plugin) {
    std::lock_guard lock(mutex_);
    return loadPlugin(slot, plugin);
}

void SimulatedLogic::openPluginWindow(const QString& plugin) {
    std::lock_guard lock(mutex_);
    openPluginWindowLocked(plugin);
}

void SimulatedLogic::openPluginWindowLocked(const QString& plugin) {
    if (looks_.value(plugin).opening == LogicPluginLook::Opening::never) {
        record(QStringLiteral("no window %1").arg(plugin));
        return;
    }
    const auto open = std::find_if(windows_.begin(), windows_.end(),
                                   [&](const OpenWindow& window) { return window.plugin == plugin; });
    if (open == windows_.end()) {
        openWindow(plugin, ExtraWindow::palette, looks_.value(plugin));
        return;
    }
    std::rotate(windows_.begin(), open, open + 1);
    record(QStringLiteral("raise %1").arg(plugin));
}

void SimulatedLogic::showWindow(ExtraWindow kind) {
    std::lock_guard lock(mutex_);
    openWindow({}, kind, {});
}

void SimulatedLogic::openWindow(const QString& plugin, ExtraWindow kind, const LogicPluginLook& look) {
    const QRectF main = project_.mainWindow;
    // Each new window a little lower and to the right of the one before.
    const double shift = 28.0 * double(windows_.size());
    QRectF frame;
    if (!plugin.isEmpty())
        frame = QRectF(QPointF(main.left() + 220 + shift, main.top() + 140 + shift), look.size);
    else if (kind == ExtraWindow::secondProject)
        frame = QRectF(main.left() + 120 + shift, main.top() + 80 + shift, 1000, 640);
    else if (kind == ExtraWindow::mixer)
        frame = QRectF(main.left() + 60 + shift, main.top() + 420 + shift, 1300, 520);
    else if (kind == ExtraWindow::palette)
        frame = QRectF(main.left() + 300 + shift, main.top() + 300 + shift, 140, 90);
    else
        frame = QRectF(main.left() + 500 + shift, main.top() + 200 + shift, 400, 300);

    const quint32 number = nextWindowNumber_++;
    const QString handle = QStringLiteral("window/%1").arg(number);
    const NodePtr window = make(handle, QStringLiteral("AXWindow"), frame);
    // Logic's plug-in windows are standard windows to the accessibility tree, though they float.
    const bool floating = plugin.isEmpty() && (kind == ExtraWindow::palette || kind == ExtraWindow::transparent ||
                                               kind == ExtraWindow::untitled);
    window->set(QStringLiteral("AXSubrole"), isDrumMachineDesigner(plugin) ? "AXDialog"
                                             : floating                    ? "AXFloatingWindow"
                                                                           : "AXStandardWindow");
    if (kind != ExtraWindow::untitled || !plugin.isEmpty())
        window->set(QStringLiteral("AXTitle"), windowTitle(plugin, kind));
    if (plugin.isEmpty() && kind == ExtraWindow::mixer)
        buildMixerWindow(handle + QStringLiteral("/strip"), frame, window);
    if (isDrumMachineDesigner(plugin)) {
        buildDrumMachineDesigner(handle, frame);
    } else if (!plugin.isEmpty()) {
        constexpr double headerBand = 40;
        constexpr double footerBand = 24;
        const double footer = look.footer ? footerBand : 0;
        window->addChild(make(handle + QStringLiteral("/header"), QStringLiteral("AXGroup"),
                              QRectF(frame.left(), frame.top(), frame.width(), headerBand)));
        window
            ->addChild(make(
                handle + QStringLiteral("/view"), QStringLiteral("AXGroup"),
                QRectF(frame.left(), frame.top() + headerBand, frame.width(), frame.height() - headerBand - footer)))
            ->set(QStringLiteral("AXDescription"), plugin);
        if (look.footer)
            window->addChild(make(handle + QStringLiteral("/footer"), QStringLiteral("AXGroup"),
                                  QRectF(frame.left(), frame.bottom() - footerBand, frame.width(), footerBand)));
    }
    if (kind != ExtraWindow::untitled || !plugin.isEmpty()) {
        const QString closeHandle = handle + QStringLiteral("/close");
        const NodePtr close =
            make(closeHandle, QStringLiteral("AXButton"), QRectF(frame.topLeft() + QPointF(8, 6), QSizeF(14, 14)));
        close->set(QStringLiteral("AXSubrole"), "AXCloseButton");
        addAction(closeHandle, QStringLiteral("AXPress"), [this, number] { closeWindow(number); });
        window->addChild(close);
        window->set(QStringLiteral("AXCloseButton"), close->element());
    }
    application_->root()->addChild(window);
    windows_.insert(windows_.begin(), OpenWindow{number, plugin, kind, look, frame, clock_.now()});
    // Drawn again once its view has loaded.
    if (look.blackFor && *look.blackFor != LogicPluginLook::always)
        reactions_.emplace(clock_.now() + *look.blackFor, [this] { ++revision_; });
    record(plugin.isEmpty() ? QStringLiteral("show window %1").arg(number) : QStringLiteral("open %1").arg(plugin));
}

QString SimulatedLogic::windowTitle(const QString& plugin, ExtraWindow kind) const {
    // Drum Machine Designer's window bears its stack's name.
    if (isDrumMachineDesigner(plugin))
        for (const LogicProject::Track& track : project_.tracks)
            if (track.kind == Kind::stack && track.strip.instrument == plugin)
                return track.name;
    if (!plugin.isEmpty())
        return plugin;
    switch (kind) {
    case ExtraWindow::secondProject:
        return QStringLiteral("Autre.logicx - ") + text(Text::tracks);
    case ExtraWindow::mixer:
        return project_.name + QStringLiteral(" - Mixer");
    case ExtraWindow::palette:
        return QStringLiteral("Palette");
    case ExtraWindow::transparent:
        return QStringLiteral("Transparente");
    case ExtraWindow::untitled:
        break;
    }
    return {};
}

void SimulatedLogic::closeWindow(quint32 number) {
    const auto open = std::find_if(windows_.begin(), windows_.end(),
                                   [number](const OpenWindow& window) { return window.number == number; });
    if (open == windows_.end())
        return;
    const QString handle = QStringLiteral("window/%1").arg(number);
    nodes_.value(handle)->removeFromParent();
    for (auto named = nodes_.begin(); named != nodes_.end();)
        named = named.key() == handle || named.key().startsWith(handle + u'/') ? nodes_.erase(named) : std::next(named);
    record(open->plugin.isEmpty() ? QStringLiteral("close window %1").arg(number)
                                  : QStringLiteral("close %1").arg(open->plugin));
    windows_.erase(open);
}

QStringList SimulatedLogic::windowHandles() const {
    std::lock_guard lock(mutex_);
    QStringList handles;
    for (const OpenWindow& open : windows_)
        handles << QStringLiteral("window/%1").arg(open.number);
    return handles;
}

void SimulatedLogic::showPopUpMenu(const QStringList& items) {
    std::lock_guard lock(mutex_);
    closePopUpMenu();
    const QRectF frame(project_.mainWindow.center(), QSizeF(menuWidth, 8 + itemHeight * double(items.size())));
    const NodePtr menu = make(QStringLiteral("popUp"), QStringLiteral("AXMenu"), frame);
    for (qsizetype index = 0; index < items.size(); ++index) {
        const QString handle = QStringLiteral("popUp/%1").arg(index);
        menu->addChild(make(handle, QStringLiteral("AXMenuItem"),
                            QRectF(frame.left(), frame.top() + 4 + itemHeight * double(index), menuWidth, itemHeight)))
            ->set(QStringLiteral("AXTitle"), items[index])
            .set(QStringLiteral("AXEnabled"), Value::boolean(true));
    }
    application_->root()->addChild(menu);
    record(QStringLiteral("pop-up open"));
}

void SimulatedLogic::closePopUpMenu() {
    const NodePtr menu = nodes_.take(QStringLiteral("popUp"));
    if (!menu)
        return;
    menu->removeFromParent();
    for (auto named = nodes_.begin(); named != nodes_.end();)
        named = named.key().startsWith(QLatin1String("popUp/")) ? nodes_.erase(named) : std::next(named);
    record(QStringLiteral("pop-up close"));
}

void SimulatedLogic::setEscapeClosesMenus(bool closes) {
    std::lock_guard lock(mutex_);
    escapeClosesMenus_ = closes;
}

QString SimulatedLogic::text(Text text) const {
    return LogicTexts::text(text, project_.language);
}

std::shared_ptr<Node> SimulatedLogic::make(const QString& handle, const QString& role, const QRectF& frame) {
    const NodePtr node = Node::make(role);
    if (!frame.isNull())
        node->set(QStringLiteral("AXPosition"), Value::point(frame.topLeft()))
            .set(QStringLiteral("AXSize"), Value::size(frame.size()));
    nodes_.insert(handle, node);
    return node;
}

void SimulatedLogic::addAction(const QString& handle, const QString& name, std::function<void()> run) {
    nodes_.value(handle)->addAction(name, [this, handle, name, run = std::move(run)](Node&) {
        std::lock_guard lock(mutex_);
        const auto refused = refusals_.constFind(handle + u' ' + name);
        if (refused != refusals_.constEnd()) {
            record(QStringLiteral("refused %1 %2 %3").arg(handle, name).arg(platform::ax::code(*refused)));
            return *refused;
        }
        record(QStringLiteral("press %1 %2").arg(handle, name));
        if (onAction_)
            onAction_(handle, name);
        run();
        return lateAcknowledgements_.contains(handle + u' ' + name) ? Error::CannotComplete : Error::Success;
    });
}

void SimulatedLogic::applyFaults() {
    ++revision_;
    for (const QString& handle : std::as_const(hidden_))
        if (const NodePtr hidden = nodes_.value(handle))
            hidden->removeFromParent();
    for (auto renamed = renamed_.constBegin(); renamed != renamed_.constEnd(); ++renamed)
        if (const NodePtr node = nodes_.value(renamed.key())) {
            const bool titled = node->value(QStringLiteral("AXTitle")).has_value();
            node->set(titled ? QStringLiteral("AXTitle") : QStringLiteral("AXDescription"), renamed.value());
        }
    for (auto slow = responseTimes_.constBegin(); slow != responseTimes_.constEnd(); ++slow)
        if (const NodePtr node = nodes_.value(slow.key()))
            node->setResponseTime(slow.value());
}

void SimulatedLogic::record(const QString& entry) {
    log_.append(entry);
    ++revision_;
}

std::optional<QRectF> SimulatedLogic::frameOf(const QString& handle) const {
    const NodePtr node = nodes_.value(handle);
    if (!node || hidden_.contains(handle))
        return std::nullopt;
    const auto position = node->value(QStringLiteral("AXPosition"));
    const auto size = node->value(QStringLiteral("AXSize"));
    if (!position || !size)
        return std::nullopt;
    return QRectF(*position->asPoint(), *size->asSize());
}

void SimulatedLogic::buildMenuBar() {
    const NodePtr bar = make(QStringLiteral("menuBar"), QStringLiteral("AXMenuBar"),
                             QRectF(0, 0, ScreenLayout::screen.width(), menuBarHeight));
    application_->root()->addChild(bar);
    application_->root()->set(QStringLiteral("AXMenuBar"), bar->element());
    double x = 0;
    for (const Menu& menu : menus(menuLayout_)) {
        const QString owner = QStringLiteral("menu/") + menu.id;
        const NodePtr item = make(owner, QStringLiteral("AXMenuBarItem"), QRectF(x, 0, barItemWidth, menuBarHeight));
        item->set(QStringLiteral("AXTitle"), text(menu.title))
            .set(QStringLiteral("AXSelected"), Value::boolean(false))
            .set(QStringLiteral("AXEnabled"), Value::boolean(true));
        addAction(owner, QStringLiteral("AXPress"), [this, owner] { pressMenuOwner(owner); });
        addAction(owner, QStringLiteral("AXCancel"), [this] { closeMenus(0); });
        bar->addChild(item);
        buildMenu(owner, menu.items, QRectF(x, menuBarHeight, menuWidth, 0));
        x += barItemWidth;
    }
    refreshMenus();
}

void SimulatedLogic::buildMenu(const QString& owner, const std::vector<MenuItem>& items, QRectF frame) {
    frame.setHeight(8 + itemHeight * double(items.size()));
    const QString menuHandle = owner + QStringLiteral("/menu");
    const NodePtr menu = make(menuHandle, QStringLiteral("AXMenu"), frame);
    nodes_.value(owner)->addChild(menu);
    menuFrames_.insert(owner, frame);
    QStringList handles;
    double y = frame.top() + 4;
    for (const MenuItem& item : items) {
        const QString handle = handleOf(owner, item.id);
        const QRectF itemFrame(frame.left(), y, frame.width(), itemHeight);
        const NodePtr node = make(handle, QStringLiteral("AXMenuItem"), itemFrame);
        node->set(QStringLiteral("AXTitle"), item.text ? text(*item.text) : project_.name)
            .set(QStringLiteral("AXEnabled"), Value::boolean(true))
            .set(QStringLiteral("AXSelected"), Value::boolean(false));
        if (!item.key.isEmpty())
            node->set(QStringLiteral("AXMenuItemCmdChar"), item.key)
                .set(QStringLiteral("AXMenuItemCmdModifiers"), Value::integer(item.modifiers));
        menu->addChild(node);
        if (item.submenu.empty()) {
            // "menu/edit/undo" runs "edit/undo", and so does an item of the Edit menu's submenus.
            commands_.insert(handle, owner.section(u'/', 1, 1) + u'/' + item.id);
            addAction(handle, QStringLiteral("AXPress"), [this, handle] { runCommand(commands_.value(handle)); });
        } else {
            addAction(handle, QStringLiteral("AXPress"), [this, handle] { pressMenuOwner(handle); });
            buildMenu(handle, item.submenu, QRectF(frame.right(), y - 4, menuWidth, 0));
        }
        handles.append(handle);
        y += itemHeight;
    }
    menuItems_.insert(owner, handles);
}

void SimulatedLogic::refreshMenus() {
    const NodePtr undo = nodes_.value(QStringLiteral("menu/edit/undo"));
    const QString last = project_.undoHistory.isEmpty() ? QString() : project_.undoHistory.last().action;
    undo->set(QStringLiteral("AXTitle"), last.isEmpty() ? text(Text::undo) : text(Text::undo) + u' ' + last)
        .set(QStringLiteral("AXEnabled"), Value::boolean(!project_.undoHistory.isEmpty()));
    // Only a selected track can be deleted.
    for (auto command = commands_.constBegin(); command != commands_.constEnd(); ++command)
        if (command.value() == QLatin1String("track/deleteTrack"))
            nodes_.value(command.key())->set(QStringLiteral("AXEnabled"), Value::boolean(project_.selected != 0));
    applyFaults();
}

void SimulatedLogic::buildMainWindow() {
    const NodePtr window = make(QStringLiteral("window/main"), QStringLiteral("AXWindow"));
    window->set(QStringLiteral("AXSubrole"), "AXStandardWindow")
        .set(QStringLiteral("AXTitle"), project_.mainWindowTitle())
        .set(QStringLiteral("AXMain"), Value::boolean(true))
        .setSettable(QStringLiteral("AXMain"), [this](Node& main, const Value& value) {
            const auto flag = value.asBoolean();
            if (!flag)
                return Error::IllegalArgument;
            std::lock_guard lock(mutex_);
            main.set(QStringLiteral("AXMain"), value);
            if (*flag) {
                mainHandle_ = QStringLiteral("window/main");
                record(QStringLiteral("main window/main"));
            }
            return Error::Success;
        });
    addAction(QStringLiteral("window/main"), QStringLiteral("AXRaise"), [] {});
    application_->root()->addChild(window);

    const NodePtr close = make(QStringLiteral("window/main/close"), QStringLiteral("AXButton"));
    close->set(QStringLiteral("AXSubrole"), "AXCloseButton");
    addAction(QStringLiteral("window/main/close"), QStringLiteral("AXPress"),
              [this] { hide(QStringLiteral("window/main")); });
    window->addChild(close);

    const NodePtr controlBar = make(QStringLiteral("controlBar"), QStringLiteral("AXToolbar"));
    controlBar->set(QStringLiteral("AXDescription"), text(Text::controlBar));
    window->addChild(controlBar);
    const NodePtr library = make(QStringLiteral("controlBar/libraryButton"), QStringLiteral("AXCheckBox"));
    library->set(QStringLiteral("AXIdentifier"), "controlBar/libraryButton")
        .set(QStringLiteral("AXDescription"), text(Text::library))
        .set(QStringLiteral("AXValue"), Value::integer(project_.browserShown ? 1 : 0));
    addAction(QStringLiteral("controlBar/libraryButton"), QStringLiteral("AXPress"),
              [this] { runCommand(QStringLiteral("view/showLibrary")); });
    controlBar->addChild(library);

    const NodePtr inspector = make(QStringLiteral("inspector"), QStringLiteral("AXGroup"));
    inspector->set(QStringLiteral("AXDescription"), text(Text::inspector));
    window->addChild(inspector);
    // Logic's inspector keeps its strip selected, as a Mixer does.
    inspector->addChild(make(QStringLiteral("inspector/strips"), QStringLiteral("AXLayoutArea")))
        ->setGetter(QStringLiteral("AXSelectedChildren"), [this](const Node&) -> std::optional<Value> {
            std::lock_guard lock(mutex_);
            Value::List selected;
            if (const NodePtr strip = node(QStringLiteral("inspector/strip")))
                selected.push_back(strip->element());
            return Value(std::move(selected));
        });

    const NodePtr area = make(QStringLiteral("tracksArea"), QStringLiteral("AXGroup"));
    area->set(QStringLiteral("AXDescription"), text(Text::tracksArea));
    window->addChild(area);
    const NodePtr pane = make(QStringLiteral("tracksPane"), QStringLiteral("AXGroup"));
    pane->set(QStringLiteral("AXDescription"), text(Text::tracks))
        .setGetter(QStringLiteral("AXFocused"),
                   [this](const Node&) -> std::optional<Value> {
                       std::lock_guard lock(mutex_);
                       return Value::boolean(focus_ == QLatin1String("tracksPane"));
                   })
        .setSettable(QStringLiteral("AXFocused"), [this](Node&, const Value& value) {
            const auto flag = value.asBoolean();
            if (!flag)
                return Error::IllegalArgument;
            std::lock_guard lock(mutex_);
            if (paneRefusesFocus_) {
                record(QStringLiteral("focus refused"));
                return Error::Failure;
            }
            if (*flag)
                focus_ = QStringLiteral("tracksPane");
            else if (focus_ == QLatin1String("tracksPane"))
                focus_.clear();
            record(QStringLiteral("focus %1").arg(focus_));
            return Error::Success;
        });
    area->addChild(pane);
    const NodePtr lanes = make(QStringLiteral("regions"), QStringLiteral("AXGroup"));
    area->addChild(lanes);
    const NodePtr editor = make(QStringLiteral("editor"), QStringLiteral("AXGroup"));
    editor->set(QStringLiteral("AXDescription"), text(Text::pianoRoll));
    window->addChild(editor);

    placeMainWindow();
    layoutHeaders();
    buildStrip();
    buildBrowser();
    if (!libraryValueShown_)
        library->remove(QStringLiteral("AXValue"));
}

void SimulatedLogic::placeMainWindow() {
    const QRectF frame = project_.mainWindow;
    const QPointF origin = frame.topLeft();
    const auto place = [this](const char* handle, const QRectF& at) {
        nodes_.value(QLatin1String(handle))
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
    const QRectF area(origin + QPointF(240, 80), QSizeF(frame.width() - 540, frame.height() - 80));
    place("tracksArea", area);
    place("tracksPane", area);
    place("regions", area.adjusted(8 + headerWidth + 6, 0, 0, 0));
    place("editor", QRectF(area.left(), area.bottom() - 160, frame.right() - area.left(), 160));
    if (nodes_.contains(QStringLiteral("browser")))
        place("browser", QRectF(frame.right() - 300, frame.top() + 80, 300, frame.height() - 80));
}

void SimulatedLogic::layoutHeaders() {
    // Headers of tracks that are gone leave the tree for good.
    for (auto header = headers_.begin(); header != headers_.end();) {
        if (project_.track(header.key())) {
            ++header;
            continue;
        }
        header.value()->removeFromParent();
        const QString prefix = QStringLiteral("track/%1/").arg(header.key());
        for (auto named = nodes_.begin(); named != nodes_.end();)
            named = named.key().startsWith(prefix) ? nodes_.erase(named) : std::next(named);
        header = headers_.erase(header);
    }
    const QList<int> visible = project_.visibleTracks();
    for (const LogicProject::Track& track : std::as_const(project_.tracks))
        updateHeader(track);
    if (visible != shownHeaders_) {
        const NodePtr pane = nodes_.value(QStringLiteral("tracksPane"));
        pane->removeAllChildren();
        for (qsizetype index = 0; index < visible.size(); ++index)
            pane->addChild(headers_.value(visible[headersReversed_ ? visible.size() - 1 - index : index]));
        shownHeaders_ = visible;
    }
    layoutLanes();
    applyFaults();
}

void SimulatedLogic::layoutLanes() {
    const NodePtr group = nodes_.value(QStringLiteral("regions"));
    if (!group)
        return;
    group->removeAllChildren();
    for (auto named = nodes_.begin(); named != nodes_.end();) {
        const bool lanePart =
            named.key().startsWith(QLatin1String("track/")) &&
            (named.key().endsWith(QLatin1String("/lane")) || named.key().contains(QLatin1String("/region/")));
        named = lanePart ? nodes_.erase(named) : std::next(named);
    }
    // Where Logic draws its bars: 80 pt each, from 8 pt into the lane.
    constexpr double barWidth = 80;
    const QRectF area = project_.mainWindow.adjusted(240 + 8 + headerWidth + 6, 80, 0, 0);
    const QList<int> visible = project_.visibleTracks();
    for (qsizetype row = 0; row < visible.size(); ++row) {
        const LogicProject::Track* track = project_.track(visible[row]);
        const QList<int> regions = project_.regions.value(track->number);
        if (regions.isEmpty())
            continue;
        const QString prefix = QStringLiteral("track/%1/").arg(track->number);
        const QRectF frame(area.left(), area.top() + 8 + headerHeight * double(row), area.width(), headerHeight - 2);
        const NodePtr lane = make(prefix + QStringLiteral("lane"), QStringLiteral("AXLayoutArea"), frame);
        lane->set(QStringLiteral("AXDescription"),
                  text(Text::trackHeader).arg(project_.shownNumber(track->number)).arg(track->name));
        for (qsizetype index = 0; index < regions.size(); ++index) {
            const QRectF at(frame.left() + 8 + barWidth * double(regions[index] - 1), frame.top() + 3, 2 * barWidth - 2,
                            frame.height() - 6);
            lane->addChild(make(prefix + QStringLiteral("region/%1").arg(index), QStringLiteral("AXLayoutItem"), at))
                ->set(QStringLiteral("AXDescription"), text(Text::region).arg(index + 1));
        }
        group->addChild(lane);
    }
}

void SimulatedLogic::setArrowEffect(ArrowEffect effect) {
    std::lock_guard lock(mutex_);
    arrowEffect_ = effect;
}

void SimulatedLogic::sendToBackground() {
    std::lock_guard lock(mutex_);
    frontmost_ = false;
    record(QStringLiteral("frontmost false"));
    ++revision_;
}

void SimulatedLogic::setTracksPaneRefusesFocus(bool refuses) {
    std::lock_guard lock(mutex_);
    paneRefusesFocus_ = refuses;
}

void SimulatedLogic::updateHeader(const LogicProject::Track& track) {
    const QString prefix = QStringLiteral("track/%1/").arg(track.number);
    NodePtr header = headers_.value(track.number);
    if (!header) {
        header = make(prefix + QStringLiteral("header"), QStringLiteral("AXLayoutItem"));
        const struct {
            const char* id;
            const char* role;
        } parts[] = {
            {"radio", "AXRadioButton"}, {"name", "AXTextField"}, {"mute", "AXCheckBox"}, {"solo", "AXCheckBox"}};
        for (const auto& part : parts)
            header->addChild(make(prefix + QLatin1String(part.id), QString::fromLatin1(part.role)));
        const int number = track.number;
        addAction(prefix + QStringLiteral("radio"), QStringLiteral("AXPress"), [this, number] { select(number); });
        nodes_.value(prefix + QStringLiteral("mute"))->set(QStringLiteral("AXDescription"), text(Text::mute));
        nodes_.value(prefix + QStringLiteral("solo"))->set(QStringLiteral("AXDescription"), text(Text::solo));
        for (const char* toggle : {"mute", "solo"})
            nodes_.value(prefix + QLatin1String(toggle))->set(QStringLiteral("AXValue"), Value::integer(0));
        headers_.insert(track.number, header);
    }
    // A track Drum Machine Designer turns into a stack gains the triangle, and loses it again on undo.
    const QString triangle = prefix + QStringLiteral("triangle");
    if (track.kind == Kind::stack && !nodes_.contains(triangle)) {
        header->addChild(make(triangle, QStringLiteral("AXDisclosureTriangle")));
        addAction(triangle, QStringLiteral("AXPress"), [this, number = track.number] { toggleStack(number); });
    } else if (track.kind != Kind::stack && nodes_.contains(triangle)) {
        nodes_.take(triangle)->removeFromParent();
    }
    // Members of a stack sit indented below it.
    double indent = 0;
    for (const LogicProject::Track& stack : std::as_const(project_.tracks))
        if (stack.members.contains(track.number))
            indent = 16;
    const qsizetype row = project_.visibleTracks().indexOf(track.number);
    const QRectF area = project_.mainWindow.adjusted(240, 80, 0, 0);
    const QRectF frame(area.left() + 8 + indent, area.top() + 8 + headerHeight * double(std::max<qsizetype>(row, 0)),
                       headerWidth - indent, headerHeight - 2);
    const bool selected = project_.selected == track.number;
    header->set(QStringLiteral("AXPosition"), Value::point(frame.topLeft()))
        .set(QStringLiteral("AXSize"), Value::size(frame.size()))
        .set(QStringLiteral("AXSelected"), Value::boolean(selected))
        .set(QStringLiteral("AXDescription"),
             text(Text::trackHeader).arg(project_.shownNumber(track.number)).arg(track.name));
    const auto place = [&](const char* part, QRectF partFrame) {
        nodes_.value(prefix + QLatin1String(part))
            ->set(QStringLiteral("AXPosition"), Value::point(partFrame.topLeft()))
            .set(QStringLiteral("AXSize"), Value::size(partFrame.size()));
    };
    place("radio", QRectF(frame.left() + 4, frame.top() + 14, 18, 18));
    place("name", QRectF(frame.left() + 40, frame.top() + 4, 140, 18));
    place("mute", QRectF(frame.left() + 40, frame.top() + 24, 18, 18));
    place("solo", QRectF(frame.left() + 62, frame.top() + 24, 18, 18));
    nodes_.value(prefix + QStringLiteral("radio"))->set(QStringLiteral("AXValue"), selected ? "1" : "0");
    nodes_.value(prefix + QStringLiteral("name"))
        ->set(QStringLiteral("AXDescription"), track.name)
        .set(QStringLiteral("AXValue"), track.name);
    if (track.kind == Kind::stack) {
        place("triangle", QRectF(frame.left() + 24, frame.top() + 14, 14, 14));
        nodes_.value(prefix + QStringLiteral("triangle"))->set(QStringLiteral("AXValue"), track.expanded ? "1" : "0");
    }
}

void SimulatedLogic::buildStrip(bool withMixer) {
    // Logic draws the strip anew at each change of selection: a new element every time.
    if (const NodePtr old = nodes_.value(QStringLiteral("inspector/strip")))
        old->removeFromParent();
    for (auto named = nodes_.begin(); named != nodes_.end();)
        named = named.key().startsWith(QLatin1String("inspector/strip/")) ? nodes_.erase(named) : std::next(named);
    nodes_.remove(QStringLiteral("inspector/strip"));
    if (withMixer)
        buildMixer();
    const LogicProject::Track* track = project_.track(project_.selected);
    if (!track)
        return;
    const QRectF area = project_.mainWindow.adjusted(0, 80, 0, 0);
    const QRectF frame(area.left() + 4, area.top() + 8, 110, area.height() - 16);
    const NodePtr strip = buildStripNode(QStringLiteral("inspector/strip"), *track, frame);
    strip->set(QStringLiteral("AXHelp"), text(Text::leftInspectorStrip));
    nodes_.value(QStringLiteral("inspector/strips"))->addChild(strip);
    applyFaults();
}

std::shared_ptr<Node> SimulatedLogic::buildStripNode(const QString& handle, const LogicProject::Track& track,
                                                     const QRectF& frame) {
    const NodePtr strip = make(handle, QStringLiteral("AXLayoutItem"), frame);
    strip->set(QStringLiteral("AXDescription"), track.name);
    const QString prefix = handle + u'/';
    double y = frame.top() + 60;
    const auto slot = [&](const QString& slotHandle, const QString& plugin, Text emptyText) {
        const QRectF slotFrame(frame.left() + 5, y, 100, slotHeight - 2);
        y += slotHeight;
        if (plugin.isEmpty()) {
            const NodePtr button = make(slotHandle, QStringLiteral("AXButton"), slotFrame);
            const Text help = emptyText == Text::emptyMIDIFXSlot    ? Text::midiFXSlotHelp
                              : emptyText == Text::emptyAudioFXSlot ? Text::audioFXSlotHelp
                                                                    : Text::instrumentSlotHelp;
            if (!stripLook_.unwordedEmptySlots)
                button->set(stripLook_.emptySlotsByHelp ? QStringLiteral("AXHelp") : QStringLiteral("AXDescription"),
                            text(stripLook_.emptySlotsByHelp ? help : emptyText));
            addSlotGestures(slotHandle, false, {});
            return strip->addChild(button);
        }
        const NodePtr group = make(slotHandle, QStringLiteral("AXGroup"), slotFrame);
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
                make(partHandle, QString::fromLatin1(part.role),
                     QRectF(slotFrame.left() + part.x, slotFrame.top(), part.width, slotFrame.height()));
            if (!stripLook_.unnamedPluginControls)
                control->set(QStringLiteral("AXDescription"), text(part.text));
            if (part.text == Text::open) {
                if (!stripLook_.unnamedPluginControls)
                    control->set(QStringLiteral("AXTitle"), plugin);
                addAction(partHandle, QStringLiteral("AXPress"), [this, plugin] { openPluginWindowLocked(plugin); });
                openButtons_.insert(partHandle, plugin);
            } else if (part.text == Text::list) {
                if (offersSlotGesture(SlotGesture::listPress, slotHandle))
                    addAction(partHandle, QStringLiteral("AXPress"), [this, slotHandle, plugin] {
                        answerSlotGesture(SlotGesture::listPress, slotHandle, plugin);
                    });
            } else {
                addAction(partHandle, QStringLiteral("AXPress"), [] {});
            }
            // Without words the arrow is told apart by the menu it shows.
            if (part.text == Text::list && stripLook_.unnamedPluginControls)
                addAction(partHandle, QStringLiteral("Show Menu"), [] {});
            group->addChild(control);
        }
        addSlotGestures(slotHandle, true, plugin);
        return strip->addChild(group);
    };
    const LogicProject::Strip& content = track.strip;
    if (track.kind == Kind::softwareInstrument) {
        for (qsizetype index = 0; index <= content.midiFx.size(); ++index)
            slot(prefix + QStringLiteral("midiFx/%1").arg(index), content.midiFx.value(index), Text::emptyMIDIFXSlot);
        slot(prefix + QStringLiteral("instrument"), content.instrument, Text::instrumentSlot);
    } else if (track.kind == Kind::stack) {
        // A stack made by Drum Machine Designer shows it above its effects, without MIDI FX slots.
        if (!content.instrument.isEmpty())
            slot(prefix + QStringLiteral("instrument"), content.instrument, Text::instrumentSlot);
    } else {
        const QRectF inputFrame(frame.left() + 5, y, 80, slotHeight - 2);
        const NodePtr input = make(prefix + QStringLiteral("input"), QStringLiteral("AXButton"), inputFrame);
        input->set(QStringLiteral("AXDescription"), text(Text::input))
            .set(QStringLiteral("AXHelp"), text(Text::inputSlot));
        strip->addChild(input);
        const NodePtr format = make(prefix + QStringLiteral("format"), QStringLiteral("AXButton"),
                                    QRectF(inputFrame.right() + 2, y, 16, slotHeight - 2));
        if (!stripLook_.formatByPositionOnly)
            format->set(QStringLiteral("AXDescription"), text(Text::inputFormat));
        if (!unreadableFormats_.contains(track.number))
            format->set(QStringLiteral("AXValue"),
                        content.input == LogicProject::Input::surround
                            ? LogicTexts::menuText(LogicTexts::MenuText::surround, project_.language)
                            : text(content.input == LogicProject::Input::mono ? Text::mono : Text::stereo));
        addAction(prefix + QStringLiteral("format"), QStringLiteral("AXPress"),
                  [this, number = track.number] { switchInputFormat(number); });
        formatButtons_.insert(prefix + QStringLiteral("format"), track.number);
        refuseFormatPress(prefix + QStringLiteral("format"));
        strip->addChild(format);
        y += slotHeight;
    }
    for (qsizetype index = 0; index <= content.audioFx.size(); ++index)
        slot(prefix + QStringLiteral("audioFx/%1").arg(index), content.audioFx.value(index), Text::emptyAudioFXSlot);
    return strip;
}

void SimulatedLogic::buildMixer() {
    if (const NodePtr old = nodes_.take(QStringLiteral("mixer")))
        old->removeFromParent();
    for (auto named = nodes_.begin(); named != nodes_.end();)
        named = named.key().startsWith(QLatin1String("mixer/")) ? nodes_.erase(named) : std::next(named);
    const NodePtr window = nodes_.value(QStringLiteral("window/main"));
    if (!project_.mixerShown || !window)
        return;
    // Below the track list, between the inspector and the Browser's place.
    const QRectF main = project_.mainWindow;
    const QRectF frame(main.left() + 240, main.bottom() - 320, main.width() - 540, 320);
    const NodePtr mixer = make(QStringLiteral("mixer"), QStringLiteral("AXGroup"), frame);
    mixer->set(QStringLiteral("AXDescription"), text(Text::mixer));
    const NodePtr area = make(QStringLiteral("mixer/strips"), QStringLiteral("AXLayoutArea"), frame);
    area->setGetter(QStringLiteral("AXSelectedChildren"), [this](const Node&) -> std::optional<Value> {
        std::lock_guard lock(mutex_);
        Value::List selected;
        for (int number : mixerSelection_.value_or(QList<int>{project_.selected}))
            if (const NodePtr strip = node(QStringLiteral("mixer/strip/%1").arg(number)))
                selected.push_back(strip->element());
        return Value(std::move(selected));
    });
    area->setSettable(QStringLiteral("AXSelectedChildren"),
                      [this](Node&, const Value& strips) { return selectInMixer(strips); });
    mixer->addChild(area);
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

void SimulatedLogic::buildMixerWindow(const QString& prefix, const QRectF& frame, const NodePtr& window) {
    const NodePtr area =
        make(prefix + QStringLiteral("s"), QStringLiteral("AXLayoutArea"), frame.adjusted(0, 28, 0, 0));
    area->setGetter(QStringLiteral("AXSelectedChildren"), [this, prefix](const Node&) -> std::optional<Value> {
        std::lock_guard lock(mutex_);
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

void SimulatedLogic::buildBrowser() {
    const NodePtr window = nodes_.value(QStringLiteral("window/main"));
    if (!project_.browserShown) {
        if (const NodePtr browser = nodes_.take(QStringLiteral("browser")))
            browser->removeFromParent();
        return;
    }
    if (nodes_.contains(QStringLiteral("browser")))
        return;
    const QRectF main = project_.mainWindow;
    const NodePtr browser = make(QStringLiteral("browser"), QStringLiteral("AXGroup"),
                                 QRectF(main.right() - 300, main.top() + 80, 300, main.height() - 80));
    browser->set(QStringLiteral("AXDescription"), text(Text::library));
    browser->addChild(Node::make(QStringLiteral("AXButton")))
        ->set(QStringLiteral("AXIdentifier"), "replaceOnSelectionButton");
    window->addChild(browser);
    applyFaults();
}

void SimulatedLogic::pressMenuOwner(const QString& owner) {
    if (nodes_.contains(QStringLiteral("dialog")))
        return;
    after(menuDelay_, [this, owner] {
        if (openMenus_.contains(owner))
            return;
        // A bar item replaces whatever is open; a submenu opens over its own menu.
        const qsizetype parent = openMenus_.indexOf(owner.section(u'/', 0, -2));
        closeMenus(parent < 0 ? 0 : parent + 1);
        openMenu(owner);
    });
}

void SimulatedLogic::openMenu(const QString& owner) {
    openMenus_.append(owner);
    nodes_.value(owner)->set(QStringLiteral("AXSelected"), Value::boolean(true));
    record(QStringLiteral("menu open %1").arg(owner));
}

void SimulatedLogic::closeMenus(qsizetype keep) {
    while (openMenus_.size() > keep) {
        const QString owner = openMenus_.takeLast();
        nodes_.value(owner)->set(QStringLiteral("AXSelected"), Value::boolean(false));
        record(QStringLiteral("menu close %1").arg(owner));
    }
}

void SimulatedLogic::runCommand(const QString& command) {
    if (nodes_.contains(QStringLiteral("dialog")))
        return;
    closeMenus(0);
    if (command == QLatin1String("edit/undo") && project_.undoHistory.isEmpty())
        return;
    record(QStringLiteral("command %1").arg(command));
    project_.commands.append(command);
    changed();
    if (command == QLatin1String("edit/undo")) {
        undo();
    } else if (command == QLatin1String("view/showLibrary")) {
        if (libraryButtonStuck_ && project_.browserShown)
            record(QStringLiteral("browser stays shown"));
        else if (browserDelay_ > Duration::zero())
            reactions_.emplace(clock_.now() + browserDelay_, [this] { toggleBrowser(); });
        else
            toggleBrowser();
    } else if (command == QLatin1String("window/openMainWindow")) {
        if (hidden_.contains(QStringLiteral("window/main")) && mainWindowReopenDelay_)
            reactions_.emplace(clock_.now() + *mainWindowReopenDelay_,
                               [this] { unhide(QStringLiteral("window/main")); });
    } else if (command == QLatin1String("mix/showMixer") || command == QLatin1String("window/openMixer")) {
        project_.mixerShown = true;
        buildMixer();
        changed();
    } else if (command == QLatin1String("logic/quit")) {
        quit();
    } else if (command == QLatin1String("track/newSoftwareInstrumentTrack")) {
        if (quitsAt(QuitMoment::When::newTrack))
            return;
        reactions_.emplace(clock_.now() + newTrackLook_.delay, [this] { createTrack(); });
    } else if (command == QLatin1String("track/deleteTrack")) {
        if (quitsAt(QuitMoment::When::deleteTrack))
            return;
        deleteSelectedTrack();
    }
}

void SimulatedLogic::toggleBrowser() {
    project_.browserShown = !project_.browserShown;
    if (libraryValueShown_)
        nodes_.value(QStringLiteral("controlBar/libraryButton"))
            ->set(QStringLiteral("AXValue"), Value::integer(project_.browserShown ? 1 : 0));
    buildBrowser();
    record(QStringLiteral("browser %1").arg(project_.browserShown ? "shown" : "hidden"));
    changed();
}

void SimulatedLogic::select(int number) {
    if (number == project_.selected || !project_.track(number))
        return;
    project_.selected = number;
    record(QStringLiteral("select %1").arg(number));
    layoutHeaders();
    buildStrip();
    refreshMenus();
    changed();
    scheduleSelectionReturns(number);
}

void SimulatedLogic::toggleStack(int number) {
    LogicProject::Track* stack = project_.track(number);
    if (!stack || stack->kind != Kind::stack)
        return;
    stack->expanded = !stack->expanded;
    record(QStringLiteral("stack %1 %2").arg(number).arg(stack->expanded ? "expanded" : "collapsed"));
    // A member hidden with its stack cannot stay selected.
    if (!project_.visibleTracks().contains(project_.selected))
        project_.selected = number;
    layoutHeaders();
    buildStrip();
    changed();
}

void SimulatedLogic::undo() {
    if (undoStuck(project_.undoHistory.last())) {
        record(QStringLiteral("undo stuck %1").arg(project_.undoHistory.last().action));
        return;
    }
    const LogicProject::UndoEntry entry = project_.undoHistory.takeLast();
    record(QStringLiteral("undo %1").arg(entry.action));
    if (entry.tracksBefore) {
        project_.tracks = *entry.tracksBefore;
        if (!project_.track(project_.selected))
            project_.selected = project_.tracks.isEmpty() ? 0 : project_.tracks.first().number;
        layoutHeaders();
        buildStrip();
    }
    refreshMenus();
    changed();
}

bool SimulatedLogic::tracksFocused() const {
    return focus_ == QLatin1String("tracksPane") ||
           (focus_.startsWith(QLatin1String("track/")) && nodes_.contains(focus_));
}

void SimulatedLogic::handleKey(quint16 keyCode, quint64 flags) {
    const quint64 modifiers =
        flags & (MacKeyCodes::shift | MacKeyCodes::control | MacKeyCodes::option | MacKeyCodes::command);
    if (keyCode == MacKeyCodes::escape) {
        const bool menuOpen = nodes_.contains(QStringLiteral("popUp")) || nodes_.contains(QStringLiteral("slotMenu")) ||
                              !openMenus_.isEmpty();
        if (nodes_.contains(QStringLiteral("dialog")))
            answerDialog(false);
        else if (menuOpen && !escapeClosesMenus_)
            record(QStringLiteral("escape ignored"));
        else if (nodes_.contains(QStringLiteral("popUp")))
            closePopUpMenu();
        else if (nodes_.contains(QStringLiteral("slotMenu")))
            closeSlotMenu();
        else if (!openMenus_.isEmpty())
            closeMenus(openMenus_.size() - 1);
        return;
    }
    if (nodes_.contains(QStringLiteral("dialog")) || !openMenus_.isEmpty())
        return;
    if (keyCode == MacKeyCodes::z && modifiers == MacKeyCodes::command) {
        runCommand(QStringLiteral("edit/undo"));
        return;
    }
    if ((keyCode == MacKeyCodes::upArrow || keyCode == MacKeyCodes::downArrow) && modifiers == 0 && tracksFocused()) {
        if (arrowEffect_ == ArrowEffect::none) {
            record(QStringLiteral("arrow ignored"));
            return;
        }
        if (arrowEffect_ == ArrowEffect::moveRegion) {
            const auto regions = project_.regions.find(project_.selected);
            if (regions != project_.regions.end() && !regions->isEmpty()) {
                regions->first() = std::max(1, regions->first() + (keyCode == MacKeyCodes::downArrow ? 1 : -1));
                record(QStringLiteral("region %1/0 at bar %2").arg(project_.selected).arg(regions->first()));
                layoutHeaders();
                changed();
            }
            return;
        }
        const QList<int> visible = project_.visibleTracks();
        const qsizetype at = visible.indexOf(project_.selected);
        const qsizetype next = at < 0 ? 0 : at + (keyCode == MacKeyCodes::downArrow ? 1 : -1);
        if (next >= 0 && next < visible.size())
            select(visible[next]);
    }
}

void SimulatedLogic::receiveKey(quint16 keyCode, quint64 flags, bool down) {
    runDueReactions();
    std::lock_guard lock(mutex_);
    if (quit_)
        return;
    record(QStringLiteral("key %1 %2 0x%3").arg(down ? "down" : "up").arg(keyCode).arg(flags, 0, 16));
    if (down)
        after(keyLatency_, [this, keyCode, flags] { handleKey(keyCode, flags); });
    runDueReactions();
}

QString SimulatedLogic::hitTest(QPointF point) const {
    // Open menus first, innermost first.
    for (auto owner = openMenus_.crbegin(); owner != openMenus_.crend(); ++owner) {
        if (!menuFrames_.value(*owner).contains(point))
            continue;
        for (const QString& item : menuItems_.value(*owner))
            if (frameOf(item).value_or(QRectF()).contains(point))
                return item;
        return *owner + QStringLiteral("/menu");
    }
    if (QRectF(0, 0, ScreenLayout::screen.width(), menuBarHeight).contains(point)) {
        const auto index = qsizetype(point.x() / barItemWidth);
        if (frontmost_ && index < qsizetype(menus(menuLayout_).size()))
            return QStringLiteral("menu/") + menus(menuLayout_)[size_t(index)].id;
        return openMenus_.isEmpty() ? QString() : QStringLiteral("outside");
    }
    if (!openMenus_.isEmpty())
        return QStringLiteral("outside");
    if (nodes_.contains(QStringLiteral("dialog"))) {
        for (const char* button : {"dialog/ok", "dialog/cancel"})
            if (const auto frame = frameOf(QLatin1String(button)); frame && frame->contains(point))
                return QLatin1String(button);
        if (frameOf(QStringLiteral("dialog")).value_or(QRectF()).contains(point))
            return QStringLiteral("dialog");
        // The modal dialog takes every click on Logic's windows and does nothing with it.
        return project_.mainWindow.contains(point) ? QStringLiteral("blocked") : QString();
    }
    // A closed main window takes no clicks.
    if (!project_.mainWindow.contains(point) || hidden_.contains(QStringLiteral("window/main")))
        return {};
    for (int number : shownHeaders_) {
        const QString prefix = QStringLiteral("track/%1/").arg(number);
        if (const auto triangle = frameOf(prefix + QStringLiteral("triangle")); triangle && triangle->contains(point))
            return prefix + QStringLiteral("triangle");
        if (const auto header = frameOf(prefix + QStringLiteral("header")); header && header->contains(point))
            return prefix + QStringLiteral("header");
    }
    if (const auto library = frameOf(QStringLiteral("controlBar/libraryButton")); library && library->contains(point))
        return QStringLiteral("controlBar/libraryButton");
    for (auto button = openButtons_.constBegin(); button != openButtons_.constEnd(); ++button)
        if (const auto frame = frameOf(button.key()); frame && frame->contains(point))
            return button.key();
    for (auto button = formatButtons_.constBegin(); button != formatButtons_.constEnd(); ++button)
        if (const auto frame = frameOf(button.key()); frame && frame->contains(point))
            return button.key();
    for (auto target = slotClickTargets_.constBegin(); target != slotClickTargets_.constEnd(); ++target)
        if (const auto frame = frameOf(target.key()); frame && frame->contains(point))
            return target.key();
    return QStringLiteral("window/main");
}

void SimulatedLogic::click(const QString& target) {
    record(QStringLiteral("click %1").arg(target));
    if (nodes_.contains(QStringLiteral("popUp"))) {
        closePopUpMenu();
        return;
    }
    if (nodes_.contains(QStringLiteral("slotMenu"))) {
        closeSlotMenu();
        return;
    }
    if (target == QLatin1String("outside")) {
        closeMenus(0);
    } else if (target.startsWith(QLatin1String("menu/"))) {
        // A click on the title of the menu that is open closes it.
        if (!openMenus_.isEmpty() && openMenus_.first() == target)
            closeMenus(0);
        else if (commands_.contains(target))
            runCommand(commands_.value(target));
        else if (menuItems_.contains(target))
            pressMenuOwner(target);
    } else if (target == QLatin1String("dialog/ok") || target == QLatin1String("dialog/cancel")) {
        answerDialog(target == QLatin1String("dialog/ok"));
    } else if (target.endsWith(QLatin1String("/triangle"))) {
        toggleStack(target.section(u'/', 1, 1).toInt());
    } else if (target.endsWith(QLatin1String("/header"))) {
        focus_ = QStringLiteral("tracksPane");
        select(target.section(u'/', 1, 1).toInt());
    } else if (target == QLatin1String("controlBar/libraryButton")) {
        runCommand(QStringLiteral("view/showLibrary"));
    } else if (openButtons_.contains(target)) {
        openPluginWindowLocked(openButtons_.value(target));
    } else if (formatButtons_.contains(target)) {
        switchInputFormat(formatButtons_.value(target));
    } else if (const auto slot = slotClickTargets_.constFind(target); slot != slotClickTargets_.cend()) {
        answerSlotGesture(slot->gesture, slot->slot, slot->plugin);
    }
}

// The input format button.

void SimulatedLogic::setFormatSwitch(const FormatSwitch& behaviour) {
    std::lock_guard lock(mutex_);
    formatSwitch_ = behaviour;
}

void SimulatedLogic::setFormatPressRefused(std::optional<Error> error) {
    std::lock_guard lock(mutex_);
    const bool wasRefused = formatPressRefused_.has_value();
    formatPressRefused_ = error;
    for (auto button = formatButtons_.constBegin(); button != formatButtons_.constEnd(); ++button) {
        if (wasRefused)
            refusals_.remove(button.key() + QStringLiteral(" AXPress"));
        refuseFormatPress(button.key());
    }
}

void SimulatedLogic::refuseFormatPress(const QString& button) {
    if (formatPressRefused_)
        refusals_.insert(button + QStringLiteral(" AXPress"), *formatPressRefused_);
}

void SimulatedLogic::switchInputFormat(int number) {
    if (formatSwitch_.ignored)
        return;
    after(formatSwitch_.delay, [this, number] {
        LogicProject::Track* track = project_.track(number);
        if (!track)
            return;
        using Input = LogicProject::Input;
        track->strip.input = track->strip.input == Input::mono ? Input::stereo : Input::mono;
        if (formatSwitch_.unreadableAfter)
            unreadableFormats_.insert(number);
        record(QStringLiteral("input %1 %2").arg(number).arg(track->strip.input == Input::mono ? "mono" : "stereo"));
        buildStrip();
        changed();
    });
}

void SimulatedLogic::redrawStrip() {
    std::lock_guard lock(mutex_);
    buildStrip();
    changed();
}

void SimulatedLogic::moveElement(const QString& handle, QPointF offset) {
    std::lock_guard lock(mutex_);
    const std::function<void(const NodePtr&)> move = [&](const NodePtr& node) {
        if (const auto position = node->value(QStringLiteral("AXPosition")); position && position->asPoint())
            node->set(QStringLiteral("AXPosition"), Value::point(*position->asPoint() + offset));
        for (const NodePtr& child : node->children())
            move(child);
    };
    if (const NodePtr node = nodes_.value(handle))
        move(node);
    ++revision_;
}

bool SimulatedLogic::offerMouse(Mouse kind, QPointF point, bool frontmostOnly) {
    runDueReactions();
    std::lock_guard lock(mutex_);
    if (quit_ || (frontmostOnly && !frontmost_))
        return false;
    const QString target = hitTest(point);
    if (target.isEmpty())
        return false;
    static const char* const kinds[] = {"", "leftDown", "leftUp", "moved"};
    record(QStringLiteral("mouse %1 %2,%3").arg(kinds[int(kind)]).arg(point.x()).arg(point.y()));
    if (kind == Mouse::LeftDown) {
        pressedTarget_ = target;
    } else if (kind == Mouse::LeftUp) {
        // A click is a press and a release on the same element.
        if (target == pressedTarget_)
            click(target);
        pressedTarget_.clear();
    }
    return true;
}

} // namespace orvane::sim::logic
