#pragma once
// The keys and the mouse as the simulated Logic meets them: which element has the keyboard focus,
// whether Logic is frontmost, what a key does once its latency has passed, what a point falls on
// (the menus, the question, then the main window's headers and buttons) and what a click there
// does. Its callers hold the context's lock.

#include "platform/Clock.h"
#include "platform/InputReceiver.h"

#include <QPointF>
#include <QString>

#include <functional>
#include <memory>

namespace orvane::platform::ax {
class Node;
}

namespace orvane::sim::logic {

class LogicContext;
class LogicDialogs;
class LogicMenuBar;
class LogicProject;
class LogicTree;

class LogicInput {
public:
    using Duration = platform::Clock::Duration;
    using Mouse = platform::InputReceiver::Mouse;
    using NodePtr = std::shared_ptr<platform::ax::Node>;

    // What the Up and Down arrows do while the Tracks area has the focus: move the selection one
    // track (as Logic ships), nothing (their shortcut was changed), or move the selected track's
    // first region one bar instead.
    enum class ArrowEffect { selectTrack, none, moveRegion };

    // What keys and clicks reach beyond the menus and the question.
    struct Reach {
        std::function<void(const QString& command)> run;
        std::function<void(int number)> select;
        std::function<void(int number)> toggleStack;
        // The selected track's first region moves `bars` bars.
        std::function<void(int bars)> moveRegion;
        std::function<bool()> slotMenuOpen;
        std::function<void()> closeSlotMenu;
        // The track headers shown, top to bottom.
        std::function<QList<int>()> shownHeaders;
        // A button of a strip at the point, empty when none; a click on what else a point falls on
        // (a strip's button, the main window, the question's window).
        std::function<QString(QPointF point)> hitStrips;
        std::function<void(const QString& button)> clickStrip;
    };

    LogicInput(LogicContext& context, const LogicTree& tree, const LogicProject& project, LogicMenuBar& menuBar,
               LogicDialogs& dialogs, Reach reach);

    // The application's AXFrontmost and AXFocusedUIElement.
    void attachTo(const NodePtr& application);
    // The Tracks pane's AXFocused.
    void attachPane(const NodePtr& pane);

    QString focus() const;
    void setFocus(const QString& handle);
    // The Tracks area, or a track header's field, has the focus.
    bool tracksFocused() const;
    void setPaneRefusesFocus(bool refuses);

    bool frontmost() const;
    // Comes to the front (nothing when it is there); another application comes to the front.
    void activate();
    void sendToBackground();

    void setKeyLatency(Duration latency);
    void setArrowEffect(ArrowEffect effect);
    void setEscapeClosesMenus(bool closes);

    void receiveKey(quint16 keyCode, quint64 flags, bool down);
    bool offerMouse(Mouse kind, QPointF point, bool frontmostOnly);

    LogicInput(const LogicInput&) = delete;
    LogicInput& operator=(const LogicInput&) = delete;

private:
    void handleKey(quint16 keyCode, quint64 flags);
    // What a click at `point` falls on, as a handle; "outside" when a menu is open and the point
    // is in none, empty when the point is in none of its windows.
    QString hitTest(QPointF point) const;
    void click(const QString& target);

    LogicContext& context_;
    const LogicTree& tree_;
    const LogicProject& project_;
    LogicMenuBar& menuBar_;
    LogicDialogs& dialogs_;
    Reach reach_;
    QString focus_ = QStringLiteral("tracksPane");
    bool paneRefusesFocus_ = false;
    bool frontmost_ = true;
    QString pressedTarget_;
    Duration keyLatency_{0};
    ArrowEffect arrowEffect_ = ArrowEffect::selectTrack;
    bool escapeClosesMenus_ = true;
};

} // namespace orvane::sim::logic
