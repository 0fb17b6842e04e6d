/*
 * Keeps a copy of the simulation's scene and makes the real windows match it. A timer calls
 * refresh, which runs due reactions, compares the scene's revision with the last one drawn and,
 * when something changed, takes the new scene, places the windows and then settles which is in
 * front. The windows read scene() and marks() back as they paint, so the copy has to be replaced
 * before they are placed. Menus are matched by position, other windows by their scene number.
 */
#include "sim/logic/app/LogicWindows.h"

#include "sim/app/SimulatedAppProgram.h"
#include "sim/app/WindowPlacement.h"
#include "sim/logic/SimulatedLogic.h"
#include "sim/logic/app/LogicWindow.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>

namespace orvane::sim::logic {

using namespace std::chrono_literals;
using Layer = LogicWindow::Layer;

LogicWindows::LogicWindows(SimulatedLogic& logic) : logic_(logic), scene_(logic.scene()) {
    // scene_ is already filled when this runs, and the main window's constructor reads its title
    // from it. The first refresh then places the windows without waiting for the timer.
    main_ = std::make_unique<LogicWindow>(logic_, *this, Layer::main);
    refresh();
    connect(&timer_, &QTimer::timeout, this, &LogicWindows::refresh);
    timer_.start(20ms);
}

// Defined here, where LogicWindow is complete, because the header just declares it and the
// unique_ptr members have to delete it.
LogicWindows::~LogicWindows() = default;

QWidget* LogicWindows::mainWindow() const {
    return main_.get();
}

const LogicScene& LogicWindows::scene() const {
    return scene_;
}

void LogicWindows::markClick(QPointF point) {
    marks_.append({point, {}});
    marks_.last().age.start();
    // The scene itself hasn't changed, so dropping the revision makes the next refresh repaint and
    // show the mark.
    revision_.reset();
}

QList<QPointF> LogicWindows::marks() const {
    QList<QPointF> points;
    for (const Mark& mark : marks_)
        points.append(mark.point);
    return points;
}

void LogicWindows::refresh() {
    logic_.runDueReactions();
    // Its Quit command ends the program, as it ends Logic.
    if (logic_.hasQuit()) {
        QCoreApplication::quit();
        return;
    }
    // Counted before the removal, so an expired mark also causes a repaint that clears it. With a
    // limit of 600 ms and a 20 ms timer, a mark goes at about 620 ms.
    const qsizetype marked = marks_.size();
    marks_.removeIf([](const Mark& mark) { return mark.age.elapsed() > markMilliseconds; });
    const quint64 revision = logic_.revision();
    if (revision_ == revision && marks_.size() == marked)
        return;
    revision_ = revision;
    LogicScene next = logic_.scene();
    // Drawn from the scene it leaves: the capture closes every plug-in window it has photographed.
    for (const auto& [name, window] : pluginWindows()) {
        const auto number = std::find_if(others_.cbegin(), others_.cend(),
                                         [window](const auto& other) { return other.second.get() == window; });
        if (std::none_of(next.windows.cbegin(), next.windows.cend(),
                         [&](const LogicScene::Window& shown) { return shown.number == number->first; }))
            SimulatedAppProgram::writeShot(name, *window);
    }
    scene_ = std::move(next);
    place();
    // Empty at first, so the initial refresh publishes the front window whatever the state.
    if (frontmost_ != scene_.frontmost) {
        frontmost_ = scene_.frontmost;
        // Coming to the front raises its window above the others, as activation does on macOS.
        if (scene_.frontmost) {
            WindowPlacement::raise(*main_);
            // Its other windows stay above the main one, back to front.
            for (auto shown = scene_.windows.crbegin(); shown != scene_.windows.crend(); ++shown)
                WindowPlacement::raise(*others_.at(shown->number));
        }
        WindowPlacement::publishFront(scene_.frontmost ? main_.get() : nullptr);
    }
}

QList<std::pair<QString, QWidget*>> LogicWindows::pluginWindows() const {
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9]+"));
    QList<std::pair<QString, QWidget*>> windows;
    for (const LogicScene::Window& shown : scene_.windows) {
        const auto window = others_.find(shown.number);
        if (shown.plugin.isEmpty() || window == others_.end())
            continue;
        // "Space Designer" becomes logic-Space-Designer; a second window of it with number 7
        // becomes logic-Space-Designer-7.
        QString name = QString(shown.plugin).replace(unsafe, QStringLiteral("-"));
        // Two windows of one plug-in, or a name of other letters only, stay apart.
        if (name.isEmpty() || std::any_of(windows.cbegin(), windows.cend(), [&](const auto& taken) {
                return taken.first == QStringLiteral("logic-") + name;
            }))
            name += QStringLiteral("-%1").arg(shown.number);
        windows.append({QStringLiteral("logic-") + name, window->second.get()});
    }
    return windows;
}

void LogicWindows::placeOthers() {
    // Windows still in the scene move over to this map. Those left behind in others_ are destroyed
    // when it is replaced.
    std::map<quint32, std::unique_ptr<LogicWindow>> kept;
    // Back to front, so that each new window shows above those before it.
    for (auto shown = scene_.windows.crbegin(); shown != scene_.windows.crend(); ++shown) {
        auto found = others_.find(shown->number);
        std::unique_ptr<LogicWindow> window;
        if (found != others_.end()) {
            window = std::move(found->second);
        } else {
            // The flags below are set before the first show, since changing them on a visible
            // widget hides it.
            window = std::make_unique<LogicWindow>(logic_, *this, Layer::other, int(shown->number));
            // A utility window floats above the main window, as Logic's plug-in windows do.
            if (shown->utility)
                window->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
            window->setWindowTitle(shown->title);
            window->setWindowOpacity(shown->opacity);
        }
        WindowPlacement::showMain(*window, shown->frame.toRect());
        window->update();
        kept.emplace(shown->number, std::move(window));
    }
    others_ = std::move(kept);
    // The list runs front to back, so its first window is the front one. It is raised here when
    // that changes, not on each repaint.
    const std::optional<quint32> front =
        scene_.windows.isEmpty() ? std::nullopt : std::optional<quint32>(scene_.windows.first().number);
    if (front && front != frontOther_)
        WindowPlacement::raise(*others_.at(*front));
    frontOther_ = front;
}

void LogicWindows::place() {
    // Closed with its close button until Window › Open Main Window.
    if (scene_.mainWindowShown) {
        WindowPlacement::showMain(*main_, scene_.mainWindow.toRect());
        main_->update();
    } else {
        main_->hide();
    }
    // Closes from the innermost menu outwards, so the index of each remaining window still matches
    // its position: with three open and one in the scene, the last two go.
    while (menus_.size() > size_t(scene_.menus.size()))
        menus_.pop_back();
    for (qsizetype index = 0; index < scene_.menus.size(); ++index) {
        if (size_t(index) == menus_.size())
            menus_.push_back(std::make_unique<LogicWindow>(logic_, *this, Layer::menu, int(index)));
        WindowPlacement::showFloating(*menus_[size_t(index)], scene_.menus[index].frame.toRect());
        menus_[size_t(index)]->update();
    }
    placeOthers();
    if (!scene_.dialog) {
        dialog_.reset();
        return;
    }
    if (!dialog_)
        dialog_ = std::make_unique<LogicWindow>(logic_, *this, Layer::dialog);
    WindowPlacement::showFloating(*dialog_, scene_.dialog->frame.toRect());
    dialog_->update();
}

} // namespace orvane::sim::logic
