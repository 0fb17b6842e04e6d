#include "sim/logic/SimulatedLogic.h"

#include "platform/ax/Application.h"
#include "platform/ax/Node.h"

#include <utility>

namespace orvane::sim::logic {

using platform::ax::Error;
using platform::ax::Node;
using platform::ax::Value;

SimulatedLogic::SimulatedLogic(LogicProject project, qint32 pid, platform::Clock& clock)
    : context_(pid, clock), tree_(context_), faults_(context_),
      tracks_(std::move(project), context_, tree_, menuBar_, dialogs_, faults_,
              {
                  .drawHeaders = [this] { trackList_.layout(); },
                  .drawStrip = [this] { buildStrip(); },
                  .unhide = [this](const QString& handle) { unhide(handle); },
              }),
      project_(tracks_.project()), trackList_(tree_, project_, tracks_),
      menuBar_(
          context_, tree_, project_, [this](const QString& command) { runCommand(command); },
          [this] { return dialogs_.asking(); }),
      dialogs_(context_, tree_, project_, [this](bool ok) { tracks_.answered(ok); }),
      input_(context_, tree_, project_, menuBar_, dialogs_,
             {
                 .run = [this](const QString& command) { runCommand(command); },
                 .select = [this](int number) { tracks_.select(number); },
                 .toggleStack = [this](int number) { tracks_.toggleStack(number); },
                 .moveRegion = [this](int bars) { tracks_.moveRegion(bars); },
                 .slotMenuOpen = [this] { return tree_.contains(QStringLiteral("slotMenu")); },
                 .closeSlotMenu = [this] { closeSlotMenu(); },
                 .shownHeaders = [this] { return trackList_.shown(); },
                 .hitStrips = [this](QPointF point) { return hitStrips(point); },
                 .clickStrip = [this](const QString& button) { clickStrip(button); },
             }),
      windows_(context_, tree_, project_,
               [this](const QString& prefix, const QRectF& frame, const NodePtr& window) {
                   buildMixerWindow(prefix, frame, window);
               }),
      view_({context_, tree_, project_, input_, menuBar_, dialogs_, windows_, [this] { return trackList_.shown(); },
             [this](LogicScene& scene) { appendSlotMenus(scene); }}) {
    std::lock_guard lock(context_.mutex());
    const NodePtr root = context_.application()->root();
    tree_.insert(QStringLiteral("application"), root);
    root->set(QStringLiteral("AXTitle"), "Logic Pro");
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
    root->setGetter(QStringLiteral("AXMainWindow"), [this](const Node&) -> std::optional<Value> {
        std::lock_guard lock(context_.mutex());
        for (const QString& handle : {mainHandle_, QStringLiteral("window/main")})
            if (const NodePtr window = node(handle))
                return Value(window->element());
        return std::nullopt;
    });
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
    context_.application()->setBeforeRequest([this] { runDueReactions(); });
}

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

LogicProject SimulatedLogic::project() const {
    std::lock_guard lock(context_.mutex());
    return project_;
}

void SimulatedLogic::setOnChange(std::function<void(const LogicProject&)> onChange) {
    std::lock_guard lock(context_.mutex());
    tracks_.setOnChange(std::move(onChange));
}

void SimulatedLogic::after(Duration delay, std::function<void()> reaction) {
    std::lock_guard lock(context_.mutex());
    context_.after(delay, std::move(reaction));
}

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

void SimulatedLogic::unhide(const QString& handle) {
    std::lock_guard lock(context_.mutex());
    if (!tree_.unhide(handle))
        return;
    context_.record(QStringLiteral("unhide %1").arg(handle));
    tree_.applyFaults();
}

void SimulatedLogic::setHeadersListedReversed(bool reversed) {
    std::lock_guard lock(context_.mutex());
    trackList_.setListedReversed(reversed);
}

LogicScene SimulatedLogic::scene() const {
    std::lock_guard lock(context_.mutex());
    return view_.scene();
}

void SimulatedLogic::setPluginLook(const QString& plugin, const LogicPluginLook& look) {
    std::lock_guard lock(context_.mutex());
    windows_.setLook(plugin, look);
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

QString SimulatedLogic::text(LogicTexts::Text text) const {
    return LogicTexts::text(text, project_.language);
}

void SimulatedLogic::setNewTrackLook(const NewTrackLook& look) {
    std::lock_guard lock(context_.mutex());
    tracks_.setNewTrackLook(look);
}

void SimulatedLogic::markToConfirm(int number) {
    std::lock_guard lock(context_.mutex());
    tracks_.markToConfirm(number);
}

void SimulatedLogic::returnSelection(int from, int to, Duration after, int times) {
    std::lock_guard lock(context_.mutex());
    tracks_.returnSelection(from, to, after, times);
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

void SimulatedLogic::runCommand(const QString& command) {
    if (dialogs_.asking())
        return;
    menuBar_.close(0);
    if (command == QLatin1String("edit/undo") && project_.undoHistory.isEmpty())
        return;
    context_.record(QStringLiteral("command %1").arg(command));
    tracks_.noteCommand(command);
    tracks_.changed();
    if (command == QLatin1String("edit/undo")) {
        tracks_.undo();
    } else if (command == QLatin1String("view/showLibrary")) {
        if (faults_.libraryButtonStuck() && project_.browserShown)
            context_.record(QStringLiteral("browser stays shown"));
        else if (faults_.browserDelay() > Duration::zero())
            context_.after(faults_.browserDelay(), [this] { toggleBrowser(); });
        else
            toggleBrowser();
    } else if (command == QLatin1String("window/openMainWindow")) {
        const auto reopenDelay = faults_.mainWindowReopenDelay();
        if (tree_.isHidden(QStringLiteral("window/main")) && reopenDelay)
            context_.after(*reopenDelay, [this] { unhide(QStringLiteral("window/main")); });
    } else if (command == QLatin1String("mix/showMixer") || command == QLatin1String("window/openMixer")) {
        tracks_.showMixer();
        buildMixer();
        tracks_.changed();
    } else if (command == QLatin1String("logic/quit")) {
        quit();
    } else if (command == QLatin1String("track/newSoftwareInstrumentTrack")) {
        if (faults_.quitsAt(QuitMoment::When::newTrack))
            return;
        context_.after(tracks_.newTrackLook().delay, [this] { tracks_.createTrack(); });
    } else if (command == QLatin1String("track/deleteTrack")) {
        if (faults_.quitsAt(QuitMoment::When::deleteTrack))
            return;
        tracks_.deleteSelectedTrack();
    }
}

void SimulatedLogic::receiveKey(quint16 keyCode, quint64 flags, bool down) {
    runDueReactions();
    std::lock_guard lock(context_.mutex());
    input_.receiveKey(keyCode, flags, down);
    runDueReactions();
}

void SimulatedLogic::moveElement(const QString& handle, QPointF offset) {
    std::lock_guard lock(context_.mutex());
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

bool SimulatedLogic::offerMouse(Mouse kind, QPointF point, bool frontmostOnly) {
    runDueReactions();
    std::lock_guard lock(context_.mutex());
    return input_.offerMouse(kind, point, frontmostOnly);
}

} // namespace orvane::sim::logic
